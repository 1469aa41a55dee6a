#include "platform/Exception.h"
#include "platform/db/PgText.h"

#include <gtest/gtest.h>

namespace {
struct Dinheiro {
  const char* texto;  // as a server's lc_monetary writes it
  const char* decimal;
};

class MoneyDecimalTest : public ::testing::TestWithParam<Dinheiro> {};

TEST_P(MoneyDecimalTest, ReadsTheAmountWhateverTheServersMonetaryLocale) {
  EXPECT_EQ(pgtext::MoneyDecimal(GetParam().texto), GetParam().decimal);
}

INSTANTIATE_TEST_SUITE_P(Locais, MoneyDecimalTest,
                         ::testing::Values(Dinheiro{"$1,234.56", "1234.56"},
                                           Dinheiro{"-$1,234.56", "-1234.56"},
                                           Dinheiro{"R$ 1.234,56", "1234.56"},
                                           Dinheiro{"-R$ 1.234,50", "-1234.50"},
                                           Dinheiro{"(1 234,5 €)", "-1234.5"},
                                           Dinheiro{"¥1,234", "1234"}, Dinheiro{"$0.05", "0.05"}));

TEST(ReadMoney, RaisesBeyondTheCurrencyRange) {
  EXPECT_EQ(pgtext::ReadMoney("-$922,337,203,685,477.58").Scaled, -9223372036854775800);
  EXPECT_THROW(pgtext::ReadMoney("$92,233,720,368,547,758.07"), EConvertError);
  EXPECT_THROW(pgtext::ReadMoney("$"), EConvertError);
}
}  // namespace
