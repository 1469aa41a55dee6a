#include "viewer/paginas/PinturaPagina.h"

#include "viewer/paginas/FonteRelatorio.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>

TPosicaoTexto PosicaoDoTexto(const TItemPagina& item, const TFonteRelatorio& fonte, qreal largura) {
  const QRectF& caixa = item.caixa;
  const qreal escala = largura > caixa.width() ? caixa.width() / largura : 1.0;
  const qreal sobra = caixa.width() - largura * escala;
  return {QPointF(caixa.left() + (item.alinhamento & Qt::AlignRight ? sobra : 0),
                  caixa.top() + (caixa.height() - fonte.Altura()) / 2 + fonte.Ascendente()),
          escala};
}

TItemPagina ItemRodape(const TPagina& pagina, int paginas) {
  return {pagina.rodape, TextoRodape(pagina.numero, paginas), TEstiloItem::Rodape, Qt::AlignRight};
}

namespace {
// The font file as Qt's font database has it. A font read from the file's bytes has no file for a
// PDF or printer device to embed, so the device would draw each glyph as an outline: no text in
// the job, and a job many times the size.
QRawFont FonteQt(const QString& arquivo) {
  // Unhinted like the PDF's: hinting would move each glyph off the advances placing it.
  const QRawFont lida(arquivo, 12, QFont::PreferNoHinting);
  QFont qt(lida.familyName());
  qt.setStyleName(lida.styleName());
  qt.setHintingPreference(QFont::PreferNoHinting);
  const QRawFont conhecida = QRawFont::fromFont(qt);
  // Another file of that name may have other glyphs: then the one read serves.
  const bool mesma = conhecida.familyName() == lida.familyName() &&
                     conhecida.styleName() == lida.styleName() &&
                     conhecida.fontTable("head") == lida.fontTable("head");
  return mesma ? conhecida : lida;
}
}  // namespace

TPintorPagina::TPintorPagina() {
  // Each file read once; its sizes share it.
  QHash<QString, QRawFont> lidas;
  for (int i = 0; i <= int(TEstiloItem::Regua); ++i) {
    const TFonteRelatorio& fonte = FonteDoEstilo(TEstiloItem(i));
    auto lida = lidas.find(fonte.Arquivo());
    if (lida == lidas.end()) lida = lidas.insert(fonte.Arquivo(), FonteQt(fonte.Arquivo()));
    QRawFont tamanho = *lida;
    tamanho.setPixelSize(fonte.Tamanho());
    fFontes.push_back(tamanho);
  }
}

void TPintorPagina::Escrever(QPainter& pintor, const TItemPagina& item) {
  if (item.texto.isEmpty()) return;
  const TFonteRelatorio& fonte = FonteDoEstilo(item.estilo);
  fIndices.clear();
  fPosicoes.clear();
  const qreal largura = fonte.Percorrer(item.texto, [this](quint32 indice, qreal x) {
    fIndices.push_back(indice);
    fPosicoes.push_back(QPointF(x, 0));
  });
  QGlyphRun texto;
  texto.setRawFont(fFontes[size_t(item.estilo)]);
  texto.setGlyphIndexes(fIndices);
  texto.setPositions(fPosicoes);
  const TPosicaoTexto posicao = PosicaoDoTexto(item, fonte, largura);
  if (posicao.escala == 1) {
    pintor.drawGlyphRun(posicao.origem, texto);
    return;
  }
  pintor.save();
  pintor.translate(posicao.origem);
  pintor.scale(posicao.escala, 1);
  pintor.drawGlyphRun(QPointF(), texto);
  pintor.restore();
}

void TPintorPagina::Pintar(QPainter& pintor, const TPagina& pagina, int paginas) {
  pintor.setPen(QPen(Qt::black, 0.5));
  for (const TItemPagina& item : pagina.itens) {
    if (item.estilo == TEstiloItem::Regua) {
      pintor.drawLine(item.caixa.bottomLeft(), item.caixa.bottomRight());
    } else {
      Escrever(pintor, item);
    }
  }
  if (paginas > 0) Escrever(pintor, ItemRodape(pagina, paginas));
}
