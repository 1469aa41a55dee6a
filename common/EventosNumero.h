#pragma once

#include <QString>

// The text without its leading "0"s ("0" when it holds nothing else); the first other character,
// blank, sign or letter, ends them. Raises ERangeError for a text of more than 256 characters.
QString ValorSemZerosAEsq(const QString& Conteudo);
