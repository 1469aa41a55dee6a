#pragma once

#include "viewer/PaginacaoRelatorio.h"

#include <QMutex>
#include <QTemporaryFile>
#include <optional>
#include <vector>

// Laid-out pages kept in a temporary file, with where each one starts, its length and checksum:
// memory holds 16 bytes a page, and any page is read back in one seek. A page is read back only
// as it was written. One thread may add pages while another reads.
class TPaginasGravadas {
 public:
  // Raises Exception when the temporary file cannot be created.
  TPaginasGravadas();

  // Raises Exception with the system's reason when the disk cannot take the page.
  void Adicionar(const TPagina& pagina);
  int Quantidade() const;
  // The page at `indice` (from 0), which must have been added. Raises Exception when the file
  // does not give it back as written.
  TPagina Pagina(int indice) const;

 private:
  struct TInicio {
    qint64 inicio;
    qint32 tamanho;
    quint16 soma;
  };
  [[noreturn]] void Falhar(const QString& acao, int erro) const;

  mutable QMutex fTrava;
  mutable QTemporaryFile fArquivo;
  std::vector<TInicio> fInicios;
};
