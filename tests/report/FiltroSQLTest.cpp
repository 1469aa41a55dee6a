/*
 * Checks how a parameter string such as A=1&B=0 becomes SQL conditions, first as text and then on
 * the server. One table compares the exact output, another expects an exception for a bad name,
 * and the last fixture appends the result to a query over a temporary table and counts the
 * matching rows, so the quoting is judged by the server's own parser. That fixture creates its
 * table once for the suite and sets the string mode before each count.
 */
#include "platform/Exception.h"
#include "report/EventosFiltroSQL.h"
#include "tests/support/Banco.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {
struct Traducao {
  const char* descricao;
  const char* parametro;
  const char* filtro;
};

// GoogleTest finds this function through the argument's namespace and prints the description for a
// case, where it would otherwise dump the bytes of the struct.
void PrintTo(const Traducao& caso, std::ostream* os) {
  *os << caso.descricao;
}

class TraducaoTest : public ::testing::TestWithParam<Traducao> {};

TEST_P(TraducaoTest, BuildsTheFilterOfThePairs) {
  EXPECT_EQ(traduzParametroParaSQL(QString::fromUtf8(GetParam().parametro)),
            QString::fromUtf8(GetParam().filtro));
}

// Blanks are part of the expected text: a single comparison ends with one and a list does not, so
// two blanks stand before the next "and" after a comparison and one after a list. Lists are split
// at the commas before quoting, so 5,6) or (1=1 becomes the two elements '5' and '6) or (1=1'.
INSTANTIATE_TEST_SUITE_P(
    Pares, TraducaoTest,
    ::testing::Values(
        Traducao{"numbers and lists as they stand; 0 and junk add nothing",
                 "P_EMP=1&P_PED=5,6&P_X=0&junk", " and P_EMP = 1  and P_PED in (5,6)"},
        Traducao{"one pair per clause", "A=1&B=0&C=2,3", " and A = 1  and C in (2,3)"},
        Traducao{"nothing", "", ""}, Traducao{"empty pairs", "&&A=1&", " and A = 1 "},
        Traducao{"blanks and control characters trimmed", " A \t= \x01 -2.5 \r\n",
                 " and A = -2.5 "},
        Traducao{"a number list with blanks", "L= 1 , +2 ,3", " and L in (1 , +2 ,3)"},
        Traducao{"0 only when it is all the value", "A=00&B=0.0", " and A = 00  and B = 0.0 "},
        Traducao{"the first = splits", "A=b=c", " and A = 'b=c' "},
        Traducao{"text as a literal", "P_UF=SP", " and P_UF = 'SP' "},
        Traducao{"an empty value is an empty text", "A=", " and A = '' "},
        Traducao{"quotes doubled", "P_NOME=O'Brien", " and P_NOME = 'O''Brien' "},
        Traducao{"a quote cannot close the literal", "P_X=1' or '1'='1",
                 " and P_X = '1'' or ''1''=''1' "},
        Traducao{"backslashes in an escape string", "P_X=a\\'b", " and P_X = E'a\\\\''b' "},
        Traducao{"a list with text quotes every element", "P_UF=SP, RJ,1",
                 " and P_UF in ('SP','RJ','1')"},
        Traducao{"a list cannot close its parenthesis", "P_X=5,6) or (1=1",
                 " and P_X in ('5','6) or (1=1')"},
        Traducao{"a statement after a number is text", "P_X=1;delete from par",
                 " and P_X = '1;delete from par' "},
        Traducao{"a comment after a number is text", "P_X=1 --", " and P_X = '1 --' "},
        Traducao{"qualified names", "p.pedcod=5&P_1.P_UF=SP,RJ&_ok9=8",
                 " and p.pedcod = 5  and P_1.P_UF in ('SP','RJ') and _ok9 = 8 "}));

// A pair whose name is no column name would drop its condition and print every row: the whole
// filter is refused, naming the pair.
class RecusaTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RecusaTest, ANameThatIsNoColumnRefusesTheFilterNamingThePair) {
  const QString par = QString::fromUtf8(GetParam());
  try {
    // The bad pair stands between two good ones, so a translation that merely skipped it would
    // return text and reach FAIL.
    const QString filtro = traduzParametroParaSQL("A=1&" + par + "&B=2");
    FAIL() << "gave " << filtro.toStdString();
  } catch (const Exception& e) {
    // The message has to hold the whole pair inside double quotes, not just the name, for example
    // "a b=2".
    EXPECT_TRUE(e.Message().contains(u'"' + par + u'"')) << e.Message().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Nomes, RecusaTest,
                         ::testing::Values("1A=1", "a b=2", "A;drop table par=3", "x--=4",
                                           "\"A\"=5", "=6", "Ç=7", "p.=5", ".pedcod=5",
                                           "p..pedcod=5", "p .pedcod=5", "a.b.c=5", "p.1a=5"));

// The filter on the real server: hostile values match as data, with and without standard
// conforming strings.
class FiltroNoServidorTest : public BancoTest, public ::testing::WithParamInterface<const char*> {
 protected:
  static void SetUpTestSuite() {
    BancoTest::SetUpTestSuite();
    // The literal for a\'b needs standard conforming strings to be on at this moment: the
    // backslash is then an ordinary character and the doubled quote stands for one.
    Conexao().Executar(
        "create temp table pessoa (p_nome text, p_cod integer);"
        "insert into pessoa values ('O''Brien', 1), ('a\\''b', 2), ('x', 3), ('1'' or ''1''=''1', "
        "4)");
  }
  // Sets the mode on the same session that runs the count, so the generated literals are parsed
  // under it. The filter begins with " and", which is why the query ends in "where true"; an empty
  // filter then still gives valid SQL and counts the whole table.
  int Contar(const QString& parametro) {
    Conexao().Executar(QStringLiteral("set standard_conforming_strings = ") + GetParam());
    return banco::ExecutarEm(
               Conexao().Conexao().Handle(),
               "select count(*) from pessoa where true" + traduzParametroParaSQL(parametro))
        .toInt();
  }
};

TEST_P(FiltroNoServidorTest, ValuesMatchAsData) {
  EXPECT_EQ(Contar("P_NOME=O'Brien"), 1);
  EXPECT_EQ(Contar("P_NOME=x' or '1'='1"), 0);
  EXPECT_EQ(Contar("P_NOME=1' or '1'='1"), 1);
  EXPECT_EQ(Contar("P_NOME=a\\'b"), 1);
  EXPECT_EQ(Contar("P_NOME=x,O'Brien"), 2);
  // The list keeps rows 1 and 3, and the name then leaves row 3.
  EXPECT_EQ(Contar("P_COD=1,3&P_NOME=x"), 1);
  // Both values are exactly 0, so neither pair adds a condition and the four rows are counted.
  EXPECT_EQ(Contar("P_COD=0&P_NOME=0"), 4);
}

INSTANTIATE_TEST_SUITE_P(StandardConformingStrings, FiltroNoServidorTest,
                         ::testing::Values("on", "off"));
}  // namespace
