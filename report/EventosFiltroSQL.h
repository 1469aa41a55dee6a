#pragma once

#include <QString>

// The SQL filter of a caller's name=value pairs joined by "&": " and name = value " for each pair,
// or " and name in (values)" when the value holds commas. A pair without "=" or with the value 0
// adds nothing. A name must be a column, plain or qualified by an alias (p.pedcod), written as SQL
// identifiers; any other raises EConvertError naming the pair. Numbers (or lists of them) go in
// as they stand; any other value goes in as a string literal (or a list of them), so no value can
// change what the filter does.
QString traduzParametroParaSQL(const QString& param);
