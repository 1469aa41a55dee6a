#pragma once

#include "viewer/montagem/SaidaRelatorio.h"
#include "viewer/saida/ArquivoGravado.h"

#include <QByteArray>
#include <QString>

// The plain-text outputs' common part: the file they write.
class TSaidaTextual : public TSaidaRelatorio {
 public:
  explicit TSaidaTextual(const QString& arquivo) : fArquivo(arquivo) {}
  void Concluir() override { fArquivo.Concluir(); }

 protected:
  // Raises Exception when the file cannot take the bytes.
  void Escrever(const QByteArray& bytes) { fArquivo.Escrever(bytes.constData(), bytes.size()); }
  void Escrever(const QString& texto) { Escrever(texto.toUtf8()); }

 private:
  TArquivoGravado fArquivo;
};
