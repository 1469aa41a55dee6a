#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/Banco.h"
#include "tests/support/ConexaoTeste.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <ostream>

namespace {
// A read-only query over the data module's session.
class ReconexaoTest : public BancoTest {
 protected:
  TFDQuery& Consulta() {
    fQuery.SetConnection(&Conexao().Conexao());
    fQuery.SetSQL("select generate_series(1, :0) as n");
    fQuery.Params()[0].Value = 3;
    fQuery.ReadOnlyCommand = true;
    return fQuery;
  }
  TFDQuery fQuery;
};

void ExpectThreeRows(TFDQuery& query) {
  ASSERT_TRUE(query.Active());
  EXPECT_EQ(query.RecordCount(), 3);
  query.SetRecNo(3);
  EXPECT_EQ(query.Fields(0)->AsString(), "3");
}

struct PerdaDeSessao {
  const char* nome;
  std::function<void(ConexaoTeste&)> perder;
};
void PrintTo(const PerdaDeSessao& perda, std::ostream* os) {
  *os << perda.nome;
}

class ReconexaoAposPerda : public ReconexaoTest,
                           public ::testing::WithParamInterface<PerdaDeSessao> {};

TEST_P(ReconexaoAposPerda, TheNextReadOnlyQueryReconnectsAndReturnsItsRows) {
  Consulta().Open();
  fQuery.Close();
  const int backendAntes = PQbackendPID(Conexao().Conexao().Handle());
  GetParam().perder(Conexao());
  fQuery.Open();
  ExpectThreeRows(fQuery);
  EXPECT_NE(PQbackendPID(Conexao().Conexao().Handle()), backendAntes);
}

INSTANTIATE_TEST_SUITE_P(
    Perdas, ReconexaoAposPerda,
    ::testing::Values(
        PerdaDeSessao{"BackendTerminated", [](ConexaoTeste& c) { c.DerrubarSessao(); }},
        PerdaDeSessao{"ServerRestarted", [](ConexaoTeste&) { banco::ReiniciarServidor(); }}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ReconexaoTest, WhileTheServerIsDownEachQueryGivesTheClearErrorAndTheFirstAfterItWorks) {
  {
    const banco::ServidorParado parado;
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
      try {
        Consulta().Open();
        FAIL() << "opened with the server down";
      } catch (const EDatabaseError& e) {
        const QString inicio = QStringLiteral("A conexão com o banco de dados foi perdida: ");
        EXPECT_TRUE(e.Message().startsWith(inicio)) << e.Message().toStdString();
        EXPECT_GT(e.Message().size(), inicio.size()) << "without libpq's reason";
      }
      EXPECT_FALSE(fQuery.Active());
    }
  }
  Consulta().Open();
  ExpectThreeRows(fQuery);
}

// A query the caller did not mark read-only may have written: it is never repeated.
TEST_F(ReconexaoTest, AQueryNotMarkedReadOnlyFailsAndLeavesTheSessionLost) {
  Conexao().DerrubarSessao();
  Consulta().ReadOnlyCommand = false;
  EXPECT_THROW(fQuery.Open(), EDatabaseError);
  EXPECT_TRUE(Conexao().Conexao().Lost());
  fQuery.ReadOnlyCommand = true;
  fQuery.Open();
  ExpectThreeRows(fQuery);
}

// Settings of the login's own that differ from the program's must not come back with the new
// session.
TEST(Reconexao, TheNewSessionHasTheProgramsSettings) {
  banco::ExecutarComoAdmin("DROP ROLE IF EXISTS trv_reconexao");
  banco::ExecutarComoAdmin("CREATE ROLE trv_reconexao LOGIN PASSWORD 'reconexao'");
  banco::ExecutarComoAdmin(
      "ALTER ROLE trv_reconexao SET client_encoding = 'LATIN1';"
      "ALTER ROLE trv_reconexao SET DateStyle = 'SQL, DMY';"
      "ALTER ROLE trv_reconexao SET IntervalStyle = 'sql_standard';"
      "ALTER ROLE trv_reconexao SET application_name = 'outro'");
  {
    TFDConnection conexao;
    conexao.SetParam("server", banco::Host());
    conexao.SetParam("port", banco::Porta());
    conexao.SetParam("user_name", "trv_reconexao");
    conexao.SetParam("password", "reconexao");
    conexao.SetParam("database", banco::Banco());
    conexao.Open();
    banco::ExecutarComoAdmin(QStringLiteral("select pg_terminate_backend(%1, 10000)")
                                 .arg(PQbackendPID(conexao.Handle())));
    TFDQuery query(&conexao);
    query.ReadOnlyCommand = true;
    query.SetSQL(
        "select current_setting('client_encoding') as encoding,"
        " current_setting('DateStyle') as datestyle, interval '1 day 2 hours'::text as intervalo,"
        " current_setting('application_name') as aplicacao, date '2024-03-05'::text as data");
    query.Open();
    EXPECT_EQ(query.FieldByName("encoding")->AsString(), "UTF8");
    EXPECT_TRUE(query.FieldByName("datestyle")->AsString().startsWith("ISO,"));
    EXPECT_EQ(query.FieldByName("intervalo")->AsString(), "1 day 02:00:00");
    EXPECT_EQ(query.FieldByName("aplicacao")->AsString(), "trevalis");
    EXPECT_EQ(query.FieldByName("data")->AsString(), "2024-03-05");
  }
  banco::ExecutarComoAdmin("DROP ROLE trv_reconexao");
}
}  // namespace
