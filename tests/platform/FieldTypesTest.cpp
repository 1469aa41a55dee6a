/*
 * Checks what a query field returns for a wide range of PostgreSQL types: field type, size, value,
 * plain text and formatted text. Each check selects a single expression and reads the first field,
 * so the data comes from the server and not from a mock. Tables of cases feed shared test bodies,
 * and separate tests cover values that do not fit their client type. The session runs in UTC,
 * which gives the time zone cases one fixed answer.
 */
#include "platform/Exception.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/Query.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/ImprimirVariant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// msecs counts from midnight. For 14:05:00 it is (14 * 3600 + 5 * 60) * 1000 = 50'700'000.
TDateTime Em(int ano, int mes, int dia, int64_t msecs = 0) {
  return TDateTime::Encode(QDate(ano, mes, dia), msecs);
}

class TiposTest : public BancoTest {
 protected:
  static void SetUpTestSuite() {
    // This static function hides the base's instead of overriding it, so the base's setup would be
    // skipped without this call.
    BancoTest::SetUpTestSuite();
    // Fixes how timestamptz is read: 14:05:00+03 becomes 11:05:00, which is 39'900'000 ms after
    // midnight.
    Conexao().Executar("set timezone = 'UTC'");
  }
  // Opens "select <expression> as valor" and returns its field.
  TField& Abrir(const QString& expressao) {
    fQuery.SetConnection(&Conexao().Conexao());
    // The expression is pasted into the statement as it stands, so cases bring their own quotes
    // and casts.
    fQuery.SetSQL(QStringLiteral("select %1 as valor").arg(expressao));
    fQuery.Open();
    // The field belongs to fQuery. Tests that open a second expression take the new reference and
    // leave the old one alone.
    return *fQuery.Fields(0);
  }
  TFDQuery fQuery;
};

struct Coluna {
  const char* expressao;
  TFieldType tipo;
  // The declared length of a text, 63 for name, or the decimals of a numeric: numeric(10,2) gives
  // 2. It is 0 where the type declares neither.
  int tamanho;
  std::optional<Variant> valor;  // none for NaN, which equals nothing
  // The expected AsString in UTF-8, with a comma as the decimal separator.
  const char* texto;
};

void PrintTo(const Coluna& c, std::ostream* os) {
  *os << c.expressao;
}

class TipoTest : public TiposTest, public ::testing::WithParamInterface<Coluna> {};

TEST_P(TipoTest, ReadsValueAndTextOfEveryMappedType) {
  const Coluna& c = GetParam();
  const TField& campo = Abrir(QString::fromUtf8(c.expressao));
  EXPECT_EQ(campo.DataType(), c.tipo);
  EXPECT_EQ(campo.Size(), c.tamanho);
  if (c.valor) {
    EXPECT_EQ(campo.Value(), *c.valor);
  }
  EXPECT_EQ(campo.AsString(), QString::fromUtf8(c.texto));
}

// The smallest int4 is written as a subtraction because 2147483648 does not fit an int. An oid is
// unsigned with 32 bits, so it needs the 64-bit type. A float4 of 1.1 must read as the double 1.1,
// not as the longer number that widening gives. TCurrency counts ten-thousandths: 12.34 is 123400.
// A numeric keeps its declared decimals in the text, 1234,50, where a float8 shows 1234,5.
INSTANTIATE_TEST_SUITE_P(
    Numeros, TipoTest,
    ::testing::Values(
        Coluna{"(-32768)::int2", ftSmallint, 0, Variant(int16_t(-32768)), "-32768"},
        Coluna{"(-2147483648)::int4", ftInteger, 0, Variant(-2147483647 - 1), "-2147483648"},
        Coluna{"9223372036854775807::int8", ftLargeint, 0,
               Variant(std::numeric_limits<int64_t>::max()), "9223372036854775807"},
        Coluna{"4294967295::oid", ftLargeint, 0, Variant(4294967295U), "4294967295"},
        Coluna{"1.1::float4", ftFloat, 0, Variant(1.1), "1,1"},
        Coluna{"1234.5::float8", ftFloat, 0, Variant(1234.5), "1234,5"},
        Coluna{"'NaN'::float8", ftFloat, 0, std::nullopt, "NaN"},
        Coluna{"'Infinity'::float8", ftFloat, 0, Variant(kInf), "Infinity"},
        Coluna{"'-Infinity'::float4", ftFloat, 0, Variant(-kInf), "-Infinity"},
        Coluna{"1234.50::numeric(10,2)", ftFloat, 2, Variant(1234.5), "1234,50"},
        Coluna{"1234567890123456789012345678901234567890::numeric", ftFloat, 0,
               Variant(1234567890123456789012345678901234567890.0),
               "1234567890123456789012345678901234567890"},
        Coluna{"'NaN'::numeric", ftFloat, 0, std::nullopt, "NaN"},
        Coluna{"'-Infinity'::numeric", ftFloat, 0, Variant(-kInf), "-Infinity"},
        Coluna{"12.34::money", ftCurrency, 0, Variant(TCurrency{123400}), "12,34"},
        Coluna{"(-1234.5)::money", ftCurrency, 0, Variant(TCurrency{-12345000}), "-1234,50"},
        Coluna{"true", ftBoolean, 0, Variant(true), "Verdadeiro"}));

// PostgreSQL pads char(5) with blanks, but 'ab' must come back without them. The bytea holds the
// bytes 41 and E9, read one character per byte as "Aé". Arrays, json and intervals come as the
// server's text.
INSTANTIATE_TEST_SUITE_P(
    Textos, TipoTest,
    ::testing::Values(
        Coluna{"'x'::\"char\"", ftFixedChar, 1, Variant("x"), "x"},
        Coluna{"'ab'::char(5)", ftFixedChar, 5, Variant("ab"), "ab"},
        Coluna{"'ab'::varchar(60)", ftWideString, 60, Variant("ab"), "ab"},
        Coluna{"'ção'::text", ftWideString, 0, Variant("ção"), "ção"},
        Coluna{"'pg'::name", ftWideString, 63, Variant("pg"), "pg"},
        Coluna{"'solto'", ftWideString, 0, Variant("solto"), "solto"},
        Coluna{"'1 day 02:00'::interval", ftOraInterval, 0, Variant("1 day 02:00:00"),
               "1 day 02:00:00"},
        Coluna{"'\\x41e9'::bytea", ftBlob, 0, Variant::AnsiString("A\xe9"), "Aé"},
        Coluna{"'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'::uuid", ftGuid, 0,
               Variant("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"),
               "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"},
        Coluna{"'{\"a\": 1}'::json", ftWideMemo, 0, Variant("{\"a\": 1}"), "{\"a\": 1}"},
        Coluna{"'{\"a\": 1}'::jsonb", ftWideMemo, 0, Variant("{\"a\": 1}"), "{\"a\": 1}"},
        Coluna{"array[1, 2]", ftWideMemo, 0, Variant("{1,2}"), "{1,2}"}));

// Dates count days from 1899-12-30, with the Gregorian calendar extended backwards: 1500-01-01
// lies 146097 days before 1900-01-01, so it is -146095. There is no year zero, so 44 BC is year
// -44. Times are fractions of a day and round to milliseconds: 23:59:59.9996 becomes midnight of
// the next day, and a timestamp at midnight shows the date alone. A timetz keeps its clock time
// and drops the offset. Infinite dates are infinite numbers.
INSTANTIATE_TEST_SUITE_P(
    Datas, TipoTest,
    ::testing::Values(
        Coluna{"'2026-12-13'::date", ftDate, 0, Variant(Em(2026, 12, 13)), "13/12/2026"},
        Coluna{"'1500-01-01'::date", ftDate, 0, Variant(TDateTime{-146095}), "01/01/1500"},
        Coluna{"'0044-03-15 BC'::date", ftDate, 0, Variant(Em(-44, 3, 15)), "15/03/-0044"},
        Coluna{"'12000-01-01'::date", ftDate, 0, Variant(Em(12000, 1, 1)), "01/01/12000"},
        Coluna{"'infinity'::date", ftDate, 0, Variant(TDateTime{kInf}), "infinity"},
        Coluna{"'14:05:30.5'::time", ftTime, 0, Variant(TDateTime{50'730'500 / 86'400'000.0}),
               "14:05:30"},
        Coluna{"'24:00:00'::time", ftTime, 0, Variant(TDateTime{1}), "00:00:00"},
        Coluna{"'14:05:00+03'::timetz", ftTime, 0, Variant(TDateTime{50'700'000 / 86'400'000.0}),
               "14:05:00"},
        Coluna{"'2026-12-13 14:05:00'::timestamp", ftDateTime, 0,
               Variant(Em(2026, 12, 13, 50'700'000)), "13/12/2026 14:05:00"},
        Coluna{"'2026-12-13 00:00:00'::timestamp", ftDateTime, 0, Variant(Em(2026, 12, 13)),
               "13/12/2026"},
        Coluna{"'1800-06-01 06:00:00'::timestamp", ftDateTime, 0,
               Variant(Em(1800, 6, 1, 21'600'000)), "01/06/1800 06:00:00"},
        Coluna{"'1800-06-01 23:59:59.9996'::timestamp", ftDateTime, 0, Variant(Em(1800, 6, 2)),
               "02/06/1800"},
        Coluna{"'2026-12-13 23:59:59.9996'::timestamp", ftDateTime, 0, Variant(Em(2026, 12, 14)),
               "14/12/2026"},
        Coluna{"'0001-01-01 12:00:00 BC'::timestamp", ftDateTime, 0,
               Variant(Em(-1, 1, 1, 43'200'000)), "01/01/-0001 12:00:00"},
        Coluna{"'-infinity'::timestamp", ftDateTime, 0, Variant(TDateTime{-kInf}), "-infinity"},
        Coluna{"'2026-12-13 14:05:00+03'::timestamptz", ftDateTime, 0,
               Variant(Em(2026, 12, 13, 39'900'000)), "13/12/2026 11:05:00"},
        Coluna{"'infinity'::timestamptz", ftDateTime, 0, Variant(TDateTime{kInf}), "infinity"}));

TEST_F(TiposTest, ANumericBeyondTheDoubleRangeIsInfiniteAndKeepsItsDigitsAsText) {
  const TField& campo = Abrir("'1e400'::numeric");
  EXPECT_EQ(campo.Value(), Variant(kInf));
  // Doubles end near 1.8e308, so the value is infinite, but the text still has the 1 and all 400
  // zeros. The other way, 1e-400 is too small and becomes zero.
  EXPECT_EQ(campo.AsString(), u'1' + QString(400, u'0'));
  EXPECT_EQ(Abrir("'-1e-400'::numeric").Value(), Variant(-0.0));
}

// Both types are 64-bit integers, but money counts hundredths and TCurrency ten-thousandths. The
// largest money is therefore about a hundred times too big: the value throws, while the text needs
// no conversion.
TEST_F(TiposTest, MoneyBeyondTheCurrencyRangeKeepsItsTextAndRefusesAValue) {
  const TField& campo = Abrir("'92233720368547758.07'::money");
  EXPECT_EQ(campo.AsString(), "92233720368547758,07");
  EXPECT_THROW(campo.Value(), EConvertError);
}

TEST_F(TiposTest, DeclaredLengthsAreTheDisplayWidths) {
  EXPECT_EQ(Abrir("'ab'::varchar(60)").DisplayWidth, 60);
  // A text without a declared length falls back to a width of 40.
  EXPECT_EQ(Abrir("'ab'::text").DisplayWidth, 40);
  EXPECT_EQ(Abrir("1::int4").DisplayLabel, "valor");
}

TEST_F(TiposTest, DisplayTextLaysOutNumbersByTheDisplayFormat) {
  TField& campo = Abrir("1234.5::numeric(10,2)");
  campo.DisplayFormat = "#,##0.00";
  // The format is written with a comma for thousands and a point for decimals; the output swaps
  // them.
  EXPECT_EQ(campo.DisplayText(), "1.234,50");
  TField& nulo = Abrir("null::numeric");
  nulo.DisplayFormat = "#,##0.00";
  // A null stays empty and is not laid out as zero.
  EXPECT_EQ(nulo.DisplayText(), "");
}

// A numeric cell keeps the digits the server sent: it is shown and rounded by them, not by the
// nearest double.
struct Exibicao {
  const char* expressao;
  const char* formato;
  const char* texto;
};

void PrintTo(const Exibicao& e, std::ostream* os) {
  *os << e.expressao << " by " << e.formato;
}

class ExibicaoTest : public TiposTest, public ::testing::WithParamInterface<Exibicao> {};

TEST_P(ExibicaoTest, ANumericIsLaidOutByItsExactDecimal) {
  const Exibicao& e = GetParam();
  TField& campo = Abrir(QString::fromUtf8(e.expressao));
  campo.DisplayFormat = QString::fromUtf8(e.formato);
  EXPECT_EQ(campo.DisplayText(), QString::fromUtf8(e.texto));
  // Formatting the value on its own must agree with the field. The nearest double to 2.675 lies
  // slightly below it, so rounding by the double would give 2,67 and not 2,68.
  EXPECT_EQ(FormatNumber(campo.DisplayFormat, campo.Value()), QString::fromUtf8(e.texto));
}

// Halves round away from zero: 2.675 gives 2,68, -2.675 gives -2,68 and 0.5 gives 1. A carry may
// lengthen the number, as 9.995 does, and a negative that rounds to zero loses its sign. The
// 18-digit case has more digits than a double can hold. NaN ignores the format.
INSTANTIATE_TEST_SUITE_P(Decimais, ExibicaoTest,
                         ::testing::Values(Exibicao{"2.675::numeric(10,3)", "#,##0.00", "2,68"},
                                           Exibicao{"(-2.675)::numeric(10,3)", "#,##0.00", "-2,68"},
                                           Exibicao{"1234567890123456.78::numeric(18,2)",
                                                    "#,##0.00", "1.234.567.890.123.456,78"},
                                           Exibicao{"9.995::numeric(10,3)", "#,##0.00", "10,00"},
                                           Exibicao{"(-0.004)::numeric(10,3)", "#,##0.00", "0,00"},
                                           Exibicao{"1234.5::numeric(15,3)", "#,##0.000",
                                                    "1.234,500"},
                                           Exibicao{"0.5::numeric(15,3)", "#0", "1"},
                                           Exibicao{"'NaN'::numeric", "#,##0.00", "NaN"}));

TEST_F(TiposTest, ANumericValueStillReadsAsTheNearestDouble) {
  const Variant valor = Abrir("2.675::numeric(10,3)").Value();
  EXPECT_EQ(valor.VarType(), varDouble);
  EXPECT_EQ(valor.AsDouble(), 2.675);
  EXPECT_EQ(VarToStr(valor), "2,675");
}

class NuloTest : public TiposTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NuloTest, ANullOfEveryTypeReadsAsNullAndEmptyText) {
  const TField& campo = Abrir(QStringLiteral("null::%1").arg(GetParam()));
  // Checked apart from the text, because an empty string also reads as "".
  EXPECT_TRUE(campo.IsNull());
  EXPECT_EQ(campo.Value(), Variant::Null());
  EXPECT_EQ(campo.AsString(), "");
  EXPECT_EQ(campo.DisplayText(), "");
}

// The names are pasted after "null::", so they follow SQL spelling. The quoted "char" is
// PostgreSQL's one-byte type, not char(1).
INSTANTIATE_TEST_SUITE_P(Tipos, NuloTest,
                         ::testing::Values("int2", "int4", "int8", "oid", "float4", "float8",
                                           "numeric", "money", "bool", "\"char\"", "bpchar",
                                           "varchar", "text", "name", "date", "time", "timetz",
                                           "timestamp", "timestamptz", "interval", "bytea", "uuid",
                                           "json", "jsonb", "int4[]"));
}  // namespace
