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
// A column's text cut or padded to its width, on its alignment's side.
QString Ajustado(const QString& texto, const TColunaDefinicao& coluna);
}  // namespace formato
