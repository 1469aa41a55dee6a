/*
 * Checks how report definitions in JSON are read and refused, how a variant's SQL is wrapped and
 * ordered, and how request pieces of the form NAME=value become parameter values. Most checks are
 * tables of cases: a definition or a piece goes in, and the error message or the value read comes
 * out. Refusals arrive as Exception, which ErroDe turns into text so that a test can compare it.
 * The tests need no database, since the SQL is only compared as text.
 */
#include "platform/Exception.h"
#include "viewer/pedido/DefinicaoRelatorio.h"
#include "viewer/pedido/PedidoRelatorio.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {
// A small definition that reads without error. It ends in the object's closing brace, so a test
// can chop that one character and append further keys.
const QByteArray kMinima = R"({"titulo": "T", "variantes": [{"sql": "select 1 as a",
  "colunas": [{"campo": "a"}]}]})";

// Runs the action and returns the message of the Exception it throws, or an empty string when it
// throws none. Other exception types pass through and fail the test in GoogleTest.
QString ErroDe(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

struct CasoDefinicao {
  const char* json;
  const char* erro;  // a piece of the message
};
// GoogleTest finds this by argument lookup and prints the JSON of a failing case instead of the
// struct's raw bytes.
void PrintTo(const CasoDefinicao& caso, std::ostream* os) {
  *os << caso.json;
}

class DefinicaoInvalida : public ::testing::TestWithParam<CasoDefinicao> {};

TEST_P(DefinicaoInvalida, IsAClearError) {
  // GetParam is static, so the lambda needs no capture.
  const QString erro = ErroDe([] { LerDefinicao(GetParam().json); });
  // Two checks: the opening shared by every definition error, then the piece that shows this case
  // failed for its own reason and not for another.
  EXPECT_TRUE(erro.startsWith("Definição de relatório inválida")) << erro.toStdString();
  EXPECT_TRUE(erro.contains(QString::fromUtf8(GetParam().erro))) << erro.toStdString();
}

// The cases run from text that is not JSON, through missing or mistyped keys, to rules that tie
// keys together. In the grouping case, G has one option but there are two variants, so the message
// asks for 2 options; the definition in the SqlOrdenada test gives G two options for two variants
// and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Casos, DefinicaoInvalida,
    ::testing::Values(
        CasoDefinicao{"", "JSON malformado"}, CasoDefinicao{"{\"titulo\": ", "JSON malformado"},
        CasoDefinicao{"[]", "deve ser um objeto"}, CasoDefinicao{"{}", "relatório.titulo"},
        CasoDefinicao{R"({"titulo": "T"})", "relatório.variantes"},
        CasoDefinicao{R"({"titulo": "T", "variantes": [1]})", "variantes[0] deve ser um objeto"},
        CasoDefinicao{R"({"titulo": "T", "variantes": [{"sql": "x", "colunas": []}]})",
                      "variantes[0].colunas"},
        CasoDefinicao{R"({"titulo": "T", "variantes": [{"sql": "x", "colunas": [{"campo": "a",
          "largura": 1.5}]}]})",
                      "colunas[0].largura deve ser um inteiro"},
        CasoDefinicao{R"({"titulo": "T", "variantes": [{"sql": "x", "colunas": [{"campo": "a",
          "formato": "moeda"}]}]})",
                      "\"texto\", \"inteiro\", \"decimal\""},
        CasoDefinicao{R"({"titulo": "T", "variantes": [{"sql": "x", "colunas": [{"campo": "a",
          "total": true}]}]})",
                      "soma uma coluna de texto"},
        // The first column holds a total's label, where its sum would be lost.
        CasoDefinicao{R"({"titulo": "T", "variantes": [{"sql": "x", "colunas": [{"campo": "a",
          "formato": "decimal", "total": true}, {"campo": "b"}]}]})",
                      "variantes[0].colunas[0] soma a primeira coluna"},
        CasoDefinicao{R"({"titulo": "T", "parametros": [{"nome": "A"}, {"nome": "A"}],
          "variantes": [{"sql": "x", "colunas": [{"campo": "a"}]}]})",
                      "aparece duas vezes"},
        CasoDefinicao{R"({"titulo": "T", "agrupamento": "G", "parametros": [{"nome": "G",
          "opcoes": ["um"]}], "variantes": [{"sql": "x", "colunas": [{"campo": "a"}]},
          {"sql": "y", "colunas": [{"campo": "a"}]}]})",
                      "G deve ser um parâmetro inteiro com 2 opções"},
        // A preview form that left a filter out would show other rows than the files hold.
        CasoDefinicao{R"({"titulo": "T", "variantes": [{"sql": "select :A as a, :B as b",
          "sql_previa": "select :A as a, 1 as b", "colunas": [{"campo": "a"}]}]})",
                      "variantes[0].sql_previa deve usar os mesmos parâmetros de variantes[0].sql"},
        // Without the key that orders its rows last, two forms may give tied rows in two orders.
        CasoDefinicao{R"({"titulo": "T", "variantes": [{"sql": "select 1 as a",
          "sql_previa": "select 1 as a", "colunas": [{"campo": "a"}]}]})",
                      "variantes[0].sql_previa pede variantes[0].ordem_depois"},
        CasoDefinicao{R"({"titulo": "T", "variantes": [{"sql": "select 1 as a", "sql_previa": 1,
          "colunas": [{"campo": "a"}]}]})",
                      "variantes[0].sql_previa deve ser um texto"}));

// The preview reads its own form where the chosen variant has one, ordered as the file's.
TEST(SqlOrdenada, ThePreviewTakesTheVariantsOwnFormWhenItHasOne) {
  // Variant 0 has both a preview form and a last ordering key; variant 1 has neither, which
  // exercises the fallback.
  const TDefinicaoRelatorio definicao = LerDefinicao(R"({"titulo": "T", "agrupamento": "G",
    "ordem": "O", "ordens": ["a"], "parametros": [{"nome": "G", "opcoes": ["um", "dois"]},
    {"nome": "O", "opcoes": ["a"]}], "variantes": [
    {"sql": "select :G as a, 1 as b", "sql_previa": "select * from (select :G as a, 1 as b) as x",
     "colunas": [{"campo": "a"}], "ordem_depois": "b"},
    {"sql": "select 2 as a", "colunas": [{"campo": "a"}]}]})");
  // Builds the expected text, line breaks included, because the comparison is exact.
  const auto ordenada = [](const char* sql, const char* ordem) {
    return QStringLiteral("select * from (\n%1\n) as relatorio order by %2").arg(sql, ordem);
  };
  // Order 0 is "a" from "ordens", and the variant's "ordem_depois" adds "b", giving "a, b".
  // Without a destination the file's form is used.
  EXPECT_EQ(SqlOrdenada(definicao, 0, 0), ordenada("select :G as a, 1 as b", "a, b"));
  EXPECT_EQ(SqlOrdenada(definicao, 0, 0, TDestinoSql::Previa),
            ordenada("select * from (select :G as a, 1 as b) as x", "a, b"));
  // With no "sql_previa" the preview takes "sql", and with no "ordem_depois" the order is just
  // "a".
  EXPECT_EQ(SqlOrdenada(definicao, 1, 0, TDestinoSql::Previa), ordenada("select 2 as a", "a"));
}

TEST(LerArquivoDefinicao, AMissingFileNamesIt) {
  // The path is given without its extension; the message shows ".json" added.
  const QString erro = ErroDe([] { LerArquivoDefinicao("/nao/existe/rel"); });
  EXPECT_TRUE(erro.startsWith("Arquivo de relatório não encontrado: /nao/existe/rel.json"))
      << erro.toStdString();
}

// The parameters of the definition below, read from one request piece.
struct CasoValor {
  const char* peca;
  const char* erro;  // empty: accepted
  // The parameter read back after an accepted piece, and below it the integer expected; a refused
  // piece uses neither.
  const char* nome;
  qint64 inteiro;
};
void PrintTo(const CasoValor& caso, std::ostream* os) {
  *os << caso.peca;
}

class ValorDeParametro : public ::testing::TestWithParam<CasoValor> {
 protected:
  // All four parameters have defaults, so a case can give a single piece without failing for the
  // ones it leaves out. P_OPC has three options, hence the range 0 to 2 in its error.
  static TDefinicaoRelatorio Definicao() {
    return LerDefinicao(R"({"titulo": "T", "parametros": [
      {"nome": "P_DATA", "tipo": "data", "padrao": "2024-01-02"},
      {"nome": "P_COD", "tipo": "inteiro", "padrao": 0},
      {"nome": "P_OPC", "tipo": "inteiro", "padrao": 1, "opcoes": ["a", "b", "c"]},
      {"nome": "P_TXT", "tipo": "texto", "padrao": ""}],
      "variantes": [{"sql": "x", "colunas": [{"campo": "a"}]}]})");
  }
};

TEST_P(ValorDeParametro, IsReadOrRefused) {
  const CasoValor& caso = GetParam();
  const TDefinicaoRelatorio definicao = Definicao();
  QString erro;
  qint64 inteiro = 0;
  erro = ErroDe([&] {
    // The constructor does the checking, so when it throws, Valor is not reached and the message
    // alone is compared.
    const TValoresParametros valores(definicao, {QString::fromUtf8(caso.peca)});
    inteiro = valores.Valor(caso.nome).inteiro;
  });
  // An empty message marks a case that must be accepted.
  if (*caso.erro == 0) {
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(inteiro, caso.inteiro);
  } else {
    EXPECT_EQ(erro, QString::fromUtf8(caso.erro));
  }
}

// In the accepted cases, "007" reads as 7, and -1 for P_OPC gives 1, its default. "P_TXT=a=b"
// shows that a second "=" is no error, while P_COD, not given, keeps its default 0. Among the
// refused, 2147483648 is one more than a signed 32-bit integer holds, and 2024-02-30 has the right
// shape but is no real day.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValorDeParametro,
    ::testing::Values(
        CasoValor{"P_COD=007", "", "P_COD", 7}, CasoValor{"P_COD=-5", "", "P_COD", -5},
        CasoValor{"P_OPC=-1", "", "P_OPC", 1}, CasoValor{"P_OPC=2", "", "P_OPC", 2},
        CasoValor{"P_TXT=a=b", "", "P_COD", 0},
        CasoValor{"P_OPC=3",
                  "Valor inválido para o parâmetro P_OPC: \"3\" (esperado: de 0 a 2, ou -1)", "",
                  0},
        CasoValor{"P_COD=1,2",
                  "Valor inválido para o parâmetro P_COD: \"1,2\" (esperado: um número inteiro)",
                  "", 0},
        CasoValor{"P_COD=2147483648",
                  "Valor inválido para o parâmetro P_COD: \"2147483648\" (esperado: um número "
                  "inteiro)",
                  "", 0},
        CasoValor{
            "P_COD=", "Valor inválido para o parâmetro P_COD: \"\" (esperado: um número inteiro)",
            "", 0},
        CasoValor{"P_DATA=2024-02-30",
                  "Valor inválido para o parâmetro P_DATA: \"2024-02-30\" (esperado: uma data "
                  "aaaa-mm-dd)",
                  "", 0},
        CasoValor{"P_DATA=31/03/2024",
                  "Valor inválido para o parâmetro P_DATA: \"31/03/2024\" (esperado: uma data "
                  "aaaa-mm-dd)",
                  "", 0},
        CasoValor{"P_X=1", "Parâmetro desconhecido: P_X", "", 0},
        CasoValor{"P_COD", "Parâmetro sem valor: P_COD", "", 0},
        CasoValor{"=5", "Parâmetro sem nome: =5", "", 0}));

// P_DATA has no "padrao" here, which is what makes it required.
TEST(ValoresParametros, ARequiredParameterLeftOutIsAnError) {
  const TDefinicaoRelatorio definicao = LerDefinicao(R"({"titulo": "T", "parametros": [
      {"nome": "P_DATA", "tipo": "data"}], "variantes": [{"sql": "x", "colunas": [{"campo": "a"}]}]})");
  EXPECT_EQ(ErroDe([&] { TValoresParametros(definicao, {}); }), "Falta o parâmetro P_DATA");
}

// Which of two values was meant cannot be told, even when they agree.
TEST(ValoresParametros, AKeyGivenTwiceIsAnError) {
  // Chopping the final brace reopens the object, and the appended text adds "parametros" and
  // closes it again.
  const TDefinicaoRelatorio definicao =
      LerDefinicao(kMinima.chopped(1) + R"(, "parametros": [{"nome": "P"}, {"nome": "Q"}]})");
  // Q stands between the two P pieces, so the repeat is caught even when they are not neighbours,
  // and the message quotes both in the order given.
  EXPECT_EQ(ErroDe([&] {
              TValoresParametros(definicao, {"P=1", "Q=3", "P=2"});
            }),
            "O parâmetro P foi dado duas vezes: P=1 e P=2");
  EXPECT_EQ(ErroDe([&] {
              TValoresParametros(definicao, {"Q=3", "Q=3"});
            }),
            "O parâmetro Q foi dado duas vezes: Q=3 e Q=3");
}
}  // namespace
