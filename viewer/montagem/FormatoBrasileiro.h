#pragma once

#include "viewer/montagem/DecimalExato.h"
#include "viewer/montagem/SaidaRelatorio.h"
#include "viewer/pedido/DefinicaoRelatorio.h"

#include <QString>
#include <optional>
#include <string_view>

// Values as Brazilians read them: decimal comma, and with `milhares` a point between thousands.
namespace formato {
// Every digit of the value, with its scale's decimals.
QString Numero(const TDecimalExato& valor, bool milhares);
// A number of a column, a line's or a total's, in the column's format: with `milhares`, points
// between thousands in a decimal column; whole numbers have none (they are often codes).
QString NumeroNaColuna(const TColunaDefinicao& coluna, const TDecimalExato& valor, bool milhares);
// A number cell's value: at a decimal column's decimals; in a column of whole numbers at the
// decimals its text has, so that a fraction the server sent there is shown and summed, never
// rounded away. None for a text column and for what is no finite number (NaN, Infinity).
std::optional<TDecimalExato> Valor(const TColunaDefinicao& coluna, std::string_view texto);
// A cell's text in the column's format: texts as they stand, numbers as NumeroNaColuna (decimals
// with the column's places, whole numbers with the decimals they have), and a value that is not a
// finite number (NaN, Infinity) as the server wrote it. NULL is empty.
QString Celula(const TColunaDefinicao& coluna, const TCelula& celula, bool milhares);
// `texto` in `largura` characters as a reader counts them (a letter with its accents, an emoji:
// one each), padded with blanks on the left (`direita`) or on the right; a longer one cut
// (`cortar`) after its last whole character, or else left whole.
QString NaLargura(const QString& texto, int largura, bool direita, bool cortar);
// A column's text on one line, padded to its width on its alignment's side. A longer text is cut;
// a number never is, its line grows instead, as a ragged line beats a wrong figure.
QString Ajustado(const QString& texto, const TColunaDefinicao& coluna);
// The text on one line: line breaks, tabs and other control characters become a blank each, so a
// line of fixed columns keeps them.
QString UmaLinha(QString texto);
}  // namespace formato
