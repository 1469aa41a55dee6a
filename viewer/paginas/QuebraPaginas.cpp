#include "viewer/paginas/QuebraPaginas.h"

TQuebraPaginas::TLugar TQuebraPaginas::Reservar(int linhas) {
  TLugar lugar;
  if (fLinha > 0 && fLinha + linhas > fLinhasPorPagina) {
    ++fPagina;
    lugar.novaPagina = true;
    lugar.continuados = fGrupos.Continuados();
    fLinha = int(lugar.continuados.size());
  }
  lugar.linha = fLinha++;
  return lugar;
}

TQuebraPaginas::TLugar TQuebraPaginas::Grupo(const QString& titulo) {
  const TLugar lugar = Reservar(2);
  fGrupos.Abrir(titulo);
  return lugar;
}

TQuebraPaginas::TLugar TQuebraPaginas::Total(bool comNota) {
  // Until here a new page named the group: a total on a page of its own still says whose it is.
  const TLugar lugar = Reservar(comNota ? 2 : 1);
  fGrupos.Fechar();
  return lugar;
}
