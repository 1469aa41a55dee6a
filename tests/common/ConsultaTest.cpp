/*
 * Checks how queries are opened under the wait cursor and how EncontraValor fetches values in one
 * call, against a real PostgreSQL session. Each test starts from the default cursor and a fresh
 * temporary table with two people, one of whom has nothing but a name, which supplies the null
 * columns. A failed open should surface as EDatabaseError with a fixed heading, the cause and the
 * SQL, and the cursor should be back as it was.
 */
#include "common/Eventos.h"
#include "platform/Exception.h"
#include "platform/ui/Screen.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/ImprimirVariant.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {
class ConsultaTest : public BancoTest {
 protected:
  void SetUp() override {
    // The cursor outlives a test: the failing-open test ends with crSQLWait set, which must not
    // reach the next one.
    SetScreenCursor(crDefault);
    // Dropping first lets this run again on a session that already has the table.
    Conexao().Executar(
        "drop table if exists pessoas; create temp table pessoas (nome text, idade int, nascido "
        "date, chegada time, visto timestamp, ativo bool, chave uuid, saldo numeric(10,2));"
        "insert into pessoas (nome, idade) values ('Ana', 30), ('Bia', null)");
  }
};

// Records the screen cursor at each notice the server sends while a query runs.
struct CursorNoAviso {
  // Static because libpq takes a plain function pointer; arg is the object that was registered
  // along with it.
  static void Gravar(void* arg, const PGresult*) {
    static_cast<CursorNoAviso*>(arg)->cursores.push_back(ScreenCursor());
  }
  std::vector<TCursor> cursores;
};

TEST_F(ConsultaTest, OpensUnderTheWaitCursorAndRestoresIt) {
  // The notice gives the test a moment inside the running query at which to look at the cursor.
  // PostgreSQL finds functions in pg_temp only when the schema is written out, hence the qualified
  // call.
  Conexao().Executar(
      "create or replace function pg_temp.avisar() returns int language plpgsql as "
      "$$ begin raise notice 'abrindo'; return 1; end $$");
  CursorNoAviso aviso;
  PGconn* sessao = Conexao().Conexao().Handle();
  const PQnoticeReceiver anterior = PQsetNoticeReceiver(sessao, &CursorNoAviso::Gravar, &aviso);
  TFDQuery query(&Conexao().Conexao());
  query.SetSQL("select pg_temp.avisar()");
  EXPECT_TRUE(sql_OpenQuery(query));
  // The session must stop pointing at aviso before this local is destroyed.
  PQsetNoticeReceiver(sessao, anterior, nullptr);
  EXPECT_EQ(aviso.cursores, std::vector<TCursor>{crSQLWait});
  EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_F(ConsultaTest, AFailingOpenRaisesTheStandardErrorAndRestoresTheCursor) {
  // Starting from a cursor other than the default tells restoring the previous one apart from
  // resetting to crDefault.
  SetScreenCursor(crSQLWait);
  TFDQuery query(&Conexao().Conexao());
  query.SetSQL("select * from tabela_que_nao_existe where codigo = :0");
  query.Params()[0].Value = 1;
  try {
    sql_OpenQuery(query);
    FAIL() << "opened a missing table";
  } catch (const EDatabaseError& e) {
    // The parts are the heading, the server's message and the SQL as sent, in which the marker :0
    // has become $1.
    const QStringList partes = e.Message().split("\r\r");
    ASSERT_EQ(partes.size(), 3) << e.Message().toStdString();
    EXPECT_EQ(partes[0], "Erro na abertura da tabela");
    EXPECT_TRUE(partes[1].contains("tabela_que_nao_existe")) << partes[1].toStdString();
    EXPECT_EQ(partes[2], "select * from tabela_que_nao_existe where codigo = $1");
  }
  EXPECT_EQ(ScreenCursor(), crSQLWait);
}

TEST_F(ConsultaTest, AnOpenQueryIsLeftAsItIs) {
  TFDQuery query(&Conexao().Conexao());
  query.SetSQL("select nome from pessoas order by nome");
  query.Open();
  query.Next();
  EXPECT_TRUE(sql_OpenQuery(query));
  // Still on the second row, where Next left it; a reopened query would be back on row 1.
  EXPECT_EQ(query.RecNo(), 2);
}

TEST_F(ConsultaTest, TwoColumnsWithoutARowGiveTheirNullSubstitutes) {
  // Two columns come back as an array, one as a plain value. With no row, text gives an empty
  // string and the integer gives 0.
  EXPECT_EQ(EncontraValor("select nome, idade from pessoas where nome = :0", "Nenhum"),
            VarArrayOf({QString(), 0}));
  EXPECT_EQ(EncontraValor("select nome, idade from pessoas where nome = :0", "Ana"),
            VarArrayOf({"Ana", 30}));
}

struct Substituto {
  const char* coluna;
  Variant valor;
  const char* texto;  // ConverterValoresString
};

void PrintTo(const Substituto& s, std::ostream* os) {
  *os << s.coluna;
}

// Takes WithParamInterface rather than TestWithParam, because ConsultaTest already brings in
// testing::Test and a second copy would be ambiguous.
class SubstitutoTest : public ConsultaTest, public ::testing::WithParamInterface<Substituto> {};

TEST_P(SubstitutoTest, ANullColumnGivesTheSubstituteOfItsType) {
  // The column name is pasted into the text since a marker can stand only for a value. Bia's row
  // is null in every column but nome.
  const Variant valor = EncontraValor(
      QStringLiteral("select %1 from pessoas where nome = :0").arg(GetParam().coluna), "Bia");
  EXPECT_EQ(valor, GetParam().valor);
  EXPECT_EQ(ConverterValoresString(valor), Variant(GetParam().texto));
}

// Dates count in days from 30/12/1899. From 01/01/1500 to 01/01/1900 there are 146097 days, so two
// fewer, -146095, is 01/01/1500. A null time gives day 0 instead, and a uuid stays null with empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Tipos, SubstitutoTest,
    ::testing::Values(Substituto{"idade", 0, "0"},
                      Substituto{"nascido", TDateTime{-146095}, "01/01/1500 00:00:00"},
                      Substituto{"chegada", TDateTime{0}, "30/12/1899 00:00:00"},
                      Substituto{"visto", TDateTime{-146095}, "01/01/1500 00:00:00"},
                      Substituto{"ativo", false, "Falso"}, Substituto{"chave", Variant(), ""},
                      Substituto{"saldo", 0, "0"}));

TEST_F(ConsultaTest, WithoutMarkersTheSqlRunsUnchanged) {
  // With no marker the extra value is ignored, not counted as one too many. A bare select is valid
  // in PostgreSQL and returns a row without columns, hence the null result.
  EXPECT_EQ(EncontraValor("select 42", "ignorado"), Variant(42));
  EXPECT_EQ(EncontraValor("select", "ignorado"), Variant());
}

TEST_F(ConsultaTest, AnArrayBindsTheMarkersByPositionOfFirstAppearance) {
  // The digits are names, not indexes: :1 appears first and takes "a", :0 takes "b", giving "aba".
  // Binding by number would give "bab".
  EXPECT_EQ(EncontraValor("select :1::text || :0::text || :1::text", VarArrayOf({"a", "b"})),
            Variant("aba"));
  EXPECT_EQ(EncontraValor("select nome from pessoas where idade = :0", 30), Variant("Ana"));
}

TEST_F(ConsultaTest, MoreValuesThanMarkersFailBeforeAnyQueryRuns) {
  Conexao().Executar("drop sequence if exists contador; create temp sequence contador");
  EXPECT_THROW(EncontraValor("select nextval('contador') + :0", VarArrayOf({1, 2})), EListError);
  // nextval would have set is_called, and no rollback undoes that, so false proves the query never
  // reached the server.
  EXPECT_EQ(EncontraValor("select is_called from contador", Variant()), Variant(false));
}

TEST_F(ConsultaTest, FewerValuesThanMarkersRaiseTheStandardError) {
  try {
    EncontraValor("select :0::int + :1::int", VarArrayOf({1}));
    FAIL() << "ran without a value for :1";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().startsWith("Erro na abertura da tabela\r\r"));
    EXPECT_TRUE(e.Message().contains(":1"));
  }
}

TEST_F(ConsultaTest, ALostSessionRaisesTheStandardErrorAndTheProgramGoesOn) {
  Conexao().DerrubarSessao();
  try {
    EncontraValor("select 1", Variant());
    FAIL() << "ran on a terminated session";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().startsWith("Erro na abertura da tabela\r\r"));
    EXPECT_TRUE(e.Message().endsWith("\r\rselect 1"));
  }
  EXPECT_EQ(ScreenCursor(), crDefault);
  Conexao().Reconectar();
  // Temporary tables went with the old session, so this check uses none.
  EXPECT_EQ(EncontraValor("select 1", Variant()), Variant(1));
}
}  // namespace
