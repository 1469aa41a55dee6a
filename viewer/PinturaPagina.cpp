#include "viewer/PinturaPagina.h"

#include <QPainter>

namespace {
void Escrever(QPainter& pintor, const TItemPagina& item) {
  const int jeito = int(item.alinhamento | Qt::AlignVCenter) | Qt::TextSingleLine;
  const qreal largura = LarguraDoTexto(item.texto, item.estilo);
  if (largura <= item.caixa.width()) {
    pintor.drawText(item.caixa, jeito, item.texto);
    return;
  }
  // Only a number comes wider than its box (texts come cut): condensed into it, never cut.
  pintor.save();
  pintor.translate(item.caixa.left(), 0);
  pintor.scale(item.caixa.width() / largura, 1);
  pintor.drawText(QRectF(0, item.caixa.top(), largura, item.caixa.height()), jeito, item.texto);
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
