#pragma once

#include "viewer/montagem/SaidaRelatorio.h"
#include "viewer/paginas/PaginasGravadas.h"
#include "viewer/paginas/TextoPaginas.h"

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

// A report laid out into pages by a worker thread, while other threads read the pages done so
// far. Stopping it (destroying it too) cancels what still runs and waits for the worker.
class TCargaPaginas {
 public:
  enum class TEstado { Carregando, Concluida, Falhou };

  // `gerar` runs in the worker and streams the report into the output it is given; `cancelar`,
  // called from another thread, makes it end early; `avisar` is called from the worker after
  // each page and once more when it is over.
  TCargaPaginas(std::function<void(TSaidaRelatorio&)> gerar, std::function<void()> cancelar,
                std::function<void()> avisar);
  ~TCargaPaginas();
  TCargaPaginas(const TCargaPaginas&) = delete;
  TCargaPaginas& operator=(const TCargaPaginas&) = delete;

  const TPaginasGravadas& Paginas() const { return fPaginas; }
  // The text of the pages, for a find; a page's text is there only after the page.
  const TTextoPaginas& Texto() const { return fTexto; }
  // Concluida: every page is there, so the page count is known.
  TEstado Estado() const { return fEstado; }
  // What the worker raised, once the state is Falhou.
  std::exception_ptr Erro() const { return fErro; }
  void Parar();

 private:
  TPaginasGravadas fPaginas;
  TTextoPaginas fTexto;
  std::function<void()> fCancelar;
  std::exception_ptr fErro;
  std::atomic<TEstado> fEstado{TEstado::Carregando};
  std::thread fTrabalhador;
};
