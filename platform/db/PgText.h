#pragma once

#include "platform/db/Variant.h"

#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>

// The server's text forms, as a session with the default DateStyle (ISO) writes and reads them.
// Reading raises EConvertError for a text of another form.
namespace pgtext {
int64_t ReadInteger(std::string_view text);
// Also "NaN", "Infinity" and "-Infinity".
double ReadFloat(std::string_view text);
// The decimals money has under a session's lc_monetary, read from its text of 1: "$1.00" 2,
// "¥1" 0, "1.000 KD" 3.
int MoneyDecimals(std::string_view textOfOne);
// The amount of a money text as a plain decimal, every digit kept: "-1234.56". The text follows
// the session's lc_monetary, under which money has `decimals` decimals: "$1,234.56",
// "-R$ 1.234,56", "(1 234,56 €)".
std::string MoneyDecimal(std::string_view text, int decimals);
// Raises EConvertError beyond the range of TCurrency, which is a hundredth of money's.
TCurrency ReadMoney(std::string_view text, int decimals);
bool ReadBoolean(std::string_view text);
// "2026-12-13", "0044-03-15 BC", "infinity".
TDateTime ReadDate(std::string_view text);
// "14:05:00", "14:05:00.123456", "14:05:00+03"; the offset is dropped.
TDateTime ReadTime(std::string_view text);
// A date, a blank and a time, then an optional offset and " BC"; or "infinity", "-infinity".
TDateTime ReadTimestamp(std::string_view text);
// The escaped bytea text ("\x4142").
QByteArray ReadBytea(const char* text);

// A parameter as the server receives it: its type (0 lets the server infer it) and its text.
struct TParamText {
  uint32_t type = 0;
  QByteArray text;
  bool null = false;
};
// Texts travel untyped, integers as int4 or int8 (numeric above the int8 range), single and double
// as float4 and float8 (a double read from a numeric as that numeric), currency as numeric,
// booleans as bool, a date-time without a time of day as date and with one as timestamp. Empty and
// array values have no parameter form: the caller refuses them. A text holding a NUL raises
// EConvertError.
TParamText ParamText(const Variant& value);
}  // namespace pgtext
