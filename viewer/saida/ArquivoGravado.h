#pragma once

#include <QByteArray>
#include <QString>
#include <cerrno>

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

// Raise Exception "Erro ao gravar <arquivo>: <reason>", the reason given or the system's for erro.
[[noreturn]] void ErroAoGravar(const QString& arquivo, const QString& motivo);
[[noreturn]] void ErroAoGravar(const QString& arquivo, int erro = errno);
