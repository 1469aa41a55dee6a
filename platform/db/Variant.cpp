/*
 * Builds tagged values, reads them back and turns them into text. The tag decides which member of
 * the shared number storage may be read, so the accessors check it first and raise a conversion
 * error when it does not fit. Some factories build a value through another constructor and then
 * overwrite the tag. VarToStr branches on the tag and passes what the checked accessors return to
 * the number formatters, which take their symbols from the default locale.
 */
#include "platform/db/Variant.h"

#include "platform/Exception.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
const char* KindName(TVarType type) {
  // Indexed by the tag's numeric value, so the names must stay in the order of TVarType; a kind
  // added there needs its name at the same position.
  static constexpr std::array<const char*, varArray + 1> kNames{
      "Empty",   "Null",          "ShortInt", "Smallint", "Integer", "Int64",    "Byte",
      "Word",    "LongWord",      "UInt64",   "Single",   "Double",  "Currency", "Date",
      "Boolean", "UnicodeString", "OleStr",   "String",   "Array"};
  return kNames[type];
}

bool IsSigned(TVarType type) {
  // The kind tests are range checks on the enum's order. Currency falls outside this range
  // although it shares fInt.
  return type >= varShortInt && type <= varInt64;
}
bool IsUnsigned(TVarType type) {
  return type >= varByte && type <= varUInt64;
}
bool IsText(TVarType type) {
  return type >= varUString && type <= varString;
}

// The option is set on a copy, so the default locale itself keeps its grouping.
QLocale WithoutGrouping() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}
}  // namespace

// Goes through text because widening the float directly would keep its binary error: 1.1f is
// written as "1.1" and read back as the double 1.1.
Variant::Variant(float value) : fType(varSingle) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  std::from_chars(text.data(), end, fDouble);
}

Variant Variant::Null() {
  Variant value;
  value.fType = varNull;
  return value;
}

Variant Variant::OleStr(const QString& value) {
  Variant result(value);
  result.fType = varOleStr;
  return result;
}

Variant Variant::AnsiString(const QByteArray& bytes) {
  Variant result(QString::fromLatin1(bytes));
  result.fType = varString;
  return result;
}

// The tag stays varDouble; only a non-empty fText tells a Decimal from a plain double. Equality
// compares fDouble alone, so 2.5 with digits "2.50" equals 2.5.
Variant Variant::Decimal(double value, const QString& digits) {
  Variant result(value);
  result.fText = digits;
  return result;
}

Variant Variant::Array(std::vector<Variant> elements) {
  Variant result;
  result.fType = varArray;
  result.fArray = std::make_shared<const std::vector<Variant>>(std::move(elements));
  return result;
}

TVarType Variant::SignedKind(size_t size) {
  switch (size) {
    case 1:
      return varShortInt;
    case 2:
      return varSmallint;
    case 4:
      return varInteger;
    default:
      return varInt64;
  }
}

TVarType Variant::UnsignedKind(size_t size) {
  switch (size) {
    case 1:
      return varByte;
    case 2:
      return varWord;
    case 4:
      return varLongWord;
    default:
      return varUInt64;
  }
}

int Variant::ArrayHighBound() const {
  // An empty array also gives -1, so operator[] rejects every index before it touches fArray,
  // which is null for other kinds.
  return IsArray() ? int(fArray->size()) - 1 : -1;
}

const Variant& Variant::operator[](int index) const {
  if (index < 0 || index > ArrayHighBound()) {
    throw EListError(QStringLiteral("Índice de array fora dos limites (%1)").arg(index));
  }
  return (*fArray)[size_t(index)];
}

void Variant::CannotConvert(const char* target) const {
  throw EConvertError(QStringLiteral("Não é possível converter um valor do tipo %1 em %2")
                          .arg(QLatin1String(KindName(fType)), QLatin1String(target)));
}

int64_t Variant::AsInt64() const {
  if (IsSigned(fType)) return fInt;
  // An unsigned value above the signed maximum raises instead of wrapping to a negative number.
  if (IsUnsigned(fType) && fUInt <= uint64_t(std::numeric_limits<int64_t>::max())) {
    return int64_t(fUInt);
  }
  CannotConvert("Int64");
}

uint64_t Variant::AsUInt64() const {
  if (IsUnsigned(fType)) return fUInt;
  if (IsSigned(fType) && fInt >= 0) return uint64_t(fInt);
  CannotConvert("UInt64");
}

double Variant::AsDouble() const {
  // A double holds integers exactly only up to 2^53; larger ones may be rounded here.
  if (IsSigned(fType)) return double(fInt);
  if (IsUnsigned(fType)) return double(fUInt);
  switch (fType) {
    case varSingle:
    case varDouble:
    case varDate:
      return fDouble;
    case varCurrency:
      // fInt holds ten-thousandths, so 15000 reads as 1.5.
      return TCurrency{fInt}.ToDouble();
    default:
      CannotConvert("Double");
  }
}

TCurrency Variant::AsCurrency() const {
  if (fType != varCurrency) CannotConvert("Currency");
  return {fInt};
}

TDateTime Variant::AsDateTime() const {
  if (fType != varDate) CannotConvert("Date");
  return {fDouble};
}

bool Variant::AsBoolean() const {
  if (fType != varBoolean) CannotConvert("Boolean");
  return fBool;
}

QString Variant::AsText() const {
  if (!IsText(fType)) CannotConvert("UnicodeString");
  return fText;
}

bool Variant::operator==(const Variant& other) const {
  // Kinds are never converted for the comparison: an Integer 5 differs from an Int64 5. Past this
  // test both sides use the same storage member.
  if (fType != other.fType) return false;
  if (IsSigned(fType) || fType == varCurrency) return fInt == other.fInt;
  if (IsUnsigned(fType)) return fUInt == other.fUInt;
  if (IsText(fType)) return fText == other.fText;
  switch (fType) {
    case varSingle:
    case varDouble:
    case varDate:
      return fDouble == other.fDouble;
    case varBoolean:
      return fBool == other.fBool;
    case varArray:
      // Compares the elements, not the pointers, and recurses into nested arrays.
      return *fArray == *other.fArray;
    default:  // empty, null
      return true;
  }
}

Variant VarArrayOf(std::vector<Variant> elements) {
  return Variant::Array(std::move(elements));
}

QString FloatToStr(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  return WithoutGrouping().toString(value, 'g', QLocale::FloatingPointShortest);
}

// Negating in unsigned arithmetic keeps the lowest int64_t value from overflowing. For -12500 the
// magnitude 12500 splits into "1" and "2500", which is trimmed to "25" and joined with the
// locale's sign and decimal point.
QString CurrToStr(TCurrency value) {
  // Exact: the four decimals come from the integer, with trailing zeros dropped.
  const uint64_t magnitude = value.Scaled < 0 ? 0 - uint64_t(value.Scaled) : uint64_t(value.Scaled);
  QString text = QString::number(magnitude / 10000);
  // Padding to four digits keeps leading zeros: 10005 gives "0005", not "5".
  QString decimals = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
  while (decimals.endsWith(u'0')) decimals.chop(1);
  if (!decimals.isEmpty()) text += QLocale().decimalPoint() + decimals;
  return value.Scaled < 0 ? QLocale().negativeSign() + text : text;
}

QString DecimalToStr(QStringView digits) {
  QString text = digits.toString();
  text.replace(u'.', QLocale().decimalPoint());
  return text;
}

QString VarToStr(const Variant& value) {
  switch (value.VarType()) {
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varInt64:
      return WithoutGrouping().toString(qlonglong(value.AsInt64()));
    case varByte:
    case varWord:
    case varLongWord:
    case varUInt64:
      return WithoutGrouping().toString(qulonglong(value.AsUInt64()));
    case varSingle:
      return FloatToStr(value.AsDouble());
    case varDouble:
      // Kept digits take precedence, so "2.50" keeps its last zero, which the shortest form of the
      // double would drop.
      return value.DecimalDigits().isEmpty() ? FloatToStr(value.AsDouble())
                                             : DecimalToStr(value.DecimalDigits());
    case varCurrency:
      return CurrToStr(value.AsCurrency());
    case varDate:
      return DateTimeToStr(value.AsDateTime());
    case varBoolean:
      return value.AsBoolean() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case varUString:
    case varOleStr:
    case varString:
      return value.AsText();
    default:  // empty, null, array
      return QString();
  }
}
