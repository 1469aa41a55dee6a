#pragma once

#include <QString>

// The SQL filter of a caller's name=value pairs joined by "&": " and name = value " for each pair,
// or " and name in (values)" when the value holds commas. A pair without "=", with the value 0 or
// with a name that is not a plain SQL identifier adds nothing. Numbers (or lists of them) go in as
// they stand; any other value goes in as a string literal (or a list of them), so no value can
// change what the filter does.
QString traduzParametroParaSQL(const QString& param);
