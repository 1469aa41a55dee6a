/*
 * Collects output in memory and writes it to a file descriptor in blocks of at least 64 KB, except
 * for the last. Concluir must be called to keep the tail: the destructor only closes the
 * descriptor and drops what is still buffered.
 */
#include "viewer/SaidaArquivo.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "viewer/ArquivoSaida.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>

namespace {
constexpr qsizetype kBuffer = 64 * 1024;
}

// Without O_CREAT the file must already exist; it is emptied here.
TSaidaArquivo::TSaidaArquivo(const QString& arquivo)
    : fNome(arquivo),
      fDescritor(::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC)) {
  if (fDescritor < 0) {
    throw Exception(
        QStringLiteral("Não foi possível criar %1: %2").arg(arquivo, qt_error_string(errno)));
  }
  fBuffer.reserve(kBuffer);
}

TSaidaArquivo::~TSaidaArquivo() {
  if (fDescritor >= 0) ::close(fDescritor);
}

void TSaidaArquivo::Escrever(const QByteArray& bytes) {
  fBuffer += bytes;
  if (fBuffer.size() >= kBuffer) Descarregar();
}

void TSaidaArquivo::Descarregar() {
  if (!Completa(fBuffer.size(), [&](qint64 feito) {
        return ::write(fDescritor, fBuffer.constData() + feito, size_t(fBuffer.size() - feito));
      })) {
    ErroAoGravar(fNome);
  }
  fBuffer.resize(0);  // keeps the capacity
}

void TSaidaArquivo::Concluir() {
  Descarregar();
  const int descritor = fDescritor;
  // Cleared before closing, so that when an error is raised below the destructor doesn't close the
  // same number again, which might by then belong to another file.
  fDescritor = -1;
  if (::close(descritor) != 0) ErroAoGravar(fNome);
}
