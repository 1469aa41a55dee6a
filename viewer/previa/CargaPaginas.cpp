/*
 * Runs the report generator in a thread that stores each page, then its text, then gives notice.
 * The outcome goes into the atomic state before the last notice, so whoever is told finds it
 * settled.
 */
#include "viewer/previa/CargaPaginas.h"

#include "viewer/paginas/PaginacaoRelatorio.h"

TCargaPaginas::TCargaPaginas(std::function<void(TSaidaRelatorio&)> gerar,
                             std::function<void()> cancelar, std::function<void()> avisar)
    : fCancelar(std::move(cancelar)) {
  fTrabalhador = std::thread([this, gerar = std::move(gerar), avisar = std::move(avisar)] {
    try {
      TPaginacaoRelatorio paginacao([&](const TPagina& pagina) {
        fPaginas.Adicionar(pagina);
        fTexto.Adicionar(pagina);
        avisar();
      });
      gerar(paginacao);
      fEstado = TEstado::Concluida;
    } catch (...) {
      // Written before the state, which publishes it to the reading thread.
      fErro = std::current_exception();
      fEstado = TEstado::Falhou;
    }
    avisar();
  });
}

TCargaPaginas::~TCargaPaginas() {
  Parar();
}

void TCargaPaginas::Parar() {
  // Already joined: a second call, such as the destructor's, does nothing.
  if (!fTrabalhador.joinable()) return;
  if (fEstado == TEstado::Carregando) fCancelar();
  fTrabalhador.join();
}
