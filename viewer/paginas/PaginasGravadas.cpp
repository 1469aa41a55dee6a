#include "viewer/paginas/PaginasGravadas.h"

#include <QDataStream>
#include <optional>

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

void TPaginasGravadas::Adicionar(const TPagina& pagina) {
  fRegistros.Adicionar(Serializada(pagina));
}

TPagina TPaginasGravadas::Pagina(int indice) const {
  std::optional<TPagina> pagina = Desserializada(fRegistros.Registro(indice));
  if (!pagina) TRegistrosGravados::FalharLeitura();
  return *pagina;
}
