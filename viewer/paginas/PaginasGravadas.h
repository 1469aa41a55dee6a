#pragma once

#include "viewer/paginas/ModeloPagina.h"
#include "viewer/paginas/RegistrosGravados.h"

// Laid-out pages kept in a temporary file (TRegistrosGravados): memory holds 16 bytes a page, and
// any page is read back in one seek, only as it was written. One thread may add pages while
// another reads.
class TPaginasGravadas {
 public:
  // Raises Exception when the temporary file cannot be created.
  TPaginasGravadas() = default;

  // Raises Exception with the system's reason when the disk cannot take the page.
  void Adicionar(const TPagina& pagina);
  int Quantidade() const { return fRegistros.Quantidade(); }
  // The page at `indice` (from 0), which must have been added. Raises Exception when the file
  // does not give it back as written.
  TPagina Pagina(int indice) const;

 private:
  TRegistrosGravados fRegistros;
};
