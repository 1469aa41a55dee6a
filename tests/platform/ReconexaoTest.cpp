#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/Banco.h"
#include "tests/support/ConexaoTeste.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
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

// A new session would read another snapshot than the transaction's: the loss is an error, once, and
// the query after it opens a new session.
TEST_P(ReconexaoAposPerda, InsideATransactionTheLossIsAnErrorAndTheNextQueryReconnects) {
  Conexao().Conexao().StartTransaction({});
  Consulta().Open();
  fQuery.Close();
  GetParam().perder(Conexao());
  try {
    fQuery.Open();
    FAIL() << "the transaction's query ran on a new session";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("A conexão com o banco de dados foi perdida durante uma transação: ")))
        << e.Message().toStdString();
  }
  EXPECT_FALSE(fQuery.Active());
  fQuery.Open();
  ExpectThreeRows(fQuery);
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

// For its life, at most a minute, the loopback drops every packet of one TCP session of this
// process, both ways, and nothing of any other: the session's network goes silent, as with a
// pulled cable. A detached shell lifts the silence after the minute even if this process dies, so
// a query that hangs ends and no rule outlives the test.
class RedeMuda {
 public:
  explicit RedeMuda(int socket) {
    sockaddr_storage local{};
    socklen_t tamanho = sizeof local;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &tamanho) != 0 ||
        (local.ss_family != AF_INET && local.ss_family != AF_INET6)) {
      fMotivo = QStringLiteral("the session is not on TCP");
      return;
    }
    const bool ipv4 = local.ss_family == AF_INET;
    const QString comando = ipv4 ? QStringLiteral("iptables") : QStringLiteral("ip6tables");
    if (QStandardPaths::findExecutable(comando).isEmpty()) {
      fMotivo = comando + QStringLiteral(" is not installed");
      return;
    }
    const QString porta =
        QString::number(ntohs(ipv4 ? reinterpret_cast<const sockaddr_in*>(&local)->sin_port
                                   : reinterpret_cast<const sockaddr_in6*>(&local)->sin6_port));
    for (const char* sentido : {"--sport", "--dport"}) {
      fRemocoes << QStringLiteral("%1 -w -D INPUT -i lo -p tcp %2 %3 -j DROP")
                       .arg(comando, QString::fromLatin1(sentido), porta);
      QString insercao = fRemocoes.last();
      if (!Executar(insercao.replace(QStringLiteral(" -D "), QStringLiteral(" -I ")))) {
        fMotivo = comando + QStringLiteral(" cannot add a rule here (no root or no netfilter)");
        return;
      }
    }
    QProcess::startDetached(QStringLiteral("sh"), {"-c", QStringLiteral("sleep 60; ") +
                                                             fRemocoes.join(QStringLiteral("; "))});
  }
  ~RedeMuda() {
    for (const QString& remocao : fRemocoes) Executar(remocao);
  }
  RedeMuda(const RedeMuda&) = delete;
  RedeMuda& operator=(const RedeMuda&) = delete;

  // Empty when the session's network is silent; otherwise why it could not be made so.
  const QString& Motivo() const { return fMotivo; }

 private:
  static bool Executar(const QString& comando) {
    QProcess processo;
    processo.start(QStringLiteral("sh"), {"-c", comando});
    return processo.waitForFinished(30'000) && processo.exitStatus() == QProcess::NormalExit &&
           processo.exitCode() == 0;
  }

  QStringList fRemocoes;
  QString fMotivo;
};

// A query sent into a network that went silent gives the session up within about half a minute
// instead of blocking the window for hours, and runs again on a new session.
TEST(Reconexao, AQueryOverASilentNetworkEndsWithinHalfAMinuteOnANewSession) {
  TFDConnection conexao;
  conexao.SetParam("server", banco::Host());
  conexao.SetParam("port", banco::Porta());
  conexao.SetParam("user_name", banco::UsuarioLeitura());
  conexao.SetParam("password", banco::SenhaLeitura());
  conexao.SetParam("database", banco::Banco());
  conexao.Open();
  const int backendAntes = PQbackendPID(conexao.Handle());
  TFDQuery query(&conexao);
  query.SetSQL("select 1 as n");
  QElapsedTimer relogio;
  {
    const RedeMuda muda(PQsocket(conexao.Handle()));
    if (!muda.Motivo().isEmpty()) GTEST_SKIP() << muda.Motivo().toStdString();
    relogio.start();
    query.Open();
  }
  EXPECT_LT(relogio.elapsed(), 40'000);
  EXPECT_EQ(query.Fields(0)->AsString(), "1");
  EXPECT_NE(PQbackendPID(conexao.Handle()), backendAntes);
}
}  // namespace
