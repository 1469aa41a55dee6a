#include "platform/db/DateTime.h"

#include <QLocale>
#include <cmath>

namespace {
constexpr int64_t kMSecsPerDay = 86'400'000;
// Julian day of 30/12/1899, day 0.
constexpr int64_t kJulianDayOfZero = 2'415'019;
// Far beyond any date a database returns; keeps the conversion to whole days defined.
constexpr double kDaysLimit = 1e11;

struct Decoded {
  int64_t days;
  int64_t msecs;
};

bool Decodable(double value) {
  return std::isfinite(value) && std::fabs(value) < kDaysLimit;
}

Decoded Decode(double value) {
  auto days = static_cast<int64_t>(std::trunc(value));
  const auto msecs = std::llround(std::fabs(value - double(days)) * double(kMSecsPerDay));
  if (msecs == kMSecsPerDay) return {days + 1, 0};
  return {days, msecs};
}

QString LongTimeFormat() {
  // The long format names the time zone ("HH:mm:ss t"); a value here has none.
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove(u't');
  return format.trimmed();
}

QString NotADate(double value) {
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("infinity") : QStringLiteral("-infinity");
  return QString();
}
}  // namespace

TDateTime TDateTime::Encode(const QDate& date, int64_t msecsOfDay) {
  // Whole days (a time that rounded up to 24:00) go into the date first: before 30/12/1899 the
  // fraction counts away from the date, so 1.0 left there would move it a day back.
  const double days = double(date.toJulianDay() - kJulianDayOfZero + msecsOfDay / kMSecsPerDay);
  const double fraction = double(msecsOfDay % kMSecsPerDay) / double(kMSecsPerDay);
  return {days < 0 ? days - fraction : days + fraction};
}

QDate TDateTime::Date() const {
  if (!Decodable(Value)) return QDate();
  return QDate::fromJulianDay(Decode(Value).days + kJulianDayOfZero);
}

QTime TDateTime::Time() const {
  if (!Decodable(Value)) return QTime();
  return QTime::fromMSecsSinceStartOfDay(int(Decode(Value).msecs));
}

QString DateToStr(TDateTime value) {
  if (!Decodable(value.Value)) return NotADate(value.Value);
  const QLocale locale;
  return locale.toString(value.Date(), locale.dateFormat(QLocale::ShortFormat));
}

QString TimeToStr(TDateTime value) {
  if (!Decodable(value.Value)) return NotADate(value.Value);
  return QLocale().toString(value.Time(), LongTimeFormat());
}

QString DateTimeToStr(TDateTime value) {
  if (!Decodable(value.Value) || value.IsMidnight()) return DateToStr(value);
  return DateToStr(value) + u' ' + TimeToStr(value);
}
