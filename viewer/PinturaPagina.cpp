#include "viewer/PinturaPagina.h"

#include <QPainter>

void PintarPagina(QPainter& pintor, const TPagina& pagina, int paginas) {
  pintor.setPen(QPen(Qt::black, 0.5));
  for (const TItemPagina& item : pagina.itens) {
    if (item.estilo == TEstiloItem::Regua) {
      pintor.drawLine(item.caixa.bottomLeft(), item.caixa.bottomRight());
      continue;
    }
    pintor.setFont(FonteDoEstilo(item.estilo));
    pintor.drawText(item.caixa, int(item.alinhamento | Qt::AlignVCenter) | Qt::TextSingleLine,
                    item.texto);
  }
  if (paginas == 0) return;
  pintor.setFont(FonteDoEstilo(TEstiloItem::Rodape));
  pintor.drawText(pagina.rodape, int(Qt::AlignRight | Qt::AlignVCenter),
                  TextoRodape(pagina.numero, paginas));
}
