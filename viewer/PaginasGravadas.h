#pragma once

#include "viewer/PaginacaoRelatorio.h"

#include <QMutex>
#include <QTemporaryFile>
#include <vector>

// Laid-out pages kept in a temporary file, with where each one starts: memory holds 8 bytes a
// page, and any page is read back in one seek. One thread may add pages while another reads.
class TPaginasGravadas {
 public:
  // Raises Exception when the temporary file cannot be created.
  TPaginasGravadas();

  // Raises Exception when the disk cannot take the page.
  void Adicionar(const TPagina& pagina);
  int Quantidade() const;
  // The page at `indice` (from 0), which must have been added.
  TPagina Pagina(int indice) const;

 private:
  mutable QMutex fTrava;
  mutable QTemporaryFile fArquivo;
  std::vector<qint64> fInicios;
};
