#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/Banco.h"
#include "tests/support/RegistroDeLogins.h"
#include "tests/support/ServidorMudo.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
TEST(TFDConnectionParams, NamesCompareWithoutCaseAndAnEmptyValueRemovesTheLine) {
  TFDConnection conexao;
  conexao.SetParams({"DriverID=PG", "Server=antigo", "Database=base"});
  conexao.SetParam("server", "novo");
  conexao.SetParam("DATABASE", "");
  conexao.SetParam("port", "5432");
  EXPECT_EQ(conexao.Params(), (QStringList{"DriverID=PG", "server=novo", "port=5432"}));
  EXPECT_EQ(conexao.Param("SERVER"), "novo");
  EXPECT_EQ(conexao.Param("database"), "");
}

// The first column of the first row, as the program's own query code reads it.
QString PelaConsulta(TFDConnection& conexao, const QString& sql) {
  TFDQuery query(&conexao);
  query.SetSQL(sql);
  query.Open();
  return query.Fields(0)->AsString();
}

void Configurar(TFDConnection& conexao, const QString& usuario, const QString& senha,
                const QString& nomeBanco) {
  conexao.SetParam("server", banco::Host());
  conexao.SetParam("port", banco::Porta());
  conexao.SetParam("user_name", usuario);
  conexao.SetParam("password", senha);
  conexao.SetParam("database", nomeBanco);
}

// Values that break a pasted connection string must reach the server as they are.
TEST(TFDConnectionOpen, PasswordAndDatabaseNameWithBlanksQuotesBackslashesAndEqualsConnect) {
  const QString senha = QStringLiteral("s e'n\"h\\a=1 x");
  const QString nomeBanco = QStringLiteral("banco = 'de' \\ teste");
  banco::ExecutarComoAdmin("DROP DATABASE IF EXISTS \"banco = 'de' \\ teste\"");
  banco::ExecutarComoAdmin("DROP ROLE IF EXISTS trv_especial");
  banco::ExecutarComoAdmin("CREATE ROLE trv_especial LOGIN PASSWORD 's e''n\"h\\a=1 x'");
  banco::ExecutarComoAdmin("CREATE DATABASE \"banco = 'de' \\ teste\"");
  // A database whose own date style is not the one the data layer reads.
  banco::ExecutarComoAdmin("ALTER DATABASE \"banco = 'de' \\ teste\" SET DateStyle = 'SQL, DMY'");

  TFDConnection conexao;
  Configurar(conexao, "trv_especial", senha, nomeBanco);
  ASSERT_NO_THROW(conexao.Open());
  EXPECT_TRUE(conexao.Connected());
  EXPECT_EQ(banco::ExecutarEm(conexao.Handle(), "select current_database()"), nomeBanco);
  EXPECT_EQ(banco::ExecutarEm(conexao.Handle(), "show client_encoding"), "UTF8");
  EXPECT_EQ(banco::ExecutarEm(conexao.Handle(), "show application_name"), "trevalis");
  EXPECT_EQ(PelaConsulta(conexao, "select date '2024-03-05'::text"), "2024-03-05");
  conexao.Close();
  EXPECT_FALSE(conexao.Connected());

  banco::ExecutarComoAdmin("DROP DATABASE \"banco = 'de' \\ teste\"");
  banco::ExecutarComoAdmin("DROP ROLE trv_especial");
}

// A network gone silent (a cable pulled, a VPN dropped) must not hold a query for the system's
// two hours of keepalive idle time.
TEST(TFDConnectionOpen, TheSessionGivesUpASilentNetworkWithinHalfAMinute) {
  TFDConnection conexao;
  Configurar(conexao, banco::UsuarioLeitura(), banco::SenhaLeitura(), banco::Banco());
  conexao.Open();
  banco::ConferirAjustesDeRedeMuda(conexao.Handle());
}

// Money is text laid out by the session's lc_monetary: under a three-decimal locale one and a half
// is written 1.500, which must not read as fifteen hundred.
TEST(TFDConnectionOpen, MoneyReadsExactlyUnderAThreeDecimalMonetaryLocale) {
  // The locales the server's machine had when the cluster was made.
  const QString local = banco::ConsultarComoAdmin(
      "select coalesce(min(collname), '') from pg_collation "
      "where collname in ('ar_BH.utf8', 'ar_KW.utf8')");
  if (local.isEmpty()) {
    GTEST_SKIP() << "the server's machine has no three-decimal monetary locale (ar_BH, ar_KW)";
  }
  banco::ExecutarComoAdmin("DROP DATABASE IF EXISTS trv_dinar");
  banco::ExecutarComoAdmin("CREATE DATABASE trv_dinar");
  banco::ExecutarComoAdmin(
      QStringLiteral("ALTER DATABASE trv_dinar SET lc_monetary = '%1'").arg(local));
  {
    TFDConnection conexao;
    Configurar(conexao, banco::UsuarioLeitura(), banco::SenhaLeitura(), "trv_dinar");
    conexao.Open();
    EXPECT_EQ(conexao.MoneyDecimals(), 3);
    TFDQuery query(&conexao);
    query.SetSQL("select 1.5::money");
    query.Open();
    EXPECT_EQ(query.Fields(0)->Value(), Variant(TCurrency{15000}));
  }
  banco::ExecutarComoAdmin("DROP DATABASE trv_dinar");
}

// The program writes nothing, so every statement it sends refuses to write, even to make a
// temporary table, whatever the session's own default says: the transaction is read-only by
// itself, as it must be behind a pooler that shares server sessions.
TEST(TFDConnectionOpen, EveryStatementRunsInATransactionThatOnlyReads) {
  TFDConnection conexao;
  conexao.Open();
  EXPECT_EQ(PelaConsulta(conexao, "show transaction_read_only"), "on");
  // A session told to write by default still does not.
  EXPECT_EQ(
      PelaConsulta(conexao, "select set_config('default_transaction_read_only', 'off', false)"),
      "off");
  for (const char* escrita :
       {"create temp table escrita (x int)", "delete from movest where false returning 1",
        "insert into movest select * from movest limit 0 returning 1"}) {
    TFDQuery query(&conexao);
    query.SetSQL(escrita);
    try {
      query.Open();
      ADD_FAILURE() << "ran " << escrita;
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message().contains("read-only transaction")) << e.Message().toStdString();
    }
    // The failed transaction was rolled back: the session reads on.
    EXPECT_EQ(PelaConsulta(conexao, "select 1"), "1");
  }
}

TEST(TFDConnectionOpen, FailureRaisesTheClientLibraryMessageWithoutThePassword) {
  const QString senha = QStringLiteral("senha-errada-123");
  TFDConnection conexao;
  Configurar(conexao, banco::UsuarioLeitura(), senha, banco::Banco());
  try {
    conexao.Open();
    FAIL() << "connected with a wrong password";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(banco::UsuarioLeitura())) << e.Message().toStdString();
    EXPECT_FALSE(e.Message().contains(senha));
  }
  EXPECT_FALSE(conexao.Connected());
}

// A login of its own, so that the server's count of its sessions is the test's alone.
class TFDConnectionStart : public ::testing::Test {
 protected:
  static constexpr const char* kUsuario = "trv_partida";
  static constexpr const char* kSenha = "senha-da-partida-1";
  static void SetUpTestSuite() {
    banco::ExecutarComoAdmin("DROP ROLE IF EXISTS trv_partida");
    banco::ExecutarComoAdmin("CREATE ROLE trv_partida LOGIN PASSWORD 'senha-da-partida-1'");
  }
  static void TearDownTestSuite() {
    banco::EsperarSessoes(kUsuario, 0);
    banco::ExecutarComoAdmin("DROP ROLE trv_partida");
  }
  void SetUp() override {
    ASSERT_TRUE(banco::EsperarSessoes(kUsuario, 0));
    Configurar(fConexao, kUsuario, kSenha, banco::Banco());
  }
  TFDConnection fConexao;
};

// The server opens the session while the caller goes on; Open then takes that one session, with
// every setting it would have had opened at once.
TEST_F(TFDConnectionStart, TheServerOpensTheSessionBeforeOpenWhichTakesItWithItsSettings) {
  fConexao.Start();
  EXPECT_FALSE(fConexao.Connected());
  ASSERT_TRUE(banco::EsperarSessoes(kUsuario, 1)) << "the session did not open before Open";
  fConexao.Open();
  ASSERT_TRUE(fConexao.Connected());
  EXPECT_EQ(banco::SessoesDe(kUsuario), 1);
  for (const auto& [sql, esperado] : std::vector<std::pair<const char*, const char*>>{
           {"show application_name", "trevalis"},
           {"show client_encoding", "UTF8"},
           {"show transaction_read_only", "on"},
           {"select date '2024-03-05'::text", "2024-03-05"},
           {"show IntervalStyle", "postgres"}}) {
    EXPECT_EQ(PelaConsulta(fConexao, sql), esperado) << sql;
  }
  EXPECT_EQ(fConexao.MoneyDecimals(), 2);
  banco::ConferirAjustesDeRedeMuda(fConexao.Handle());
  // The site's environment is left as it was, for the viewer it hands the session to.
  EXPECT_FALSE(qEnvironmentVariableIsSet("PGTARGETSESSIONATTRS"));
}

// Parameters changed after the start are the ones the session opens with; the start's own
// session is dropped, not left open beside it.
TEST_F(TFDConnectionStart, ParametersChangedAfterTheStartOpenTheirOwnSessionAlone) {
  fConexao.SetParam("database", "trv_banco_que_nao_existe");
  fConexao.Start();
  fConexao.SetParam("database", banco::Banco());
  fConexao.Start();
  fConexao.Open();
  ASSERT_TRUE(fConexao.Connected());
  EXPECT_EQ(banco::ExecutarEm(fConexao.Handle(), "select current_database()"), banco::Banco());
  EXPECT_TRUE(banco::EsperarSessoes(kUsuario, 1));
}

TEST_F(TFDConnectionStart, CloseDropsAStartedSession) {
  fConexao.Start();
  ASSERT_TRUE(banco::EsperarSessoes(kUsuario, 1));
  fConexao.Close();
  EXPECT_FALSE(fConexao.Connected());
  EXPECT_TRUE(banco::EsperarSessoes(kUsuario, 0));
  EXPECT_EQ(fConexao.Handle(), nullptr);
}

// Every way of failing raises libpq's own message, as its blocking connect gives it, whether the
// session was started early or opened at once.
struct FalhaDeConexao {
  const char* descricao;
  std::function<void(TFDConnection&)> estragar;
};

class TFDConnectionFailure : public ::testing::TestWithParam<FalhaDeConexao> {};

QString MensagemDoLibpq(const TFDConnection& conexao) {
  std::vector<QByteArray> valores;
  std::vector<const char*> chaves;
  for (const auto& [nome, chave] :
       std::vector<std::pair<const char*, const char*>>{{"server", "host"},
                                                        {"port", "port"},
                                                        {"user_name", "user"},
                                                        {"password", "password"},
                                                        {"database", "dbname"}}) {
    if (conexao.Param(nome).isEmpty()) continue;
    chaves.push_back(chave);
    valores.push_back(conexao.Param(nome).toUtf8());
  }
  std::vector<const char*> ponteiros;
  for (const QByteArray& valor : valores) ponteiros.push_back(valor.constData());
  chaves.push_back(nullptr);
  ponteiros.push_back(nullptr);
  const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(
      PQconnectdbParams(chaves.data(), ponteiros.data(), 0), PQfinish);
  return QStringLiteral("Não foi possível conectar ao banco de dados: ") +
         QString::fromUtf8(PQerrorMessage(conn.get())).trimmed();
}

TEST_P(TFDConnectionFailure, RaisesTheClientLibraryMessageStartedEarlyOrNot) {
  for (const bool antecipada : {false, true}) {
    TFDConnection conexao;
    Configurar(conexao, banco::UsuarioLeitura(), banco::SenhaLeitura(), banco::Banco());
    GetParam().estragar(conexao);
    if (antecipada) conexao.Start();
    try {
      conexao.Open();
      ADD_FAILURE() << "connected";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), MensagemDoLibpq(conexao)) << "started early: " << antecipada;
    }
    EXPECT_FALSE(conexao.Connected());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, TFDConnectionFailure,
    ::testing::Values(
        FalhaDeConexao{"wrong_password",
                       [](TFDConnection& c) { c.SetParam("password", "errada-9"); }},
        FalhaDeConexao{"unknown_database",
                       [](TFDConnection& c) { c.SetParam("database", "trv_nao_existe"); }},
        FalhaDeConexao{"unknown_host",
                       [](TFDConnection& c) { c.SetParam("server", "servidor.invalid"); }},
        FalhaDeConexao{"server_down",
                       [](TFDConnection& c) {
                         c.SetParam("server", "127.0.0.1");
                         c.SetParam("port", "1");
                       }},
        FalhaDeConexao{"non_numeric_port", [](TFDConnection& c) { c.SetParam("port", "abc"); }}),
    [](const auto& info) { return std::string(info.param.descricao); });

// One server is logged into once; of a host list, the first server that answers is kept and only
// the servers after it are asked for a standby (a standby is taken first: tests/replica).
TEST(TFDConnectionLogins, OneServerIsOneLoginAndAListOfPrimariesOnePerServer) {
  const banco::LoginProprio login("trv_logins", "senha-dos-logins-1");
  const banco::RegistroDeLogins registro;
  const struct {
    const char* nome;
    QString servidores;
    int logins;
  } casos[] = {{"one server", banco::Host(), 1},
               {"the primary under two names", banco::Host() + ",127.0.0.1", 2}};
  for (const auto& caso : casos) {
    const int antes = registro.Logins("trv_logins");
    TFDConnection conexao;
    Configurar(conexao, "trv_logins", "senha-dos-logins-1", banco::Banco());
    conexao.SetParam("server", caso.servidores);
    ASSERT_NO_THROW(conexao.Open()) << caso.nome;
    EXPECT_EQ(registro.Logins("trv_logins") - antes, caso.logins) << caso.nome;
  }
}

// libpq counts its connect timeout in whole seconds, so one timeout of T lasts between T-1 and T
// seconds, and two at least 2T-2: with T = 4, one silent server is paid at most once when the
// opening ends before 6 seconds.
constexpr int kPrazo = 4;

TEST(TFDConnectionSilentServer, ASilentServerBeforeAHealthyOneCostsItsTimeoutOnce) {
  const ServidorMudo mudo;
  const VariavelTemporaria prazo("PGCONNECT_TIMEOUT", QByteArray::number(kPrazo));
  TFDConnection conexao;
  Configurar(conexao, banco::UsuarioLeitura(), banco::SenhaLeitura(), banco::Banco());
  conexao.SetParam("server", "127.0.0.1," + banco::Host());
  conexao.SetParam("port", mudo.Porta() + ',' + banco::Porta());
  QElapsedTimer relogio;
  relogio.start();
  ASSERT_NO_THROW(conexao.Open());
  EXPECT_GE(relogio.elapsed(), (kPrazo - 1) * 1000) << "the silent server was not tried";
  EXPECT_LT(relogio.elapsed(), kPrazo * 1500);
}

TEST(TFDConnectionSilentServer, AListOfDeadServersNamesEachOnceInTheError) {
  const ServidorMudo mudo;
  const VariavelTemporaria prazo("PGCONNECT_TIMEOUT", QByteArray::number(kPrazo));
  const QString recusada = PortaRecusada();
  for (const QStringList& portas : {QStringList{"1", recusada}, QStringList{mudo.Porta(), "1"}}) {
    TFDConnection conexao;
    Configurar(conexao, banco::UsuarioLeitura(), banco::SenhaLeitura(), banco::Banco());
    conexao.SetParam("server", "127.0.0.1,127.0.0.1");
    conexao.SetParam("port", portas.join(u','));
    try {
      conexao.Open();
      ADD_FAILURE() << "connected";
    } catch (const EDatabaseError& e) {
      for (const QString& porta : portas) {
        EXPECT_EQ(e.Message().count("port " + porta + " failed"), 1) << e.Message().toStdString();
      }
    }
  }
}
}  // namespace
