#pragma once

#include "viewer/DefinicaoRelatorio.h"
#include "viewer/SaidaRelatorio.h"

#include <QString>
#include <string_view>

// Values as Brazilians read them: decimal comma, and with `milhares` a point between thousands.
namespace formato {
// The number the server's text of a numeric value holds; 0 when it holds none.
double Numero(std::string_view texto);
QString Numero(double valor, int decimais, bool milhares);
// A cell's text in the column's format: texts and whole numbers as they stand, decimals with the
// column's places. NULL is empty.
QString Celula(const TColunaDefinicao& coluna, const TCelula& celula, bool milhares);
// A column's text padded to its width on its alignment's side. A longer text is cut; a number
// never is, its line grows instead, as a ragged line beats a wrong figure.
QString Ajustado(const QString& texto, const TColunaDefinicao& coluna);
// The text on one line: line breaks, tabs and other control characters become a blank each, so a
// line of fixed columns keeps them.
QString UmaLinha(QString texto);
}  // namespace formato
