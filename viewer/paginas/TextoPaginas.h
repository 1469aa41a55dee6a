#pragma once

#include "viewer/paginas/ModeloPagina.h"
#include "viewer/paginas/RegistrosGravados.h"

#include <QByteArrayMatcher>
#include <vector>

// The text of laid-out pages as a find compares it (SemAcentos, in UTF-8), kept on disk
// beside the pages, so a find reads a few bytes a line instead of the pages themselves and memory
// holds 16 bytes a page. A page's text has one line per item, in the page's order; the items a
// find passes over (the header and column titles every page repeats, the rules) have empty ones.
// One thread may add pages while another finds.
class TTextoPaginas {
 public:
  // Raises Exception when the temporary file cannot be created.
  TTextoPaginas() = default;

  // Raises Exception with the system's reason when the disk cannot take the text.
  void Adicionar(const TPagina& pagina);
  int Quantidade() const { return fRegistros.Quantidade(); }
  // The items of page `indice` (from 0) whose text holds `procurado`, in order: the text sought in
  // the compared form, in UTF-8, without a line break. Raises Exception as TRegistrosGravados.
  std::vector<int> Ocorrencias(int indice, const QByteArrayMatcher& procurado) const;

 private:
  TRegistrosGravados fRegistros;
};
