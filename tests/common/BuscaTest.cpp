/*
 * Checks where a search column's title and width come from, using a live one-row query instead of
 * a mock. The fixture puts the open query behind a data source, so a test can change a field's
 * label or width and then ask for it by column name. A null source, or one with no data set,
 * leaves just the name to work from. The default widths by field type are a plain table and need
 * no connection.
 */
#include "common/Eventos.h"
#include "platform/db/DataSource.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

namespace {
class ColunasDaBuscaTest : public BancoTest {
 protected:
  // The cast to varchar(60) gives the second column the declared size that the width test reads
  // back. Its alias is quoted so that PostgreSQL keeps the capital letter.
  void SetUp() override {
    query.SetConnection(&Conexao().Conexao());
    query.SetSQL("select 1 as nome_fantasia, 'x'::varchar(60) as \"Descrição\"");
    query.Open();
    fonte.SetDataSet(&query);
  }
  TFDQuery query;
  // Declared after the query it points to, so it is destroyed first.
  TDataSource fonte;
};

TEST_F(ColunasDaBuscaTest, TitlesComeFromTheDataSourceFieldOrFromTheName) {
  query.FieldByName("nome_fantasia")->DisplayLabel = "Fantasia";
  // Field lookup ignores case: the capitals still find nome_fantasia and its label.
  EXPECT_EQ(BuscaDisplayLabel(&fonte, "NOME_FANTASIA"), "Fantasia");
  EXPECT_EQ(BuscaDisplayLabel(nullptr, "nome_fantasia"), "Nome fantasia");
  EXPECT_EQ(BuscaDisplayLabel(&fonte, "descrição"), "Descrição");  // its own label: its name
  EXPECT_EQ(BuscaDisplayLabel(nullptr, "descrição"), "Descrição");
  // The query has no such field, so the name is reworked: underscores become spaces, and the
  // leading space leaves no first letter to capitalise.
  EXPECT_EQ(BuscaDisplayLabel(&fonte, "_codigo_x"), " codigo x");
  EXPECT_EQ(BuscaDisplayLabel(nullptr, "ético"), "ético");  // only a to z become capitals
  TDataSource semDados;
  EXPECT_EQ(BuscaDisplayLabel(&semDados, "famdes"), "Famdes");
}

TEST_F(ColunasDaBuscaTest, WidthsComeFromTheDataSourceFieldOnly) {
  query.FieldByName("nome_fantasia")->DisplayWidth = 12;
  EXPECT_EQ(BuscaDisplayWidth(&fonte, "nome_fantasia"), 12);
  EXPECT_EQ(BuscaDisplayWidth(&fonte, "Descrição"), 60);
  // Zero means that the source gave no width, whether the field or the source itself is absent.
  EXPECT_EQ(BuscaDisplayWidth(&fonte, "outro"), 0);
  EXPECT_EQ(BuscaDisplayWidth(nullptr, "nome_fantasia"), 0);
}

struct LarguraPadrao {
  TFieldType tipo;
  int caracteres;
};
void PrintTo(const LarguraPadrao& caso, std::ostream* os) {
  *os << "type " << int(caso.tipo) << " -> " << caso.caracteres;
}

class LarguraPadraoTest : public ::testing::TestWithParam<LarguraPadrao> {};

TEST_P(LarguraPadraoTest, EachFieldTypeHasItsDefaultWidth) {
  EXPECT_EQ(RetornaWidthDefault(GetParam().tipo), GetParam().caracteres);
}

// ftWideMemo gets the same 10 as ftUnknown, not the 35 of ftMemo.
INSTANTIATE_TEST_SUITE_P(Tipos, LarguraPadraoTest,
                         ::testing::Values(LarguraPadrao{ftString, 35},
                                           LarguraPadrao{ftWideString, 35},
                                           LarguraPadrao{ftMemo, 35}, LarguraPadrao{ftInteger, 15},
                                           LarguraPadrao{ftDate, 15}, LarguraPadrao{ftLargeint, 15},
                                           LarguraPadrao{ftDateTime, 22}, LarguraPadrao{ftTime, 8},
                                           LarguraPadrao{ftBoolean, 5}, LarguraPadrao{ftBCD, 10},
                                           LarguraPadrao{ftUnknown, 10},
                                           LarguraPadrao{ftFMTBcd, 10},
                                           LarguraPadrao{ftWideMemo, 10}));
}  // namespace
