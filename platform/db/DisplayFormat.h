#pragma once

#include "platform/db/Variant.h"

#include <QString>

// Lays out a number by a display format made of '#', '0', ',' and '.', such as "#,##0.00" or
// "#0": the '0's and '#'s after the point are the most decimals shown, the '0's among them always
// shown; a ',' before the point groups thousands; the '0's before it are the least integer digits.
// Grouping and decimal characters come from the default locale; halves round away from zero; a
// result that rounds to zero carries no sign. Integers, currency and the exact decimal of a
// Decimal are laid out exactly. An
// empty format, or a value that is not a number, gives VarToStr(value).
QString FormatNumber(const QString& format, const Variant& value);
