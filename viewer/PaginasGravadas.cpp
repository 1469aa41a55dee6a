#include "viewer/PaginasGravadas.h"

#include "platform/Exception.h"

#include <QDataStream>
#include <QDir>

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
}  // namespace

TPaginasGravadas::TPaginasGravadas()
    : fArquivo(QDir::tempPath() + QStringLiteral("/trevalis-paginas-XXXXXX")) {
  if (!fArquivo.open()) {
    throw Exception(QStringLiteral("Não foi possível criar o arquivo temporário das páginas: %1")
                        .arg(fArquivo.errorString()));
  }
}

void TPaginasGravadas::Adicionar(const TPagina& pagina) {
  const QMutexLocker trava(&fTrava);
  const qint64 inicio = fArquivo.size();
  fArquivo.seek(inicio);
  QDataStream fluxo(&fArquivo);
  fluxo << qint32(pagina.numero) << pagina.tamanho << pagina.rodape << quint32(pagina.itens.size());
  for (const TItemPagina& item : pagina.itens) fluxo << item;
  if (fluxo.status() != QDataStream::Ok) {
    throw Exception(
        QStringLiteral("Erro ao gravar as páginas do relatório: %1").arg(fArquivo.errorString()));
  }
  fInicios.push_back(inicio);
}

int TPaginasGravadas::Quantidade() const {
  const QMutexLocker trava(&fTrava);
  return int(fInicios.size());
}

TPagina TPaginasGravadas::Pagina(int indice) const {
  const QMutexLocker trava(&fTrava);
  fArquivo.seek(fInicios.at(size_t(indice)));
  QDataStream fluxo(&fArquivo);
  TPagina pagina;
  qint32 numero = 0;
  quint32 itens = 0;
  fluxo >> numero >> pagina.tamanho >> pagina.rodape >> itens;
  pagina.numero = numero;
  pagina.itens.resize(itens);
  for (TItemPagina& item : pagina.itens) fluxo >> item;
  return pagina;
}
