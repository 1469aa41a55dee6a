#include "platform/db/FieldTypes.h"

#include <algorithm>
#include <array>

namespace {
// Where a column's size comes from.
enum class SizeFrom : uint8_t {
  Row,       // the size column of the row
  Length,    // the declared length: char(n), varchar(n)
  Decimals,  // the declared scale: numeric(p, s)
};

struct Row {
  uint32_t oid;
  TFieldType fieldType;
  TCellKind cell;
  SizeFrom sizeFrom;
  int size;
  int displayWidth;  // for a declared length, the length instead
};

using C = TCellKind;
using S = SizeFrom;

// The one mapping of PostgreSQL types onto field types. Display widths are the characters of the
// longest usual text of the type.
constexpr std::array kTypes{
    // int2: -32768 is six characters.
    Row{21, ftSmallint, C::Int16, S::Row, 0, 6},
    // int4
    Row{23, ftInteger, C::Int32, S::Row, 0, 11},
    // int8
    Row{20, ftLargeint, C::Int64, S::Row, 0, 20},
    // oid: unsigned 32-bit; the numeric group has no unsigned type and int8 holds every oid.
    Row{26, ftLargeint, C::Oid, S::Row, 0, 10},
    // float4: read as the double of its shortest text, so 1.1 stays 1.1.
    Row{700, ftFloat, C::Float, S::Row, 0, 15},
    // float8: up to 17 digits, sign, comma and exponent.
    Row{701, ftFloat, C::Float, S::Row, 0, 24},
    // numeric: a number for searching and display; the value is the nearest double, the text keeps
    // every digit. Its size is the declared scale.
    Row{1700, ftFloat, C::Numeric, S::Decimals, 0, 20},
    // money: fixed point with four decimals, read from the server's lc_monetary text; the text
    // keeps
    // every digit.
    Row{790, ftCurrency, C::Money, S::Row, 0, 20},
    // bool: shown as "Verdadeiro" or "Falso".
    Row{16, ftBoolean, C::Boolean, S::Row, 0, 10},
    // "char": the one-byte internal type.
    Row{18, ftFixedChar, C::PaddedText, S::Row, 1, 1},
    // bpchar, char(n): trailing blanks trimmed as the value is read.
    Row{1042, ftFixedChar, C::PaddedText, S::Length, 0, 40},
    // varchar(n)
    Row{1043, ftWideString, C::Text, S::Length, 0, 40},
    // text: a text field type, so the search windows search it as text.
    Row{25, ftWideString, C::Text, S::Row, 0, 40},
    // name: NAMEDATALEN - 1 bytes.
    Row{19, ftWideString, C::Text, S::Row, 63, 63},
    // unknown: an untyped literal such as 'X' in a select list.
    Row{705, ftWideString, C::Text, S::Row, 0, 40},
    // date
    Row{1082, ftDate, C::Date, S::Row, 0, 10},
    // time; 24:00:00 reads as one whole day.
    Row{1083, ftTime, C::Time, S::Row, 0, 8},
    // timetz: the time of day as written; the offset is dropped.
    Row{1266, ftTime, C::Time, S::Row, 0, 8},
    // timestamp
    Row{1114, ftDateTime, C::Timestamp, S::Row, 0, 19},
    // timestamptz: the wall time in the session's TimeZone; the offset is dropped.
    Row{1184, ftDateTime, C::Timestamp, S::Row, 0, 19},
    // interval: the server's text; neither a number nor a text to search.
    Row{1186, ftOraInterval, C::Text, S::Row, 0, 20},
    // bytea: the bytes, as legacy one-byte text.
    Row{17, ftBlob, C::Bytes, S::Row, 0, 20},
    // uuid: its text.
    Row{2950, ftGuid, C::Text, S::Row, 0, 36},
    // json: its text.
    Row{114, ftWideMemo, C::Text, S::Row, 0, 40},
    // jsonb: its text.
    Row{3802, ftWideMemo, C::Text, S::Row, 0, 40},
};

// Any other type (arrays, enums, ranges, geometry ...): its text, searched as neither kind.
constexpr Row kOther{0, ftWideMemo, C::Text, S::Row, 0, 40};

// The server adds its 4-byte header length to every declared length.
constexpr int kModifierOffset = 4;

int DeclaredLength(int typeModifier) {
  return typeModifier >= kModifierOffset ? typeModifier - kModifierOffset : 0;
}

// numeric(p, s) keeps s in the low 11 bits, signed; a negative scale shows no decimals.
int DeclaredDecimals(int typeModifier) {
  if (typeModifier < kModifierOffset) return 0;
  const int scale = (((typeModifier - kModifierOffset) & 0x7FF) ^ 1024) - 1024;
  return std::max(scale, 0);
}
}  // namespace

bool IsTextFieldType(TFieldType type) {
  switch (type) {
    case ftString:
    case ftBlob:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
      return true;
    default:
      return false;
  }
}

bool IsNumericFieldType(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBytes:
    case ftAutoInc:
    case ftLargeint:
      return true;
    default:
      return false;
  }
}

TColumnType ColumnType(uint32_t typeOid, int typeModifier) {
  const auto found = std::find_if(kTypes.begin(), kTypes.end(),
                                  [typeOid](const Row& row) { return row.oid == typeOid; });
  const Row& row = found == kTypes.end() ? kOther : *found;
  switch (row.sizeFrom) {
    case SizeFrom::Length: {
      const int length = DeclaredLength(typeModifier);
      return {row.fieldType, row.cell, length, length > 0 ? length : row.displayWidth};
    }
    case SizeFrom::Decimals:
      return {row.fieldType, row.cell, DeclaredDecimals(typeModifier), row.displayWidth};
    case SizeFrom::Row:
      break;
  }
  return {row.fieldType, row.cell, row.size, row.displayWidth};
}
