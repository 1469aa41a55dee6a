#include "viewer/PinturaPagina.h"

#include <QPainter>
#include <QTextLayout>

namespace {
// An item's text in the painter's font, centred on its box's height. The text is shaped once, for
// its width and its drawing: shaping is most of what painting a page costs.
void Escrever(QPainter& pintor, const TItemPagina& item) {
  if (item.texto.isEmpty()) return;
  QTextLayout texto(item.texto, pintor.font(), pintor.device());
  texto.beginLayout();
  const QTextLine linha = texto.createLine();
  texto.endLayout();
  const QRectF& caixa = item.caixa;
  // Only a number comes wider than its box (the layout cuts texts): condensed into it, never cut.
  const qreal escala = std::min(1.0, caixa.width() / linha.naturalTextWidth());
  const qreal sobra = caixa.width() - linha.naturalTextWidth() * escala;
  const QPointF inicio(caixa.left() + (item.alinhamento & Qt::AlignRight ? sobra : 0),
                       caixa.top() + (caixa.height() - linha.height()) / 2);
  if (escala == 1) {
    texto.draw(&pintor, inicio);
    return;
  }
  pintor.save();
  pintor.translate(inicio);
  pintor.scale(escala, 1);
  texto.draw(&pintor, QPointF());
  pintor.restore();
}
}  // namespace

void PintarPagina(QPainter& pintor, const TPagina& pagina, int paginas) {
  pintor.setPen(QPen(Qt::black, 0.5));
  for (const TItemPagina& item : pagina.itens) {
    if (item.estilo == TEstiloItem::Regua) {
      pintor.drawLine(item.caixa.bottomLeft(), item.caixa.bottomRight());
      continue;
    }
    pintor.setFont(FonteDoEstilo(item.estilo));
    Escrever(pintor, item);
  }
  if (paginas == 0) return;
  pintor.setFont(FonteDoEstilo(TEstiloItem::Rodape));
  pintor.drawText(pagina.rodape, int(Qt::AlignRight | Qt::AlignVCenter),
                  TextoRodape(pagina.numero, paginas));
}
