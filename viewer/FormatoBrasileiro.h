#pragma once

#include "viewer/DecimalExato.h"
#include "viewer/DefinicaoRelatorio.h"
#include "viewer/SaidaRelatorio.h"

#include <QString>

// Values as Brazilians read them: decimal comma, and with `milhares` a point between thousands.
namespace formato {
// Every digit of the value, with its scale's decimals.
QString Numero(const TDecimalExato& valor, bool milhares);
// A cell's text in the column's format: texts and whole numbers as they stand, decimals with the
// column's places, and a value that is not a finite number (NaN, Infinity) as the server wrote
// it. NULL is empty.
QString Celula(const TColunaDefinicao& coluna, const TCelula& celula, bool milhares);
// A column's text padded to its width on its alignment's side. A longer text is cut; a number
// never is, its line grows instead, as a ragged line beats a wrong figure.
QString Ajustado(const QString& texto, const TColunaDefinicao& coluna);
// The text on one line: line breaks, tabs and other control characters become a blank each, so a
// line of fixed columns keeps them.
QString UmaLinha(QString texto);
}  // namespace formato
