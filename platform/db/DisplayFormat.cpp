/*
 * Turns a number into text in two stages joined by a plain digit string. FormatNumber picks a path
 * by the value's type, and each numeric path writes the magnitude with exactly the layout's most
 * decimals and no sign. Place then trims, pads, groups and puts in the locale's characters. The
 * sign travels apart from the digits, because only the rounded digits show whether it is still
 * wanted.
 */
#include "platform/db/DisplayFormat.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
struct Layout {
  int minDecimals = 0;
  int maxDecimals = 0;
  int minIntegerDigits = 0;
  bool grouping = false;
};

// The '0's and '#'s are counted, whatever their order: "#,##0.0#" gives grouping, at least one
// integer digit and one to two decimals.
Layout ReadLayout(const QString& format) {
  Layout layout;
  const qsizetype point = format.indexOf(u'.');
  const QStringView integerPart = point < 0 ? QStringView(format) : QStringView(format).left(point);
  layout.grouping = integerPart.contains(u',');
  layout.minIntegerDigits = int(integerPart.count(u'0'));
  if (point >= 0) {
    const QStringView decimals = QStringView(format).mid(point + 1);
    layout.minDecimals = int(decimals.count(u'0'));
    layout.maxDecimals = layout.minDecimals + int(decimals.count(u'#'));
  }
  return layout;
}

// `digits` is a magnitude such as "1234.5000": integer digits, then a point and the decimals.
QString Place(const Layout& layout, bool negative, const QString& digits) {
  const QLocale locale;
  const qsizetype point = digits.indexOf(u'.');
  QString integer = point < 0 ? digits : digits.left(point);
  QString decimals = point < 0 ? QString() : digits.mid(point + 1);
  while (decimals.size() > layout.minDecimals && decimals.endsWith(u'0')) decimals.chop(1);
  while (!integer.isEmpty() && integer.startsWith(u'0')) integer.remove(0, 1);
  // Padding comes before grouping so that the added zeros are grouped too: 5 under "0,000" becomes
  // "0005", then takes its separator after the first zero.
  if (integer.size() < layout.minIntegerDigits) {
    integer.prepend(QString(layout.minIntegerDigits - integer.size(), u'0'));
  }
  if (layout.grouping) {
    // Goes from the right so that an insertion does not shift the positions still to come: 1234567
    // gets separators at 4, then at 1. Stopping above 0 keeps one from leading "123".
    for (qsizetype at = integer.size() - 3; at > 0; at -= 3) {
      integer.insert(at, locale.groupSeparator());
    }
  }
  QString text = decimals.isEmpty() ? integer : integer + locale.decimalPoint() + decimals;
  // Judged on the rounded digits: -0.004 with two decimals arrives as "0.00" and loses its sign.
  const bool zero =
      std::none_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  return negative && !zero ? locale.negativeSign() + text : text;
}

QString IntegerDigits(uint64_t magnitude, int decimals) {
  QString digits = QString::number(magnitude);
  if (decimals > 0) digits += u'.' + QString(decimals, u'0');
  return digits;
}

// `magnitude` is a decimal such as "2.675", rounded here to `decimals` places, halves away from
// zero: "2.68".
QString RoundedDecimal(QStringView magnitude, int decimals) {
  const qsizetype point = magnitude.indexOf(u'.');
  const QStringView fraction = point < 0 ? QStringView() : magnitude.mid(point + 1);
  QString digits = (point < 0 ? magnitude : magnitude.left(point)).toString() +
                   fraction.left(decimals).toString().leftJustified(decimals, u'0');
  // The first dropped digit decides: "2.675" to two places holds 267 and drops a 5, giving 268. A
  // carry turns trailing nines to zeros; "9.996" runs out of digits and gains a leading 1,
  // "10.00".
  if (fraction.size() > decimals && fraction[decimals] >= u'5') {
    qsizetype at = digits.size() - 1;
    for (; at >= 0 && digits[at] == u'9'; --at) digits[at] = u'0';
    if (at < 0) {
      digits.prepend(u'1');
    } else {
      digits[at] = QChar(digits[at].unicode() + 1);
    }
  }
  if (decimals > 0) digits.insert(digits.size() - decimals, u'.');
  return digits;
}

QString CurrencyDigits(TCurrency value, int decimals) {
  constexpr int kScale = 4;
  // Subtracting from zero in unsigned arithmetic gives the right magnitude even for the lowest
  // int64, whose signed negation would overflow.
  uint64_t magnitude = value.Scaled < 0 ? 0 - uint64_t(value.Scaled) : uint64_t(value.Scaled);
  // Scaled counts ten-thousandths. For two decimals step is 100, so 2.6750, held as 26750, becomes
  // (26750 + 50) / 100 = 268, printed as 2 and 68.
  if (decimals < kScale) {
    uint64_t step = 1;
    for (int i = decimals; i < kScale; ++i) step *= 10;
    magnitude = (magnitude + step / 2) / step;
  }
  const int shown = std::min(decimals, kScale);
  uint64_t unit = 1;
  for (int i = 0; i < shown; ++i) unit *= 10;
  QString digits = QString::number(magnitude / unit);
  if (decimals > 0) {
    digits += u'.';
    if (shown > 0)
      digits += QStringLiteral("%1").arg(magnitude % unit, shown, 10, QLatin1Char('0'));
    digits += QString(decimals - shown, u'0');
  }
  return digits;
}
}  // namespace

QString FormatNumber(const QString& format, const Variant& value) {
  if (format.isEmpty()) return VarToStr(value);
  const Layout layout = ReadLayout(format);
  switch (value.VarType()) {
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varInt64: {
      const int64_t number = value.AsInt64();
      const uint64_t magnitude = number < 0 ? 0 - uint64_t(number) : uint64_t(number);
      return Place(layout, number < 0, IntegerDigits(magnitude, layout.maxDecimals));
    }
    case varByte:
    case varWord:
    case varLongWord:
    case varUInt64:
      return Place(layout, false, IntegerDigits(value.AsUInt64(), layout.maxDecimals));
    case varCurrency: {
      const TCurrency currency = value.AsCurrency();
      return Place(layout, currency.Scaled < 0, CurrencyDigits(currency, layout.maxDecimals));
    }
    case varSingle:
    case varDouble: {
      const double number = value.AsDouble();
      if (!std::isfinite(number)) return FloatToStr(number);
      // A Decimal keeps its digits as text, so 2.675 rounds to 2.68 here; as a plain double it
      // lies just below that half and would print 2.67.
      if (const QString decimal = value.DecimalDigits(); !decimal.isEmpty()) {
        const bool negative = decimal.startsWith(u'-');
        return Place(
            layout, negative,
            RoundedDecimal(QStringView(decimal).mid(negative ? 1 : 0), layout.maxDecimals));
      }
      return Place(layout, std::signbit(number),
                   QString::number(std::fabs(number), 'f', layout.maxDecimals));
    }
    default:
      return VarToStr(value);
  }
}
