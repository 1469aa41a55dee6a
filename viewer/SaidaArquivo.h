#pragma once

#include "viewer/SaidaRelatorio.h"

#include <QByteArray>
#include <QString>

// The plain-text outputs' common part: the file they write through a buffer of their own, so
// that a failed write is seen at once with the system's reason.
class TSaidaArquivo : public TSaidaRelatorio {
 public:
  explicit TSaidaArquivo(const QString& arquivo);
  ~TSaidaArquivo() override;
  TSaidaArquivo(const TSaidaArquivo&) = delete;
  TSaidaArquivo& operator=(const TSaidaArquivo&) = delete;
  void Concluir() override;

 protected:
  // Raises Exception when the file cannot take the bytes.
  void Escrever(const QByteArray& bytes);
  void Escrever(const QString& texto) { Escrever(texto.toUtf8()); }

 private:
  void Descarregar();

  QString fNome;
  int fDescritor = -1;
  QByteArray fBuffer;
};
