#pragma once

#include "platform/db/DateTime.h"

#include <QByteArray>
#include <QString>
#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

// Fixed point with four decimals: 1,5 is 15000.
struct TCurrency {
  int64_t Scaled = 0;
  double ToDouble() const { return double(Scaled) / 10000.0; }
};

// The kinds a Variant holds.
enum TVarType : uint8_t {
  varEmpty,  // no value assigned
  varNull,   // the database NULL
  varShortInt,
  varSmallint,
  varInteger,
  varInt64,
  varByte,
  varWord,
  varLongWord,
  varUInt64,
  varSingle,
  varDouble,
  varCurrency,
  varDate,
  varBoolean,
  varUString,  // Unicode text: every text the program creates
  varOleStr,   // legacy wide text
  varString,   // legacy one-byte text
  varArray,    // elements 0 .. high bound
};

// The tagged value that database values travel in. Copies are cheap: texts and arrays are shared.
class Variant {
 public:
  Variant() = default;
  static Variant Null();
  template <std::signed_integral T>
  Variant(T value) : fType(SignedKind(sizeof(T))), fInt(value) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) Variant(T value)
      : fType(UnsignedKind(sizeof(T))), fUInt(value) {}
  Variant(bool value) : fType(varBoolean), fBool(value) {}
  // Holds the shortest decimal that reads back as the same single: 1.1f is 1.1, not 1.10000002.
  Variant(float value);
  Variant(double value) : fType(varDouble), fDouble(value) {}
  Variant(TCurrency value) : fType(varCurrency), fInt(value.Scaled) {}
  Variant(TDateTime value) : fType(varDate), fDouble(value.Value) {}
  Variant(const QString& value) : fType(varUString), fText(value) {}
  Variant(const char* utf8) : Variant(QString::fromUtf8(utf8)) {}
  static Variant OleStr(const QString& value);
  // Each byte is one character.
  static Variant AnsiString(const QByteArray& bytes);
  static Variant Array(std::vector<Variant> elements);
  // A double that keeps the exact decimal it was read from ("2.675"), so that display and
  // formatting show and round every digit of it, not of the nearest double.
  static Variant Decimal(double value, const QString& digits);

  TVarType VarType() const { return fType; }
  bool IsEmpty() const { return fType == varEmpty; }
  bool IsNull() const { return fType == varNull; }
  bool IsArray() const { return fType == varArray; }
  // -1 when the value is not an array.
  int ArrayHighBound() const;
  // Raises EListError outside 0 .. ArrayHighBound().
  const Variant& operator[](int index) const;

  // Each raises EConvertError for a kind it does not read.
  // Integer kinds (a 64-bit unsigned one up to the signed maximum).
  int64_t AsInt64() const;
  // Integer kinds from 0 up.
  uint64_t AsUInt64() const;
  // Integer, floating, currency and date-time kinds.
  double AsDouble() const;
  TCurrency AsCurrency() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  // The three text kinds.
  QString AsText() const;
  // The exact decimal of a Decimal ("2.675"); empty for every other value.
  QString DecimalDigits() const { return fType == varDouble ? fText : QString(); }

  // Same kind and same value.
  bool operator==(const Variant& other) const;

 private:
  static TVarType SignedKind(size_t size);
  static TVarType UnsignedKind(size_t size);
  [[noreturn]] void CannotConvert(const char* target) const;

  TVarType fType = varEmpty;
  union {
    int64_t fInt = 0;  // signed integers, currency
    uint64_t fUInt;    // unsigned integers
    double fDouble;    // single, double, date-time
    bool fBool;
  };
  QString fText;  // the text kinds; a Decimal's digits
  std::shared_ptr<const std::vector<Variant>> fArray;
};

Variant VarArrayOf(std::vector<Variant> elements);

// Number texts in the default locale, without grouping: the shortest text that reads back as the
// same number. Not-a-number and the infinities give the server's words "NaN", "Infinity" and
// "-Infinity".
QString FloatToStr(double value);
QString CurrToStr(TCurrency value);

// A decimal's own digits ("1234.50") with the default locale's decimal point.
QString DecimalToStr(QStringView digits);

// The value as text in the default locale: numbers as above (a Decimal with every digit it
// keeps), date-times as DateTimeToStr,
// booleans as "Verdadeiro" and "Falso", texts as they are; empty, null and arrays as "".
QString VarToStr(const Variant& value);
