#include "viewer/PaginasGravadas.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"

#include <QDataStream>
#include <QDir>

#include <unistd.h>
#include <cerrno>

namespace {
QDataStream& operator<<(QDataStream& fluxo, const TItemPagina& item) {
  return fluxo << item.caixa << item.texto << qint8(item.estilo) << qint32(item.alinhamento);
}

QDataStream& operator>>(QDataStream& fluxo, TItemPagina& item) {
  qint8 estilo = 0;
  qint32 alinhamento = 0;
  fluxo >> item.caixa >> item.texto >> estilo >> alinhamento;
  item.estilo = TEstiloItem(estilo);
  item.alinhamento = Qt::Alignment(alinhamento);
  return fluxo;
}

// What the read-back must match. Qt's byte hash (its seed fixed, so it stays the same while the
// file lives) runs several times faster than its CRC, which took a tenth of writing a PDF.
quint16 Soma(const QByteArray& bytes) {
  return quint16(qHashBits(bytes.constData(), size_t(bytes.size()), 0));
}

QByteArray Serializada(const TPagina& pagina) {
  QByteArray bytes;
  QDataStream fluxo(&bytes, QIODevice::WriteOnly);
  fluxo << qint32(pagina.numero) << pagina.tamanho << pagina.rodape << quint32(pagina.itens.size());
  for (const TItemPagina& item : pagina.itens) fluxo << item;
  return bytes;
}

// The page in `bytes`, or nothing when they do not hold exactly one page.
std::optional<TPagina> Desserializada(const QByteArray& bytes) {
  QDataStream fluxo(bytes);
  TPagina pagina;
  qint32 numero = 0;
  quint32 itens = 0;
  fluxo >> numero >> pagina.tamanho >> pagina.rodape >> itens;
  // Every item takes more than a byte: a count beyond the bytes is not a page's.
  if (fluxo.status() != QDataStream::Ok || itens > quint32(bytes.size())) return std::nullopt;
  pagina.numero = numero;
  pagina.itens.resize(itens);
  for (TItemPagina& item : pagina.itens) fluxo >> item;
  if (fluxo.status() != QDataStream::Ok || !fluxo.atEnd()) return std::nullopt;
  return pagina;
}
}  // namespace

TPaginasGravadas::TPaginasGravadas()
    : fArquivo(QDir::tempPath() + QStringLiteral("/trevalis-paginas-XXXXXX")) {
  if (!fArquivo.open()) {
    throw Exception(QStringLiteral("Não foi possível criar o arquivo temporário das páginas em "
                                   "%1: %2")
                        .arg(QDir::tempPath(), fArquivo.errorString()));
  }
  // Only the open file is needed: nothing is left behind, however the process ends.
  QFile::remove(fArquivo.fileName());
}

void TPaginasGravadas::Falhar(const QString& acao, int erro) const {
  throw Exception(QStringLiteral("Erro ao %1 as páginas do relatório em %2: %3")
                      .arg(acao, QDir::tempPath(), qt_error_string(erro)));
}

void TPaginasGravadas::Adicionar(const TPagina& pagina) {
  const QByteArray bytes = Serializada(pagina);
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

int TPaginasGravadas::Quantidade() const {
  const QMutexLocker trava(&fTrava);
  return int(fInicios.size());
}

TPagina TPaginasGravadas::Pagina(int indice) const {
  const QMutexLocker trava(&fTrava);
  const TInicio& onde = fInicios.at(size_t(indice));
  QByteArray bytes(onde.tamanho, Qt::Uninitialized);
  if (!Completa(onde.tamanho, [&](qint64 feito) {
        return ::pread(fArquivo.handle(), bytes.data() + feito, size_t(onde.tamanho - feito),
                       off_t(onde.inicio + feito));
      })) {
    Falhar(QStringLiteral("ler"), errno);
  }
  std::optional<TPagina> pagina;
  if (Soma(bytes) == onde.soma) pagina = Desserializada(bytes);
  if (!pagina) {
    throw Exception(
        QStringLiteral("As páginas do relatório em %1 não são as gravadas").arg(QDir::tempPath()));
  }
  return *pagina;
}
