#pragma once

#include "viewer/paginas/ModeloPagina.h"

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <vector>

class QPainter;
class TFonteRelatorio;

// Where an item's text of `largura` goes, the same on every device: the start of its baseline,
// the text centred on the box's height, and the horizontal scale that condenses a number wider
// than its box into it (the layout cuts texts, never numbers).
struct TPosicaoTexto {
  QPointF origem;
  qreal escala = 1;
};
TPosicaoTexto PosicaoDoTexto(const TItemPagina& item, const TFonteRelatorio& fonte, qreal largura);

// The footer "Página N de M" of `pagina`, on the right of its box.
TItemPagina ItemRodape(const TPagina& pagina, int paginas);

// Paints laid-out pages through QPainter (the preview, the printer) with the glyphs and
// advances of the PDF, so what the layout fits fits on every device. Used by one thread, the one
// that made it.
class TPintorPagina {
 public:
  TPintorPagina();
  // Paints a page with its footer; while the page count is not known yet (`paginas` 0, a preview
  // still loading) the footer is left out. The painter's unit must be a point: the preview scales
  // it by its zoom, the printer by its resolution.
  void Pintar(QPainter& pintor, const TPagina& pagina, int paginas);

 private:
  void Escrever(QPainter& pintor, const TItemPagina& item);

  std::vector<QRawFont> fFontes;  // by style
  QList<quint32> fIndices;
  QList<QPointF> fPosicoes;
};
