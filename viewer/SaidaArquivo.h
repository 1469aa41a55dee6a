#pragma once

#include "viewer/SaidaRelatorio.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The plain-text outputs' common part: the file they write through a buffer.
class TSaidaArquivo : public TSaidaRelatorio {
 public:
  explicit TSaidaArquivo(const QString& arquivo);
  void Concluir() override;

 protected:
  // Raises Exception when the file cannot take the bytes.
  void Escrever(const QByteArray& bytes);
  void Escrever(const QString& texto) { Escrever(texto.toUtf8()); }

 private:
  QFile fArquivo;
};
