/*
 * Collects bytes in memory and writes them to a file descriptor in large blocks, turning system
 * errors into exceptions. Concluir must end a successful write, because the destructor only closes
 * the descriptor and drops whatever is still buffered.
 */
#include "viewer/saida/ArquivoGravado.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>

namespace {
constexpr qsizetype kBuffer = 64 * 1024;
}

void ErroAoGravar(const QString& arquivo, const QString& motivo) {
  throw Exception(QStringLiteral("Erro ao gravar %1: %2").arg(arquivo, motivo));
}

void ErroAoGravar(const QString& arquivo, int erro) {
  ErroAoGravar(arquivo, qt_error_string(erro));
}

TArquivoGravado::TArquivoGravado(const QString& arquivo)
    : fNome(arquivo),
      // Private until published, like the temporary file it usually is.
      fDescritor(::open(QFile::encodeName(arquivo).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) {
  if (fDescritor < 0) {
    throw Exception(
        QStringLiteral("Não foi possível criar %1: %2").arg(arquivo, qt_error_string(errno)));
  }
  fBuffer.reserve(kBuffer);
}

TArquivoGravado::~TArquivoGravado() {
  if (fDescritor >= 0) ::close(fDescritor);
}

void TArquivoGravado::Escrever(const char* dados, qsizetype tamanho) {
  fBuffer.append(dados, tamanho);
  // The limit is checked after appending, so 65,000 bytes plus 1,000 more go out together as
  // 66,000, and the buffer may grow past its reserve.
  if (fBuffer.size() >= kBuffer) Descarregar();
}

void TArquivoGravado::Descarregar() {
  if (!Completa(fBuffer.size(), [&](qint64 feito) {
        return ::write(fDescritor, fBuffer.constData() + feito, size_t(fBuffer.size() - feito));
      })) {
    ErroAoGravar(fNome);
  }
  fBuffer.resize(0);  // keeps the capacity
}

void TArquivoGravado::Concluir() {
  Descarregar();
  // The member is cleared before closing, so that when a failed close raises, the destructor does
  // not close the same descriptor number again.
  const int descritor = fDescritor;
  fDescritor = -1;
  if (::close(descritor) != 0) ErroAoGravar(fNome);
}
