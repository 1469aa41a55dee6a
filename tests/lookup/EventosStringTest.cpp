#include "lookup/EventosLooKup.h"
#include "lookup/EventosString.h"
#include "platform/Exception.h"
#include "tests/support/QtGTest.h"
#include "tests/support/SqlSemAcentos.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {
// Every test starts from the shared lookup state's start values.
template <typename Caso>
class ComEstadoInicial : public ::testing::TestWithParam<Caso> {
 protected:
  void SetUp() override { ReiniciarEstadoLookup(); }
};

struct PosUltimo {
  const char* procurado;
  const char* texto;
  int posicao;
};
void PrintTo(const PosUltimo& c, std::ostream* os) {
  *os << '"' << c.procurado << "\" in \"" << c.texto << '"';
}

class RetornaPosUltimoTest : public ComEstadoInicial<PosUltimo> {};

TEST_P(RetornaPosUltimoTest, GivesTheLastOccurrenceFromOne) {
  EXPECT_EQ(retornaPosUltimo(GetParam().procurado, GetParam().texto), GetParam().posicao);
}

INSTANTIATE_TEST_SUITE_P(Casos, RetornaPosUltimoTest,
                         ::testing::Values(PosUltimo{"ORDER BY", "A ORDER BY B ORDER BY C", 14},
                                           PosUltimo{"ORDER BY", "SELECT A FROM T", 0},
                                           PosUltimo{"AA", "AAA", 1},  // never overlapping
                                           PosUltimo{"AA", "AAAA", 3},
                                           PosUltimo{"order by", "ORDER BY", 0},
                                           PosUltimo{"", "ABC", 0}));

struct Palavra {
  const char* texto;
  char posicao;
  const char* resultado;
};
void PrintTo(const Palavra& c, std::ostream* os) {
  *os << '\'' << c.posicao << "' on \"" << c.texto << '"';
}

class ApagaPalavraTest : public ComEstadoInicial<Palavra> {};

TEST_P(ApagaPalavraTest, RemovesOneWordKeepingTheDelimiter) {
  EXPECT_EQ(ApagaPalavra(QString::fromUtf8(GetParam().texto), QChar(GetParam().posicao)),
            QString::fromUtf8(GetParam().resultado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ApagaPalavraTest,
    ::testing::Values(
        // A parenthesised expression with inner spaces is one word.
        Palavra{"FROM T WHERE CAST(PARDES AS VARCHAR(254))", 'u', "FROM T WHERE "},
        Palavra{"WHERE X   ", 'u', "WHERE "}, Palavra{"A (B", 'u', "A ("},
        Palavra{"PARDES DESC \r\n", 'p', " DESC \r\n"}, Palavra{"PARDES\r\n", 'p', ""},
        Palavra{"  COALESCE(A, B), C", 'p', ", C"}, Palavra{"PARCOD,PARDES", 'x', ",PARDES"},
        // Texts without a delimiter, or without anything, never read past their ends.
        Palavra{"   ", 'u', ""}, Palavra{"", 'u', ""}, Palavra{"", 'p', ""},
        Palavra{"(((", 'p', ""}, Palavra{")))", 'u', ""}));

struct Reescrita {
  const char* nome;
  const char* sql;
  const char* coluna;
  const TVarianteReescrita* variante;
  bool mesmaColuna;
  TOrdemDaColuna ordem;
  const char* resultado;
};
constexpr TOrdemDaColuna kPropria = TOrdemDaColuna::Propria;
constexpr TOrdemDaColuna kLeitura = TOrdemDaColuna::Leitura;
void PrintTo(const Reescrita& c, std::ostream* os) {
  *os << c.nome;
}

class ReescritaTest : public ComEstadoInicial<Reescrita> {};

TEST_P(ReescritaTest, MovesTheSearchAndTheOrderOntoTheColumn) {
  const Reescrita& c = GetParam();
  EXPECT_EQ(ReescreverSQLBusca(QString::fromUtf8(c.sql), QString::fromUtf8(c.coluna), *c.variante,
                               c.mesmaColuna, c.ordem),
            QString::fromUtf8(c.resultado));
}

constexpr const char* kListaPar =
    "select parcod as Código, pardes as Descrição from emp join par on parcod = empparcod "
    "where cast(pardes as varchar(254)) like :0 order by pardes";

INSTANTIATE_TEST_SUITE_P(
    Casos, ReescritaTest,
    ::testing::Values(
        Reescrita{
            "CodigoPeloTitulo", kListaPar, "código", &kReescritaTitulo, false, kPropria,
            "SELECT PARCOD AS CÓDIGO, PARDES AS DESCRIÇÃO FROM EMP JOIN PAR ON PARCOD = "
            "EMPPARCOD WHERE translate(upper(normalize(cast(PARCOD as varchar(254))" FIM_SEM_ACENTOS
            " LIKE :0 ORDER BY PARCOD"},
        Reescrita{
            "CodigoPeloTeclado", kListaPar, "código", &kReescritaTeclado, false, kPropria,
            "SELECT PARCOD AS CÓDIGO, PARDES AS DESCRIÇÃO FROM EMP JOIN PAR ON PARCOD = "
            "EMPPARCOD WHERE translate(upper(normalize(cast(PARCOD as varchar(254))" FIM_SEM_ACENTOS
            " LIKE :0 ORDER BY PARCOD"},
        Reescrita{"SegundoCliqueDescende",
                  "SELECT X AS A FROM T WHERE translate(upper(normalize(cast(X as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 ORDER BY X",
                  "a", &kReescritaTitulo, true, kPropria,
                  "SELECT X AS A FROM T WHERE translate(upper(normalize(cast(X as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 ORDER BY X "
                  "DESC "},
        Reescrita{"TerceiroCliqueSobe",
                  "SELECT X AS A FROM T WHERE translate(upper(normalize(cast(X as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 ORDER BY X "
                  "DESC ",
                  "a", &kReescritaTitulo, true, kPropria,
                  "SELECT X AS A FROM T WHERE translate(upper(normalize(cast(X as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 ORDER BY X"
                  " \r\n"},
        Reescrita{"CliqueEmOutraColunaSobe",
                  "SELECT X AS A, Y AS B FROM T WHERE translate(upper(normalize(cast(X as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 "
                  "ORDER BY X DESC ",
                  "b", &kReescritaTitulo, false, kPropria,
                  "SELECT X AS A, Y AS B FROM T WHERE translate(upper(normalize(cast(Y as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 "
                  "ORDER BY Y \r\n"},
        Reescrita{"TecladoMantemDesc",
                  "SELECT X AS A, Y AS B FROM T WHERE translate(upper(normalize(cast(X as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 "
                  "ORDER BY X DESC ",
                  "b", &kReescritaTeclado, false, kPropria,
                  "SELECT X AS A, Y AS B FROM T WHERE translate(upper(normalize(cast(Y as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 "
                  "ORDER BY Y DESC \r\n"},
        Reescrita{"ExpressaoComParenteses",
                  "select coalesce(a, b) as z, c from t where cast(c as varchar(254)) like :0 "
                  "order by c, z",
                  "z", &kReescritaTitulo, false, kPropria,
                  "SELECT COALESCE(A, B) AS Z, C FROM T WHERE "
                  "translate(upper(normalize(cast(COALESCE(A, B) as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 ORDER BY COALESCE(A, B), Z\r\n"},
        Reescrita{"ColunaSemAlias",
                  "select c, d from t where d like :0 and case when c > 0 then true end order by d",
                  "c", &kReescritaTitulo, false, kPropria,
                  "SELECT C, D FROM T WHERE translate(upper(normalize(cast(C as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 AND CASE WHEN C "
                  "> 0 THEN TRUE END ORDER BY C"},
        Reescrita{"TrocaTextoUsaONomeComoDado",
                  "select parcod, pardes from par where pardes like :0\norder by pardes desc",
                  "parcod", &kReescritaTrocaTexto, false, kPropria,
                  "SELECT PARCOD, PARDES FROM PAR WHERE translate(upper(normalize(cast(parcod as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0"
                  "\r\nORDER BY parcod"},
        Reescrita{"AcentosEmMaiusculas", "select a as ação, b from t where b like :0 order by b",
                  "ação", &kReescritaTeclado, false, kPropria,
                  "SELECT A AS AÇÃO, B FROM T WHERE translate(upper(normalize(cast(A as "
                  "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 ORDER "
                  "BY A"},
        // A text column lists as read: its folded text, then itself, both the same way.
        Reescrita{
            "DescricaoComoSeLe", kListaPar, "descrição", &kReescritaTitulo, false, kLeitura,
            "SELECT PARCOD AS CÓDIGO, PARDES AS DESCRIÇÃO FROM EMP JOIN PAR ON PARCOD = "
            "EMPPARCOD WHERE " DOBRADA("PARDES") " LIKE :0 ORDER BY " DOBRADA("PARDES") ", PARDES"},
        Reescrita{
            "SegundoCliqueDesceOsDois",
            "SELECT X AS A FROM T WHERE " DOBRADA("X") " LIKE :0 ORDER BY " DOBRADA("X") ", X", "a",
            &kReescritaTitulo, true, kLeitura,
            "SELECT X AS A FROM T WHERE " DOBRADA("X") " LIKE :0 ORDER BY " DOBRADA(
                "X") " DESC , X DESC "},
        Reescrita{"TerceiroCliqueSobeOsDois",
                  "SELECT X AS A FROM T WHERE " DOBRADA("X") " LIKE :0 ORDER BY " DOBRADA(
                      "X") " DESC , X DESC ",
                  "a", &kReescritaTitulo, true, kLeitura,
                  "SELECT X AS A FROM T WHERE " DOBRADA("X") " LIKE :0 ORDER BY " DOBRADA(
                      "X") ", X \r\n"},
        Reescrita{"TecladoLevaODescAosDois",
                  "SELECT X AS A, Y AS B FROM T WHERE " DOBRADA("X") " LIKE :0 ORDER BY " DOBRADA(
                      "X") " DESC , X DESC ",
                  "b", &kReescritaTeclado, false, kLeitura,
                  "SELECT X AS A, Y AS B FROM T WHERE " DOBRADA("Y") " LIKE :0 ORDER BY " DOBRADA(
                      "Y") " DESC , Y DESC \r\n"},
        // The folded text and the column after it are one key: both give way to the new column.
        Reescrita{"DaDescricaoAoCodigo",
                  "SELECT X AS A, Y AS B FROM T WHERE " DOBRADA("Y") " LIKE :0 ORDER BY " DOBRADA(
                      "Y") ", Y",
                  "a", &kReescritaTitulo, false, kPropria,
                  "SELECT X AS A, Y AS B FROM T WHERE " DOBRADA("X") " LIKE :0 ORDER BY X"},
        Reescrita{"AListaJaOrdenadaComoSeLe",
                  "select parcod as Código, pardes as Descrição from emp join par on parcod = "
                  "empparcod where cast(pardes as varchar(254)) like :0 order by " DOBRADA(
                      "pardes") ", pardes",
                  "código", &kReescritaTitulo, false, kPropria,
                  "SELECT PARCOD AS CÓDIGO, PARDES AS DESCRIÇÃO FROM EMP JOIN PAR ON PARCOD = "
                  "EMPPARCOD WHERE " DOBRADA("PARCOD") " LIKE :0 ORDER BY PARCOD"},
        // Another column's folded text is an item of its own.
        Reescrita{"DobraDeOutraColuna",
                  "select x as a, y, z from t where y like :0 order by " DOBRADA("x") ", y", "z",
                  &kReescritaTitulo, false, kPropria,
                  "SELECT X AS A, Y, Z FROM T WHERE " DOBRADA("Z") " LIKE :0 ORDER BY Z, Y\r\n"},
        // The server orders a distinct list only by the items it selects.
        Reescrita{"DistinctPelaPropriaColuna",
                  "select distinct a, b from t where b like :0 order by b", "b", &kReescritaTitulo,
                  false, kLeitura,
                  "SELECT DISTINCT A, B FROM T WHERE " DOBRADA("B") " LIKE :0 ORDER BY B"},
        // The first order item ends at a comma outside its parentheses.
        Reescrita{"SegundoCliqueNumaExpressaoSobe",
                  "SELECT COALESCE(A, B) AS Z FROM T WHERE " DOBRADA(
                      "COALESCE(A, B)") " LIKE :0 ORDER BY COALESCE(A, B) DESC ",
                  "z", &kReescritaTitulo, true, kPropria,
                  "SELECT COALESCE(A, B) AS Z FROM T WHERE " DOBRADA(
                      "COALESCE(A, B)") " LIKE :0 ORDER BY COALESCE(A, B) \r\n"}),
    [](const ::testing::TestParamInfo<Reescrita>& info) { return info.param.nome; });

struct ForaDoFormato {
  const char* nome;
  const char* sql;
  const char* coluna;
  const char* mensagem;
};
void PrintTo(const ForaDoFormato& c, std::ostream* os) {
  *os << c.nome;
}

class ForaDoFormatoTest : public ComEstadoInicial<ForaDoFormato> {};

TEST_P(ForaDoFormatoTest, RaisesOneErrorSayingWhatIsMissing) {
  const ForaDoFormato& c = GetParam();
  for (const TVarianteReescrita* variante :
       {&kReescritaTeclado, &kReescritaTitulo, &kReescritaTrocaTexto}) {
    try {
      ReescreverSQLBusca(c.sql, c.coluna, *variante, true, kLeitura);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.mensagem)))
          << e.Message().toStdString();
      EXPECT_TRUE(e.Message().endsWith(QString::fromUtf8(c.sql))) << e.Message().toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ForaDoFormatoTest,
    ::testing::Values(
        ForaDoFormato{"SemLike", "select a from t where a = :0 order by a", "a",
                      "A SQL de busca não tem a condição LIKE."},
        ForaDoFormato{"SemOrderBy", "select a from t where a like :0", "a",
                      "A SQL de busca não tem a cláusula ORDER BY depois da condição LIKE."},
        ForaDoFormato{"OrderByAntesDoLike",
                      "select a from (select a from t order by a) s where a like :0", "a",
                      "A SQL de busca não tem a cláusula ORDER BY depois da condição LIKE."},
        ForaDoFormato{"ExpressaoDaBuscaNoInicio", "cast(a as text) like :0 order by a", "a",
                      "A SQL de busca não delimita a expressão antes da condição LIKE."},
        ForaDoFormato{"LikeNoInicio", "like :0 order by a", "a",
                      "A SQL de busca não delimita a expressão antes da condição LIKE."},
        ForaDoFormato{"ExpressaoDaColunaNoInicio", "x as y from t where b like :0 order by b", "y",
                      "A SQL de busca não delimita a expressão da coluna"},
        ForaDoFormato{"Vazia", "", "a", "A SQL de busca não tem a condição LIKE."}),
    [](const ::testing::TestParamInfo<ForaDoFormato>& info) { return info.param.nome; });

struct NomesDaLista {
  const char* sql;
  QStringList nomes;
};
void PrintTo(const NomesDaLista& c, std::ostream* os) {
  *os << c.sql;
}

class NomesDaListaTest : public ComEstadoInicial<NomesDaLista> {};

TEST_P(NomesDaListaTest, AreTheNamesTheServerGivesWhereTheTextTellsThem) {
  EXPECT_EQ(NomesDaListaSelect(GetParam().sql), GetParam().nomes);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NomesDaListaTest,
    ::testing::Values(
        NomesDaLista{"select cast('' as varchar(1)) as check, famcod, famdes from f where famdes "
                     "like :0 order by famdes",
                     {"check", "famcod", "famdes"}},
        NomesDaLista{"SELECT DISTINCT P.ProCod, P.ProDes AS Descricao\r\nFROM produtos P",
                     {"procod", "descricao"}},
        // Commas inside parentheses and literals do not end an item; FROM inside them does not
        // end the list.
        NomesDaLista{"select coalesce(a, 'x, from y') as n, (select max(b) from t) as m, c from t",
                     {"n", "m", "c"}},
        // Names only the server knows, or that keep their case: none.
        NomesDaLista{"select count(*), \"Cod\", cast(a as int), a b, código from t",
                     {"", "", "", "", ""}},
        NomesDaLista{"select \"a,b\" as x, \"it's from\" as y, e'\\', z' as w, c from t",
                     {"x", "y", "w", "c"}},
        NomesDaLista{"select a, b where a like :0", {}}, NomesDaLista{"", {}}));
}  // namespace
