/*
 * Turns the server's cell texts into values, and parameter values into typed texts for the server.
 * The date and time readers move one Scanner from left to right over date, time of day, offset and
 * era, then demand that nothing is left over; the integer and float readers demand the same of
 * std::from_chars. Money is first reduced to a plain decimal by MoneyDecimal, then scaled to four
 * decimals. ParamText goes the other way and picks a type OID along with the text. No state is
 * kept between calls, and a text that does not convert raises EConvertError.
 */
#include "platform/db/PgText.h"

#include "platform/Exception.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace pgtext {
namespace {
// Type OIDs of the parameters.
constexpr uint32_t kBool = 16, kInt8 = 20, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kDate = 1082,
                   kTimestamp = 1114, kNumeric = 1700;
// A time of day is a fraction of this: 06:00:00 is 21,600,000 ms, so 0.25.
constexpr int64_t kMSecsPerDay = 86'400'000;

// Never returns, so callers may dereference an optional right after the check that leads here.
// Both arguments go into one arg call, which keeps a "%2" inside the quoted text from being
// replaced.
[[noreturn]] void Malformed(std::string_view text, const char* what) {
  throw EConvertError(
      QStringLiteral("'%1' não é %2")
          .arg(QString::fromUtf8(text.data(), qsizetype(text.size())), QString::fromUtf8(what)));
}

[[noreturn]] void OutOfRange(std::string_view text) {
  throw EConvertError(QStringLiteral("'%1' está fora do intervalo de valores monetários")
                          .arg(QString::fromUtf8(text.data(), qsizetype(text.size()))));
}

// A plain comparison also holds for negative char values, such as the bytes of a UTF-8 currency
// sign, for which std::isdigit is undefined.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads the text from left to right.
class Scanner {
 public:
  // Only a view is kept, so the text must outlive the scanner.
  explicit Scanner(std::string_view text) : fText(text) {}
  bool AtEnd() const { return fAt == fText.size(); }
  // A mismatch consumes nothing, so the caller can try another form at the same place.
  bool Accept(char c) {
    if (AtEnd() || fText[fAt] != c) return false;
    ++fAt;
    return true;
  }
  bool Accept(std::string_view word) {
    if (fText.substr(fAt, word.size()) != word) return false;
    fAt += word.size();
    return true;
  }
  // std::from_chars takes a leading minus but no plus or blank. In "2026-12-13" the caller must
  // therefore accept each '-' itself, or the month would read as -12. On failure the position
  // stays.
  std::optional<int64_t> Number() {
    int64_t value = 0;
    const auto [end, error] =
        std::from_chars(fText.data() + fAt, fText.data() + fText.size(), value);
    if (error != std::errc()) return std::nullopt;
    fAt = size_t(end - fText.data());
    return value;
  }
  // The digits of a fraction, as microseconds.
  int64_t Microseconds() {
    int64_t micros = 0;
    int digits = 0;
    // Digits past the sixth are consumed but dropped, and a short fraction is padded: ".5" gives
    // 500000, ".1234567" gives 123456.
    for (; !AtEnd() && IsDigit(fText[fAt]); ++fAt, ++digits) {
      if (digits < 6) micros = micros * 10 + (fText[fAt] - '0');
    }
    for (; digits < 6; ++digits) micros *= 10;
    return micros;
  }

 private:
  std::string_view fText;
  size_t fAt = 0;
};

// An impossible day such as 2026-02-30 comes back as an invalid QDate, not as nullopt; the callers
// test for both.
std::optional<QDate> ScanDate(Scanner& in) {
  const auto year = in.Number();
  if (!year || !in.Accept('-')) return std::nullopt;
  const auto month = in.Number();
  if (!month || !in.Accept('-')) return std::nullopt;
  const auto day = in.Number();
  if (!day) return std::nullopt;
  return QDate(int(*year), int(*month), int(*day));
}

// Hours may reach 24 (24:00:00 is a valid time).
std::optional<int64_t> ScanMSecs(Scanner& in) {
  const auto hours = in.Number();
  if (!hours || !in.Accept(':')) return std::nullopt;
  const auto minutes = in.Number();
  if (!minutes || !in.Accept(':')) return std::nullopt;
  const auto seconds = in.Number();
  if (!seconds) return std::nullopt;
  const int64_t micros = in.Accept('.') ? in.Microseconds() : 0;
  // Microseconds round to the nearest millisecond: 0.1235 s is 123500, which gives 124. So
  // 23:59:59.9996 becomes 86,400,000, a whole day.
  return ((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + (micros + 500) / 1000;
}

// "+03", "-03:30", "+05:53:28".
void SkipOffset(Scanner& in) {
  // Without a sign nothing is consumed, as the offset is optional. What the loop cannot read stays
  // in the scanner and fails the caller's AtEnd check.
  if (!in.Accept('+') && !in.Accept('-')) return;
  in.Number();
  while (in.Accept(':')) in.Number();
}

// " BC" turns year y into the astronomical year 1 - y, which QDate writes as -y.
QDate InEra(const QDate& date, Scanner& in) {
  if (!in.Accept(" BC")) return date;
  return QDate(-date.year(), date.month(), date.day());
}

// Tried before any scanning, since these words have no digits for ScanDate to read.
std::optional<double> Infinity(std::string_view text) {
  if (text == "infinity") return HUGE_VAL;
  if (text == "-infinity") return -HUGE_VAL;
  return std::nullopt;
}

// std::to_chars without a precision writes the shortest text that reads back as the same double,
// so 0.1 stays "0.1"; 32 characters hold the longest one.
QByteArray Number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return QByteArray(text.data(), end - text.data());
}

// The year is written without its sign, in at least four digits, with the era at the end: year -44
// gives "0044-03-15 BC".
QByteArray DateText(const QDate& date) {
  const bool bc = date.year() < 0;
  return QStringLiteral("%1-%2-%3%4")
      .arg(std::abs(date.year()), 4, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(bc ? QStringLiteral(" BC") : QString())
      .toLatin1();
}

TParamText DateTimeParam(TDateTime value) {
  if (!std::isfinite(value.Value)) {
    return {kTimestamp,
            std::isnan(value.Value) ? "NaN" : (value.Value > 0 ? "infinity" : "-infinity")};
  }
  const QDate date = value.Date();
  if (value.IsMidnight()) return {kDate, DateText(date)};
  QByteArray text = DateText(date);
  // The era belongs after the time, so its three characters are cut from the date and put back at
  // the end: "0044-03-15 14:05:00.000 BC".
  const QByteArray era = date.year() < 0 ? text.right(3) : QByteArray();
  text.chop(era.size());
  return {kTimestamp, text + ' ' + value.Time().toString(u"HH:mm:ss.zzz").toLatin1() + era};
}
}  // namespace

int64_t ReadInteger(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses a number with anything after it, such as "12a"; a number beyond 64 bits
  // fails by the error code.
  if (error != std::errc() || end != text.data() + text.size())
    Malformed(text, "um inteiro válido");
  return value;
}

double ReadFloat(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
    // A numeric beyond the double range: infinite when its integer part is not zero.
    const std::string_view magnitude = text.substr(text.starts_with('-') ? 1 : 0);
    // "0.000…1" and "1e-400" are too small and become zero, while a 1 followed by 400 digits
    // becomes infinite. The sign is kept in both cases.
    const bool tiny = magnitude.starts_with('0') || magnitude.find("e-") != std::string_view::npos;
    return std::copysign(tiny ? 0.0 : HUGE_VAL, text.starts_with('-') ? -1.0 : 1.0);
  }
  if (error != std::errc() || end != text.data() + text.size()) Malformed(text, "um número válido");
  return value;
}

int MoneyDecimals(std::string_view textOfOne) {
  // The digits after the decimal separator that follows the 1; no grouping separator in a 1.
  const size_t one = textOfOne.find('1');
  if (one == std::string_view::npos) Malformed(textOfOne, "um valor monetário válido");
  const std::string_view after = textOfOne.substr(one + 1);
  const size_t first = after.find_first_of("0123456789");
  if (first == std::string_view::npos) return 0;
  // In "1.000 KD" the text after the 1 is ".000 KD": the digits run from 1 to 4, so 3. When they
  // reach the end of the text, the search finds nothing and min puts the size in its place.
  return int(std::min(after.find_first_not_of("0123456789", first), after.size()) - first);
}

// Separators are dropped without telling grouping from decimal, so the point is placed by
// `decimals` alone: "$1,234.56" becomes "123456", then "1234.56". A count from another lc_monetary
// would shift the amount.
std::string MoneyDecimal(std::string_view text, int decimals) {
  std::string decimal;
  for (char c : text) {
    if (IsDigit(c)) decimal += c;
  }
  if (decimal.empty()) Malformed(text, "um valor monetário válido");
  if (decimals > 0) {
    // Zeros in front leave at least one digit before the point: "$.05" has the digits "05", padded
    // to "005", giving "0.05".
    if (decimal.size() <= size_t(decimals))
      decimal.insert(0, size_t(decimals) + 1 - decimal.size(), '0');
    decimal.insert(decimal.size() - size_t(decimals), 1, '.');
  }
  // The sign goes in last because the padding above counts the characters as digits.
  if (text.find_first_of("-(") != std::string_view::npos) decimal.insert(0, 1, '-');
  return decimal;
}

TCurrency ReadMoney(std::string_view text, int decimals) {
  std::string decimal = MoneyDecimal(text, decimals);
  const size_t point = decimal.find('.');
  if (point != std::string::npos) decimal.erase(point, 1);
  int64_t scaled = 0;
  const auto [end, error] =
      std::from_chars(decimal.data(), decimal.data() + decimal.size(), scaled);
  // MoneyDecimal guarantees a digit and at most a leading minus, so the only error left is a
  // number too large for 64 bits.
  if (error != std::errc()) OutOfRange(text);
  for (int i = decimals; i < 4; ++i) {
    // With two decimals this runs twice: 123456 becomes 12345600. An amount of
    // 922,337,203,685,477.58 still fits, and .59 overflows.
    if (__builtin_mul_overflow(scaled, 10, &scaled)) OutOfRange(text);
  }
  return {scaled};
}

bool ReadBoolean(std::string_view text) {
  if (text == "t") return true;
  if (text == "f") return false;
  Malformed(text, "um booleano válido");
}

TDateTime ReadDate(std::string_view text) {
  if (const auto infinite = Infinity(text)) return {*infinite};
  Scanner in(text);
  const auto date = ScanDate(in);
  if (!date) Malformed(text, "uma data válida");
  const QDate inEra = InEra(*date, in);
  if (!inEra.isValid() || !in.AtEnd()) Malformed(text, "uma data válida");
  return TDateTime::Encode(inEra);
}

TDateTime ReadTime(std::string_view text) {
  Scanner in(text);
  const auto msecs = ScanMSecs(in);
  if (!msecs) Malformed(text, "uma hora válida");
  SkipOffset(in);
  if (!in.AtEnd()) Malformed(text, "uma hora válida");
  return {double(*msecs) / double(kMSecsPerDay)};
}

TDateTime ReadTimestamp(std::string_view text) {
  if (const auto infinite = Infinity(text)) return {*infinite};
  Scanner in(text);
  const auto date = ScanDate(in);
  if (!date || !in.Accept(' ')) Malformed(text, "uma data e hora válida");
  const auto msecs = ScanMSecs(in);
  if (!msecs) Malformed(text, "uma data e hora válida");
  // The offset stands before the era, as in "0044-03-15 14:05:00+00 BC", so it must be skipped
  // before InEra looks for " BC".
  SkipOffset(in);
  const QDate inEra = InEra(*date, in);
  if (!inEra.isValid() || !in.AtEnd()) Malformed(text, "uma data e hora válida");
  return TDateTime::Encode(inEra, *msecs);
}

QByteArray ReadBytea(const char* text) {
  size_t length = 0;
  // The buffer belongs to libpq's allocator: it is copied with its length, which keeps zero bytes
  // inside the data, and released with PQfreemem.
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
  if (!bytes) Malformed(text, "um bytea válido");
  QByteArray result(reinterpret_cast<const char*>(bytes), qsizetype(length));
  PQfreemem(bytes);
  return result;
}

TParamText ParamText(const Variant& value) {
  switch (value.VarType()) {
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
      return {kInt4, QByteArray::number(qlonglong(value.AsInt64()))};
    case varInt64:
    case varLongWord:
      // An unsigned 32-bit value can reach 4,294,967,295, beyond int4, hence int8.
      return {kInt8, QByteArray::number(qlonglong(value.AsInt64()))};
    case varUInt64:
      return {kNumeric, QByteArray::number(qulonglong(value.AsUInt64()))};
    case varSingle:
      return {kFloat4, Number(value.AsDouble())};
    case varDouble:
      // A decimal read from the server goes back as its own digits, not the nearest double's.
      if (const QString digits = value.DecimalDigits(); !digits.isEmpty()) {
        return {kNumeric, digits.toLatin1()};
      }
      return {kFloat8, Number(value.AsDouble())};
    case varCurrency: {
      const int64_t scaled = value.AsCurrency().Scaled;
      // Negating in unsigned arithmetic is defined even for the lowest int64. The sign is written
      // apart, or -0.5 would lose it with its integer part of 0: -5000 gives "-0.5000".
      const uint64_t magnitude = scaled < 0 ? 0 - uint64_t(scaled) : uint64_t(scaled);
      return {kNumeric,
              (scaled < 0 ? "-" : "") + QByteArray::number(qulonglong(magnitude / 10000)) + '.' +
                  QByteArray::number(qulonglong(magnitude % 10000)).rightJustified(4, '0')};
    }
    case varDate:
      return DateTimeParam(value.AsDateTime());
    case varBoolean:
      return {kBool, value.AsBoolean() ? "true" : "false"};
    case varUString:
    case varOleStr:
    case varString: {
      // The client library sends a parameter up to its first NUL: the rest would be lost unseen.
      const QString text = value.AsText();
      if (text.contains(QChar(0))) {
        throw EConvertError(QStringLiteral(
            "O texto contém o caractere nulo (#0), que o banco de dados não aceita"));
      }
      return {0, text.toUtf8()};
    }
    default:  // null; empty and arrays are refused before
      return {0, QByteArray(), true};
  }
}
}  // namespace pgtext
