/*
 * Checks how Variant values become Brazilian text and which of them count as empty.
 * FormataValorEmString and ValorNull run over tables of a value and its expected result;
 * ConverterValoresString is tried on an array and on a single string. The outcome depends on the
 * kind held by the Variant as well as on the value, so the C++ type of each literal in the tables
 * matters.
 */
#include "common/Eventos.h"
#include "tests/support/ImprimirVariant.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
TDateTime Em(int ano, int mes, int dia, int hora = 0, int minuto = 0) {
  // Encode takes the time as milliseconds of the day: 14:05 is 845 minutes, or 50,700,000.
  return TDateTime::Encode(QDate(ano, mes, dia), (hora * 60 + minuto) * 60'000);
}

struct Formatado {
  Variant valor;
  const char* texto;
};

void PrintTo(const Formatado& f, std::ostream* os) {
  *os << '"' << f.texto << '"';
}

class FormataValorEmStringTest : public ::testing::TestWithParam<Formatado> {};

TEST_P(FormataValorEmStringTest, GivesTheBrazilianTextOfTheKind) {
  EXPECT_EQ(FormataValorEmString(GetParam().valor), QString::fromUtf8(GetParam().texto));
}

// TCurrency counts ten-thousandths, so 12345000 is 1234.5. Floating and currency values get two
// decimals and thousands points, integers neither. A date at midnight drops its time. The largest
// uint64_t gives an empty text, unlike the largest 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Tipos, FormataValorEmStringTest,
    ::testing::Values(Formatado{1234.5, "1.234,50"}, Formatado{0.0, "0,00"},
                      Formatado{2.5f, "2,50"}, Formatado{TCurrency{12345000}, "1.234,50"},
                      Formatado{1234, "1234"}, Formatado{int8_t(-5), "-5"},
                      Formatado{std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
                      Formatado{4294967295U, "4294967295"},
                      Formatado{std::numeric_limits<uint64_t>::max(), ""},
                      Formatado{true, "Verdadeiro"}, Formatado{false, "Falso"},
                      Formatado{Variant::Null(), ""}, Formatado{Variant(), ""},
                      Formatado{"texto", "texto"}, Formatado{Variant::OleStr("ole"), "ole"},
                      Formatado{Variant::AnsiString("ans"), "ans"}, Formatado{VarArrayOf({1}), ""},
                      Formatado{Em(2026, 12, 13), "13/12/2026"},
                      Formatado{Em(2026, 12, 13, 14, 5), "13/12/2026 14:05:00"},
                      // The date-times that count as no value keep their full form.
                      Formatado{Em(1500, 1, 1), "01/01/1500 00:00:00"},
                      Formatado{TDateTime{0}, "30/12/1899 00:00:00"},
                      Formatado{TDateTime{std::numeric_limits<double>::infinity()}, "infinity"},
                      Formatado{std::numeric_limits<double>::quiet_NaN(), "NaN"}));

struct Vazio {
  Variant valor;
  bool nulo;
};

// Prints the kind because several cases hold the same zero and differ in nothing else.
void PrintTo(const Vazio& v, std::ostream* os) {
  *os << "kind " << int(v.valor.VarType());
}

class ValorNullTest : public ::testing::TestWithParam<Vazio> {};

TEST_P(ValorNullTest, RecognisesTheSystemsEmptyForms) {
  EXPECT_EQ(ValorNull(GetParam().valor), GetParam().nulo);
}

// A zero is empty as int, uint8_t, double or currency, but not as uint64_t or false. 1 January
// 1500 is empty at midnight and a value at 10:00. TDateTime{0} is 30/12/1899, so the next day is
// already a value. An array is a value even without elements.
INSTANTIATE_TEST_SUITE_P(
    Tipos, ValorNullTest,
    ::testing::Values(Vazio{0, true}, Vazio{TCurrency{0}, true}, Vazio{Variant::Null(), true},
                      Vazio{Variant(), true}, Vazio{TDateTime{0}, true},
                      Vazio{Em(1500, 1, 1), true}, Vazio{0.0, true}, Vazio{uint8_t(0), true},
                      Vazio{Variant::AnsiString(""), true}, Vazio{"", true}, Vazio{false, false},
                      Vazio{"0", false}, Vazio{1, false}, Vazio{0.001, false},
                      Vazio{Em(1500, 1, 1, 10), false}, Vazio{Em(1899, 12, 31), false},
                      Vazio{uint64_t(0), false}, Vazio{VarArrayOf({}), false}));

TEST(ConverterValoresString, ConvertsAValueOrEachElementOfAnArrayToUnicodeText) {
  // The elements are formatted one by one by their own kind, and a Null becomes an empty text
  // instead of staying Null.
  EXPECT_EQ(ConverterValoresString(VarArrayOf({1234.5, 7, Variant::Null()})),
            VarArrayOf({"1.234,50", "7", ""}));
  EXPECT_EQ(ConverterValoresString(Variant::AnsiString("x")), Variant("x"));
}
}  // namespace
