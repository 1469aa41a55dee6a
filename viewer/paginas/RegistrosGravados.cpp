#include "viewer/paginas/RegistrosGravados.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"

#include <QDir>

#include <unistd.h>
#include <cerrno>

namespace {
// What the read-back must match. Qt's byte hash (its seed fixed, so it stays the same while the
// file lives) runs several times faster than its CRC, which took a tenth of writing a PDF.
quint16 Soma(const QByteArray& bytes) {
  return quint16(qHashBits(bytes.constData(), size_t(bytes.size()), 0));
}
}  // namespace

TRegistrosGravados::TRegistrosGravados()
    : fArquivo(QDir::tempPath() + QStringLiteral("/trevalis-paginas-XXXXXX")) {
  if (!fArquivo.open()) {
    throw Exception(QStringLiteral("Não foi possível criar o arquivo temporário das páginas em "
                                   "%1: %2")
                        .arg(QDir::tempPath(), fArquivo.errorString()));
  }
  // Only the open file is needed: nothing is left behind, however the process ends.
  QFile::remove(fArquivo.fileName());
}

void TRegistrosGravados::Falhar(const QString& acao, int erro) const {
  throw Exception(QStringLiteral("Erro ao %1 as páginas do relatório em %2: %3")
                      .arg(acao, QDir::tempPath(), qt_error_string(erro)));
}

void TRegistrosGravados::FalharLeitura() {
  throw Exception(
      QStringLiteral("As páginas do relatório em %1 não são as gravadas").arg(QDir::tempPath()));
}

void TRegistrosGravados::Adicionar(const QByteArray& bytes) {
  const QMutexLocker trava(&fTrava);
  const qint64 inicio = fInicios.empty() ? 0 : fInicios.back().inicio + fInicios.back().tamanho;
  const int descritor = fArquivo.handle();
  if (!Completa(bytes.size(), [&](qint64 feito) {
        return ::pwrite(descritor, bytes.constData() + feito, size_t(bytes.size() - feito),
                        off_t(inicio + feito));
      })) {
    Falhar(QStringLiteral("gravar"), errno);
  }
  fInicios.push_back({inicio, qint32(bytes.size()), Soma(bytes)});
}

int TRegistrosGravados::Quantidade() const {
  const QMutexLocker trava(&fTrava);
  return int(fInicios.size());
}

QByteArray TRegistrosGravados::Registro(int indice) const {
  const QMutexLocker trava(&fTrava);
  const TInicio& onde = fInicios.at(size_t(indice));
  QByteArray bytes(onde.tamanho, Qt::Uninitialized);
  if (!Completa(onde.tamanho, [&](qint64 feito) {
        return ::pread(fArquivo.handle(), bytes.data() + feito, size_t(onde.tamanho - feito),
                       off_t(onde.inicio + feito));
      })) {
    Falhar(QStringLiteral("ler"), errno);
  }
  if (Soma(bytes) != onde.soma) FalharLeitura();
  return bytes;
}
