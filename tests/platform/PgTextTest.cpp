/*
 * Checks that money text in a server's own monetary format is read correctly. Each parameterised
 * case learns the number of decimals from how the server writes 1, then uses that count to turn an
 * amount into a plain decimal string. A separate test reads amounts into a scaled integer and
 * probes its range.
 */
#include "platform/Exception.h"
#include "platform/db/PgText.h"

#include <gtest/gtest.h>

namespace {
struct Dinheiro {
  const char* um;     // 1 as the server's lc_monetary writes it
  const char* texto;  // an amount as it writes it
  const char* decimal;
};

void PrintTo(const Dinheiro& d, std::ostream* os) {
  *os << d.texto;
}

class MoneyDecimalTest : public ::testing::TestWithParam<Dinheiro> {};

TEST_P(MoneyDecimalTest, ReadsTheAmountWhateverTheServersMonetaryLocale) {
  // The sample of 1 settles the decimals: "R$ 1,00" gives 2, so "R$ 1.234,56" becomes 1234.56.
  const int decimais = pgtext::MoneyDecimals(GetParam().um);
  EXPECT_EQ(pgtext::MoneyDecimal(GetParam().texto, decimais), GetParam().decimal);
}

INSTANTIATE_TEST_SUITE_P(Locais, MoneyDecimalTest,
                         ::testing::Values(Dinheiro{"$1.00", "$1,234.56", "1234.56"},
                                           Dinheiro{"$1.00", "-$1,234.56", "-1234.56"},
                                           Dinheiro{"R$ 1,00", "R$ 1.234,56", "1234.56"},
                                           Dinheiro{"R$ 1,00", "-R$ 1.234,50", "-1234.50"},
                                           Dinheiro{"1,0 €", "(1 234,5 €)", "-1234.5"},
                                           Dinheiro{"¥1", "¥1,234", "1234"},
                                           Dinheiro{"$1.00", "$0.05", "0.05"},
                                           // Three decimals: one and a half is not fifteen hundred.
                                           Dinheiro{"1.000 د.ب.", "1.500 د.ب.", "1.500"},
                                           Dinheiro{"د.ب. 1,000", "د.ب. 1.234,500", "1234.500"}));

TEST(ReadMoney, RaisesBeyondTheCurrencyRange) {
  // Scaled counts ten-thousandths: this amount lands 8 above the lowest 64-bit integer, while the
  // next one is a hundred times too large.
  EXPECT_EQ(pgtext::ReadMoney("-$922,337,203,685,477.58", 2).Scaled, -9223372036854775800);
  EXPECT_THROW(pgtext::ReadMoney("$92,233,720,368,547,758.07", 2), EConvertError);
  EXPECT_THROW(pgtext::ReadMoney("$", 2), EConvertError);
  EXPECT_EQ(pgtext::ReadMoney("1.500 KD", 3).Scaled, 15000);
}
}  // namespace
