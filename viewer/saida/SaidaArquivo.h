#pragma once

#include "viewer/montagem/SaidaRelatorio.h"

#include <QByteArray>
#include <QString>

// A file written through a buffer of our own, so that a failed write is seen at once with the
// system's reason.
class TArquivoGravado {
 public:
  // Raises Exception when the file cannot be opened.
  explicit TArquivoGravado(const QString& arquivo);
  ~TArquivoGravado();
  TArquivoGravado(const TArquivoGravado&) = delete;
  TArquivoGravado& operator=(const TArquivoGravado&) = delete;

  // Raise Exception "Erro ao gravar <arquivo>: <reason>" when the file cannot take the bytes.
  void Escrever(const char* dados, qsizetype tamanho);
  void Concluir();

 private:
  void Descarregar();

  QString fNome;
  int fDescritor = -1;
  QByteArray fBuffer;
};

// The plain-text outputs' common part: the file they write.
class TSaidaArquivo : public TSaidaRelatorio {
 public:
  explicit TSaidaArquivo(const QString& arquivo) : fArquivo(arquivo) {}
  void Concluir() override { fArquivo.Concluir(); }

 protected:
  // Raises Exception when the file cannot take the bytes.
  void Escrever(const QByteArray& bytes) { fArquivo.Escrever(bytes.constData(), bytes.size()); }
  void Escrever(const QString& texto) { Escrever(texto.toUtf8()); }

 private:
  TArquivoGravado fArquivo;
};
