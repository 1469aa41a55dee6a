/*
 * Fixes the behaviour of the date, variant and number formatting types by exact values. Dates are
 * checked first as day counts and then as text; variants by the kind their constructor picks, by
 * which reads raise an error, by equality and by their text. The last table lays numbers out with
 * a format, using Brazilian separators. The parameterised tables compare whole strings, so a
 * change in rounding, sign or separator shows up as a failure.
 */
#include "platform/Exception.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/Variant.h"
#include "tests/support/ImprimirVariant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

// Encode takes the time as milliseconds since midnight: 14:05 gives ((14 * 60 + 5) * 60 + 0) *
// 1000 = 50,700,000.
TDateTime Em(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  return TDateTime::Encode(QDate(ano, mes, dia), ((hora * 60 + minuto) * 60 + segundo) * 1000);
}

TEST(TDateTime, CountsDaysFrom30December1899AndTheTimeForwardFromTheDate) {
  EXPECT_EQ(Em(1899, 12, 30).Value, 0);
  EXPECT_EQ(Em(1500, 1, 1).Value, -146095);
  // Before day zero the fraction still runs forward: -1.25 is day -1 plus a quarter of a day,
  // 29/12 at 06:00. Plain arithmetic on the number would give 28/12 at 18:00.
  EXPECT_EQ(Em(1899, 12, 29, 6).Value, -1.25);
  const TDateTime antes{-1.25};
  EXPECT_EQ(antes.Date(), QDate(1899, 12, 29));
  EXPECT_EQ(antes.Time(), QTime(6, 0));
}

TEST(TDateTime, ATimeThatRoundsToMidnightBelongsToTheNextDay) {
  // The missing 0.0000000001 of a day is under 9 microseconds, so to the millisecond the time is
  // 24:00. Date and Time must both carry it over, or together they would name the midnight a day
  // too early.
  const TDateTime quaseMeiaNoite{1.9999999999};  // 31/12/1899 23:59:59.99999
  EXPECT_EQ(quaseMeiaNoite.Date(), QDate(1900, 1, 1));
  EXPECT_EQ(quaseMeiaNoite.Time(), QTime(0, 0));
}

struct TextoDeData {
  TDateTime valor;
  const char* texto;
};

void PrintTo(const TextoDeData& t, std::ostream* os) {
  *os << t.texto;
}

class DateTimeToStrTest : public ::testing::TestWithParam<TextoDeData> {};

TEST_P(DateTimeToStrTest, ShortDateThenLongTimeUnlessMidnight) {
  EXPECT_EQ(DateTimeToStr(GetParam().valor), QString::fromUtf8(GetParam().texto));
}

// Midnight drops the time part, and a year may have more than four digits. Infinities have a text
// of their own, while NaN and a number far beyond any date give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Valores, DateTimeToStrTest,
    ::testing::Values(TextoDeData{Em(2026, 12, 13), "13/12/2026"},
                      TextoDeData{Em(2026, 12, 13, 14, 5), "13/12/2026 14:05:00"},
                      TextoDeData{{-1.25}, "29/12/1899 06:00:00"},
                      TextoDeData{Em(12000, 1, 1), "01/01/12000"}, TextoDeData{{kInf}, "infinity"},
                      TextoDeData{{-kInf}, "-infinity"}, TextoDeData{{kNaN}, ""},
                      TextoDeData{{1e300}, ""}));

TEST(Variant, ConstructorsPickTheKindOfTheValue) {
  EXPECT_EQ(Variant().VarType(), varEmpty);
  EXPECT_EQ(Variant::Null().VarType(), varNull);
  EXPECT_EQ(Variant(int8_t(1)).VarType(), varShortInt);
  EXPECT_EQ(Variant(int16_t(1)).VarType(), varSmallint);
  EXPECT_EQ(Variant(1).VarType(), varInteger);
  EXPECT_EQ(Variant(1LL).VarType(), varInt64);
  EXPECT_EQ(Variant(uint8_t(1)).VarType(), varByte);
  EXPECT_EQ(Variant(uint16_t(1)).VarType(), varWord);
  EXPECT_EQ(Variant(1U).VarType(), varLongWord);
  EXPECT_EQ(Variant(1ULL).VarType(), varUInt64);
  EXPECT_EQ(Variant(1.0f).VarType(), varSingle);
  EXPECT_EQ(Variant(1.0).VarType(), varDouble);
  EXPECT_EQ(Variant(TCurrency{1}).VarType(), varCurrency);
  EXPECT_EQ(Variant(TDateTime{1}).VarType(), varDate);
  EXPECT_EQ(Variant(false).VarType(), varBoolean);
  // A string literal decays to a pointer, which C++ converts to bool more readily than to a class,
  // so this guards against text ending up as varBoolean.
  EXPECT_EQ(Variant("texto").VarType(), varUString);
  EXPECT_EQ(Variant::OleStr("texto").VarType(), varOleStr);
  EXPECT_EQ(Variant::AnsiString("texto").VarType(), varString);
  EXPECT_EQ(VarArrayOf({1, "a"}).VarType(), varArray);
}

TEST(Variant, ASingleReadsAsItsShortestDecimal) {
  // Widening 1.1f directly would give about 1.10000002; the read must yield the double nearest to
  // the decimal 1.1 instead.
  EXPECT_EQ(Variant(1.1f).AsDouble(), 1.1);
}

TEST(Variant, ReadingAnotherKindRaisesEConvertError) {
  EXPECT_THROW(Variant("12").AsInt64(), EConvertError);
  EXPECT_THROW(Variant::Null().AsDouble(), EConvertError);
  // Signed and unsigned integers are read across only where the value fits: the largest uint64_t
  // is beyond int64_t, and -1 below has no unsigned value.
  EXPECT_THROW(Variant(std::numeric_limits<uint64_t>::max()).AsInt64(), EConvertError);
  EXPECT_THROW(Variant(-1).AsUInt64(), EConvertError);
  EXPECT_THROW(Variant(1).AsText(), EConvertError);
  EXPECT_THROW(Variant(1).AsDateTime(), EConvertError);
}

TEST(Variant, ArraysHaveBoundsFromZero) {
  const Variant array = VarArrayOf({1, "a"});
  EXPECT_EQ(array.ArrayHighBound(), 1);
  EXPECT_EQ(array[1], Variant("a"));
  EXPECT_THROW(array[2], EListError);
  // The bound is the last index, not the count; -1 for a value that is no array makes a loop from
  // 0 up to it run zero times.
  EXPECT_EQ(Variant(1).ArrayHighBound(), -1);
  EXPECT_EQ(array, VarArrayOf({1, "a"}));
  EXPECT_NE(array, VarArrayOf({1, "b"}));
}

TEST(Variant, EqualityNeedsTheSameKind) {
  EXPECT_NE(Variant(0), Variant(int64_t(0)));
  EXPECT_NE(Variant(""), Variant::OleStr(""));
  // Unlike NULL in SQL, a null variant equals another; it still differs from an empty one.
  EXPECT_EQ(Variant::Null(), Variant::Null());
  EXPECT_NE(Variant::Null(), Variant());
}

struct TextoDeValor {
  Variant valor;
  const char* texto;
};

void PrintTo(const TextoDeValor& t, std::ostream* os) {
  *os << '"' << t.texto << '"';
}

class VarToStrTest : public ::testing::TestWithParam<TextoDeValor> {};

TEST_P(VarToStrTest, BrazilianTextWithoutGrouping) {
  EXPECT_EQ(VarToStr(GetParam().valor), QString::fromUtf8(GetParam().texto));
}

INSTANTIATE_TEST_SUITE_P(
    Valores, VarToStrTest,
    ::testing::Values(TextoDeValor{-1234, "-1234"}, TextoDeValor{kInt64Max, "9223372036854775807"},
                      TextoDeValor{std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
                      TextoDeValor{1234.5, "1234,5"},
                      TextoDeValor{0.1 + 0.2, "0,30000000000000004"}, TextoDeValor{1e40, "1E+40"},
                      TextoDeValor{kNaN, "NaN"}, TextoDeValor{-kInf, "-Infinity"},
                      TextoDeValor{TCurrency{-125000}, "-12,5"},
                      TextoDeValor{TCurrency{1}, "0,0001"}, TextoDeValor{true, "Verdadeiro"},
                      TextoDeValor{false, "Falso"}, TextoDeValor{Variant::AnsiString("\xe9"), "é"},
                      TextoDeValor{Variant::Null(), ""}, TextoDeValor{VarArrayOf({1}), ""}));

struct NumeroFormatado {
  // A 0 stands for a digit that is always written, a # for one left out when not needed: 42 in
  // 0000 gives 0042, and 2.0 in #0.## gives 2.
  const char* formato;
  Variant valor;
  const char* texto;
};

void PrintTo(const NumeroFormatado& n, std::ostream* os) {
  *os << n.formato << " gives " << n.texto;
}

class FormatNumberTest : public ::testing::TestWithParam<NumeroFormatado> {};

TEST_P(FormatNumberTest, LaysOutTheNumberInTheLocale) {
  EXPECT_EQ(FormatNumber(GetParam().formato, GetParam().valor),
            QString::fromUtf8(GetParam().texto));
}

// Currency rounds from its ten-thousandths: -5 is -0.0005 and becomes 0,00 without a sign, while
// -50 is -0.005, a half, and becomes -0,01. An empty format gives the ungrouped text, and a value
// that is text comes back unchanged whatever the format.
INSTANTIATE_TEST_SUITE_P(
    Formatos, FormatNumberTest,
    ::testing::Values(
        NumeroFormatado{"#,##0.00", 1234.5, "1.234,50"}, NumeroFormatado{"#,##0.00", 0.0, "0,00"},
        NumeroFormatado{"#,##0.00", -1234567.891, "-1.234.567,89"},
        // Halves round away from zero; a result of zero has no sign.
        NumeroFormatado{"#,##0.00", 0.125, "0,13"}, NumeroFormatado{"#,##0.00", -0.125, "-0,13"},
        NumeroFormatado{"#,##0.00", -0.001, "0,00"}, NumeroFormatado{"#0", 2.5, "3"},
        NumeroFormatado{"#0", 0.4, "0"}, NumeroFormatado{"#0.##", 1.5, "1,5"},
        NumeroFormatado{"#0.##", 2.0, "2"}, NumeroFormatado{"0000", 42, "0042"},
        // Integers and currency are exact beyond the digits of a double.
        NumeroFormatado{"#0", kInt64Max, "9223372036854775807"},
        NumeroFormatado{"#,##0.00", 1234, "1.234,00"},
        NumeroFormatado{"#,##0.00", TCurrency{std::numeric_limits<int64_t>::max()},
                        "922.337.203.685.477,58"},
        NumeroFormatado{"#,##0.00", TCurrency{-5}, "0,00"},
        NumeroFormatado{"#,##0.00", TCurrency{-50}, "-0,01"},
        NumeroFormatado{"#,##0.00", 1e20, "100.000.000.000.000.000.000,00"},
        NumeroFormatado{"#,##0.00", kNaN, "NaN"}, NumeroFormatado{"#,##0.00", kInf, "Infinity"},
        NumeroFormatado{"", 1234.5, "1234,5"}, NumeroFormatado{"#,##0.00", "abc", "abc"}));
}  // namespace
