#pragma once

#include "viewer/pedido/DefinicaoRelatorio.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// How a piece of a page is drawn.
enum class TEstiloItem { Titulo, Cabecalho, TituloColuna, Grupo, Linha, Total, Rodape, Regua };

// One piece of a page: a text in its box, or (Regua) a rule along the box's bottom edge.
struct TItemPagina {
  QRectF caixa;  // in points from the page's top-left corner
  QString texto;
  TEstiloItem estilo = TEstiloItem::Linha;
  Qt::Alignment alinhamento = Qt::AlignLeft;
};

// A page as the layout leaves it: every text already cut to its box. The footer ("Página N de M")
// is not among the items, as the page count is known only at the end; see TextoRodape.
struct TPagina {
  int numero = 0;  // from 1
  QSizeF tamanho;  // in points
  std::vector<TItemPagina> itens;
  QRectF rodape;
};

QString TextoRodape(int pagina, int paginas);

// The blank around what is printed (about 1 cm), in points.
inline constexpr qreal kMargem = 28.35;
// Between two columns, so a cut text never touches its neighbour.
inline constexpr qreal kEspacoColunas = 6;

// How a report's columns sit on A4: portrait, or landscape when portrait cannot hold them at the
// widths their fonts need; the columns share the whole printable width in proportion to those
// widths. The pages, the workbook and the Word document take the same decision from here.
struct TFolhaColunas {
  QSizeF tamanho;               // the page, in points
  qreal margem;                 // the blank on every side, in points
  std::vector<qreal> larguras;  // each column's, in points, the space before the next included
};
TFolhaColunas DisporColunas(const QList<TColunaDefinicao>& colunas);
