#include "viewer/SaidaArquivo.h"

#include "platform/Exception.h"

TSaidaArquivo::TSaidaArquivo(const QString& arquivo) : fArquivo(arquivo) {
  if (!fArquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw Exception(
        QStringLiteral("Não foi possível criar %1: %2").arg(arquivo, fArquivo.errorString()));
  }
}

void TSaidaArquivo::Escrever(const QByteArray& bytes) {
  if (fArquivo.write(bytes) != bytes.size()) {
    throw Exception(
        QStringLiteral("Erro ao gravar %1: %2").arg(fArquivo.fileName(), fArquivo.errorString()));
  }
}

void TSaidaArquivo::Concluir() {
  if (!fArquivo.flush()) {
    throw Exception(
        QStringLiteral("Erro ao gravar %1: %2").arg(fArquivo.fileName(), fArquivo.errorString()));
  }
  fArquivo.close();
}
