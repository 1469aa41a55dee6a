// The program's own connection and query code through a connection pooler (Debian's pgbouncer,
// in its two pooling modes) and straight to the server: every statement reads, and only reads.
#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowStream.h"
#include "tests/support/Banco.h"
#include "tests/support/PgBouncer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
// Where a session goes: a pooling mode of pgbouncer, or none (the server itself).
class PoolerTest : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    banco::ExecutarComoAdmin("create table if not exists trv_pooler (x int)");
    banco::ExecutarComoAdmin("truncate trv_pooler; insert into trv_pooler values (1)");
    banco::ExecutarComoAdmin("grant select, insert, delete on trv_pooler to " +
                             banco::UsuarioLeitura());
  }
  static void TearDownTestSuite() { banco::ExecutarComoAdmin("drop table trv_pooler"); }

  void SetUp() override {
    const QString motivo =
        banco::PgBouncer::IniciarParaModo(fPooler, QString::fromLatin1(GetParam()));
    if (!motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
  }
  // A session of the demo's read-only login, opened as the program opens it. The login may
  // write to the test's table: only the program's transactions stop it.
  void Abrir(TFDConnection& conexao) {
    conexao.SetParam("server", fPooler ? QStringLiteral("127.0.0.1") : banco::Host());
    conexao.SetParam("port", fPooler ? fPooler->Porta() : banco::Porta());
    conexao.SetParam("user_name", banco::UsuarioLeitura());
    conexao.SetParam("password", banco::SenhaLeitura());
    conexao.SetParam("database", banco::Banco());
    conexao.Open();
  }

  std::optional<banco::PgBouncer> fPooler;
};

QString Primeiro(TFDConnection& conexao, const QString& sql) {
  TFDQuery query(&conexao);
  query.SetSQL(sql);
  query.Open();
  return query.Fields(0)->AsString();
}

// Each way the program's code sends a statement, and what the server says to a write through it.
struct Envio {
  const char* nome;
  std::function<void(TFDConnection&, const QString&)> enviar;
  const char* recusa;
};

void PeloStream(TFDConnection& conexao, const QString& sql, TRowStream::TPlan plano) {
  TRowStream linhas(conexao.Handle());
  linhas.Open(
      sql, [](const QString&) { return Variant(); }, plano);
  while (linhas.Next()) continue;
}

const Envio kEnvios[] = {
    {"query", [](TFDConnection& c, const QString& sql) { Primeiro(c, sql); },
     "read-only transaction"},
    {"stream",
     [](TFDConnection& c, const QString& sql) {
       PeloStream(c, sql, TRowStream::TPlan::WholeResult);
     },
     "read-only transaction"},
    // A cursor refuses a query that writes before it could run.
    {"cursor",
     [](TFDConnection& c, const QString& sql) { PeloStream(c, sql, TRowStream::TPlan::FirstRows); },
     "data-modifying"},
};

// The session settings hold whatever server session the pooler lends: the dates the data layer
// reads, the name a DBA sees, and read-only, although another client of the same pool has just
// told its server session to write by default.
TEST_P(PoolerTest, EveryStatementReadsWithTheDataLayersSettings) {
  TFDConnection outra;
  Abrir(outra);
  Primeiro(outra, "select set_config('default_transaction_read_only', 'off', false)");
  Primeiro(outra, "select set_config('DateStyle', 'SQL, DMY', false)");
  TFDConnection conexao;
  Abrir(conexao);
  for (const auto& [sql, esperado] : std::vector<std::pair<const char*, const char*>>{
           {"show transaction_read_only", "on"},
           {"select date '2024-03-05'::text", "2024-03-05"},
           {"select interval '1 day 2 hours'::text", "1 day 02:00:00"},
           {"show application_name", "trevalis"},
           {"show client_encoding", "UTF8"}}) {
    EXPECT_EQ(Primeiro(conexao, sql), esperado) << sql;
    EXPECT_EQ(Primeiro(outra, sql), esperado) << sql;
  }
}

TEST_P(PoolerTest, NoWayOfSendingAStatementWrites) {
  TFDConnection conexao;
  Abrir(conexao);
  for (const Envio& envio : kEnvios) {
    for (const char* escrita :
         {"with novas as (insert into trv_pooler values (2) returning x) select * from novas",
          "with apagadas as (delete from trv_pooler returning x) select * from apagadas"}) {
      SCOPED_TRACE(std::string(envio.nome) + ": " + escrita);
      try {
        envio.enviar(conexao, QString::fromLatin1(escrita));
        ADD_FAILURE() << "it wrote";
      } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(envio.recusa)) << e.Message().toStdString();
      }
      // The failed transaction is gone: the session reads on.
      EXPECT_EQ(Primeiro(conexao, "select count(*) from trv_pooler"), "1");
    }
  }
  EXPECT_EQ(banco::ConsultarComoAdmin("select string_agg(x::text, ',') from trv_pooler"), "1");
}

INSTANTIATE_TEST_SUITE_P(Modos, PoolerTest, ::testing::Values("direto", "transaction", "session"),
                         [](const auto& info) { return std::string(info.param); });
}  // namespace
