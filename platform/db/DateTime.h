#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>

// A point in time as days since 30/12/1899 00:00, the fraction being the time of day. The time
// counts forward from the date also for negative days: -1.25 is 29/12/1899 06:00.
struct TDateTime {
  double Value = 0;

  static TDateTime Encode(const QDate& date, int64_t msecsOfDay = 0);
  // Invalid for a value that is not finite or lies beyond any calendar date.
  QDate Date() const;
  // To the millisecond; a time that rounds up to midnight moves Date() to the next day.
  QTime Time() const;
  bool IsMidnight() const { return Time() == QTime(0, 0); }
};

// Texts in the default locale: its short date and its long time without the time zone. A value
// that is not a calendar date gives the server's words "infinity", "-infinity", or "".
QString DateToStr(TDateTime value);
QString TimeToStr(TDateTime value);
// The date, then a blank and the time unless the value falls exactly on midnight.
QString DateTimeToStr(TDateTime value);
