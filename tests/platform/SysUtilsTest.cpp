#include "platform/Exception.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
struct Conversao {
  const char* texto;
  std::optional<int32_t> valor;
};

void PrintTo(const Conversao& c, std::ostream* os) {
  *os << '"' << c.texto << '"';
}

class StrToIntTest : public ::testing::TestWithParam<Conversao> {};

TEST_P(StrToIntTest, ConvertsDecimalIntegersOrNamesTheTextInTheError) {
  const Conversao& caso = GetParam();
  const QString texto = QString::fromUtf8(caso.texto);
  EXPECT_EQ(TryStrToInt(texto), caso.valor);
  if (caso.valor) {
    EXPECT_EQ(StrToInt(texto), *caso.valor);
  } else {
    try {
      StrToInt(texto);
      FAIL() << "no error for " << caso.texto;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Textos, StrToIntTest,
    ::testing::Values(Conversao{"7", 7}, Conversao{"007", 7}, Conversao{"-3", -3},
                      Conversao{"+5", 5}, Conversao{"2147483647", 2147483647},
                      Conversao{"-2147483648", INT32_MIN}, Conversao{"", std::nullopt},
                      Conversao{"12a", std::nullopt}, Conversao{"99999999999", std::nullopt},
                      Conversao{"2147483648", std::nullopt}, Conversao{"-", std::nullopt},
                      Conversao{" 1", std::nullopt}, Conversao{"1,2", std::nullopt},
                      Conversao{"١٢", std::nullopt}));
}  // namespace
