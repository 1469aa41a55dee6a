// The program's own connection and query code through a connection pooler (Debian's pgbouncer,
// in its two pooling modes) and straight to the server: every statement reads, and only reads.
#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowStream.h"
#include "tests/support/Banco.h"
#include "tests/support/PgBouncer.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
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
  TRowStream linhas(conexao);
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

// Every client of a pooler in transaction pooling with a pool of one shares its one server
// session, here on a database of the test's own whose defaults are not the server's, with an
// older copy of its table in another schema.
const QString kBancoProprio = QStringLiteral("trv_sessao_unica");

class SessaoUnicaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    banco::ExecutarComoAdmin("drop database if exists " + kBancoProprio + " with (force)");
    banco::ExecutarComoAdmin("create database " + kBancoProprio);
    for (const char* ajuste : {"statement_timeout = '7min'", "lock_timeout = '3min'",
                               "idle_in_transaction_session_timeout = '11min'"}) {
      banco::ExecutarComoAdmin("alter database " + kBancoProprio + " set " + ajuste);
    }
    banco::ExecutarComoAdmin(
        QStringLiteral(
            "create table estoque (quantidade numeric); insert into estoque values (12.5);"
            "create schema arquivo; create table arquivo.estoque (quantidade numeric);"
            "insert into arquivo.estoque values (3); grant usage on schema arquivo to %1;"
            "grant select on estoque, arquivo.estoque to %1")
            .arg(banco::UsuarioLeitura()),
        kBancoProprio);
  }
  static void TearDownTestSuite() {
    banco::ExecutarComoAdmin("drop database " + kBancoProprio + " with (force)");
  }

  // A session of the demo's login on the database, through the pooler or straight.
  static void Abrir(TFDConnection& conexao, const banco::PgBouncer* pooler) {
    conexao.SetParam("server", pooler ? QStringLiteral("127.0.0.1") : banco::Host());
    conexao.SetParam("port", pooler ? pooler->Porta() : banco::Porta());
    conexao.SetParam("user_name", banco::UsuarioLeitura());
    conexao.SetParam("password", banco::SenhaLeitura());
    conexao.SetParam("database", kBancoProprio);
    conexao.Open();
  }
  // What the one server session has for itself, outside any transaction of the program's.
  static QString DaSessao(TFDConnection& conexao, const char* sql) {
    return banco::ExecutarEm(conexao.Handle(), QString::fromLatin1(sql));
  }
  // The advisory locks held on the database, by any session.
  static QString TravasConsultivas() {
    return banco::ConsultarComoAdmin(
        "select count(*) from pg_locks join pg_database d on d.oid = database where locktype = "
        "'advisory' and datname = '" +
        kBancoProprio + "'");
  }

  banco::PgBouncer fPooler{QStringLiteral("transaction"),
                           {QStringLiteral("default_pool_size = 1")}};
};

// The first value of the statement's first row, sent each way the program sends one.
QString PrimeiroDoStream(TFDConnection& conexao, const QString& sql, TRowStream::TPlan plano) {
  TRowStream linhas(conexao);
  linhas.Open(
      sql, [](const QString&) { return Variant(); }, plano);
  QString valor;
  if (linhas.Next()) valor = QString::fromUtf8(linhas.Value(0).data());
  while (linhas.Next()) continue;
  return valor;
}
const std::pair<const char*, std::function<QString(TFDConnection&, const QString&)>> kLeituras[] = {
    {"query", Primeiro},
    {"stream",
     [](TFDConnection& c, const QString& sql) {
       return PrimeiroDoStream(c, sql, TRowStream::TPlan::WholeResult);
     }},
    {"cursor", [](TFDConnection& c, const QString& sql) {
       return PrimeiroDoStream(c, sql, TRowStream::TPlan::FirstRows);
     }}};

// Another client leaves settings on the session; each statement reads, and runs, with the
// session's own defaults (the database's here), as straight to the server.
TEST_F(SessaoUnicaTest, WhatAnotherClientLeftOnTheSessionReachesNoStatement) {
  TFDConnection outra;
  Abrir(outra, &fPooler);
  DaSessao(outra,
           "set search_path = arquivo, public; set statement_timeout = '2s';"
           "set lock_timeout = '2s'; set idle_in_transaction_session_timeout = '10ms';"
           "set extra_float_digits = 0");
  TFDConnection conexao;
  Abrir(conexao, &fPooler);
  TFDConnection direta;
  Abrir(direta, nullptr);
  for (const char* sql : {"select sum(quantidade)::text from estoque",
                          "select concat_ws(' | ', current_setting('search_path'),"
                          " current_setting('statement_timeout'), current_setting('lock_timeout'),"
                          " current_setting('idle_in_transaction_session_timeout'))",
                          "select (0.1::float8 + 0.2)::text"}) {
    const QString esperado = Primeiro(direta, QString::fromLatin1(sql));
    for (const auto& [nome, ler] : kLeituras) {
      EXPECT_EQ(ler(conexao, QString::fromLatin1(sql)), esperado) << nome << ": " << sql;
    }
  }
  EXPECT_EQ(DaSessao(outra, "show search_path"), "arquivo, public") << "not the session shared";

  // A transaction of several round trips (a report's) idle between them for longer than the
  // idle timeout left on the session: its own holds.
  conexao.StartTransaction({});
  const QString processo = Primeiro(conexao, "select pg_backend_pid()::text");
  const QString ocioso =
      QStringLiteral(
          "select coalesce(bool_or(clock_timestamp() - state_change > '50ms'), false) from "
          "pg_stat_activity where state = 'idle in transaction' and pid = %1")
          .arg(processo);
  QDeadlineTimer prazo(10000);
  while (banco::ConsultarComoAdmin(ocioso) != u"t" && !prazo.hasExpired()) QThread::msleep(10);
  EXPECT_EQ(banco::ConsultarComoAdmin(ocioso), "t") << "the session ended while idle";
  EXPECT_EQ(Primeiro(conexao, "select sum(quantidade)::text from estoque"), "12.5");
}

// Another client leaves timeouts of a millisecond; the session opens all the same, however long
// the catalog read that learns the session's own defaults takes (here: it waits for a lock).
TEST_F(SessaoUnicaTest, TheSessionOpensWhateverTimeoutsAnotherClientLeft) {
  TFDConnection outra;
  Abrir(outra, &fPooler);
  DaSessao(outra,
           "set statement_timeout = 1; set lock_timeout = 1;"
           "set idle_in_transaction_session_timeout = 1");
  const std::unique_ptr<PGconn, decltype(&PQfinish)> trava(
      PQconnectdb(("dbname=" + kBancoProprio).toUtf8().constData()), PQfinish);
  ASSERT_EQ(PQstatus(trava.get()), CONNECTION_OK) << PQerrorMessage(trava.get());
  banco::ExecutarEm(trava.get(),
                    "begin; lock table pg_catalog.pg_settings in access exclusive mode");
  TFDConnection conexao;
  QString erro;
  std::thread abertura([&] {
    try {
      Abrir(conexao, &fPooler);
    } catch (const EDatabaseError& e) {
      erro = e.Message();
    }
  });
  const QString esperando = QStringLiteral(
                                "select count(*) from pg_locks l join pg_database d on d.oid = "
                                "l.database where not granted and datname = '%1'")
                                .arg(kBancoProprio);
  QDeadlineTimer prazo(10000);
  while (banco::ConsultarComoAdmin(esperando) != u"1" && !prazo.hasExpired()) {
    QThread::msleep(10);
  }
  banco::ExecutarEm(trava.get(), "commit");
  abertura.join();
  ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(Primeiro(conexao, "select current_setting('statement_timeout')"), "7min");
  EXPECT_EQ(Primeiro(conexao, "select sum(quantidade)::text from estoque"), "12.5");
}

// How a report's transaction (StartTransaction, its last stream) may end, and a definition's SQL
// that sets session settings, takes an advisory lock or declares a cursor that outlives it.
struct FimDeTransacao {
  const char* nome;
  std::string sql;
  TRowStream::TPlan plano;
  bool falha;
};
void PrintTo(const FimDeTransacao& fim, std::ostream* os) {
  *os << fim.nome;
}

class FimDaTransacaoTest : public SessaoUnicaTest,
                           public ::testing::WithParamInterface<FimDeTransacao> {};

TEST_P(FimDaTransacaoTest, AReportsTransactionLeavesNothingOnTheSession) {
  const FimDeTransacao& fim = GetParam();
  TFDConnection conexao;
  Abrir(conexao, &fPooler);
  const QString antes = DaSessao(conexao, "show search_path");
  // And what another client left on the one server session: a cursor held beyond its transaction.
  TFDConnection outra;
  Abrir(outra, &fPooler);
  DaSessao(outra, "declare deixado cursor with hold for select 1");
  conexao.StartTransaction({});
  TRowStream linhas(conexao);
  linhas.LastOfTransaction = true;
  try {
    linhas.Open(
        QString::fromStdString(fim.sql), [](const QString&) { return Variant(); }, fim.plano);
    while (linhas.Next()) continue;
    EXPECT_FALSE(fim.falha);
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(fim.falha) << e.Message().toStdString();
  }
  EXPECT_EQ(TravasConsultivas(), "0");
  // The one server session, as the next client finds it.
  TFDConnection proxima;
  Abrir(proxima, &fPooler);
  EXPECT_EQ(DaSessao(proxima, "show search_path"), antes);
  EXPECT_EQ(DaSessao(proxima, "show statement_timeout"), "7min");
  EXPECT_EQ(DaSessao(proxima, "select count(*) from pg_cursors"), "0");
  EXPECT_EQ(Primeiro(proxima, "select sum(quantidade)::text from estoque"), "12.5");
}

// Left for the session, and the lock taken, before the rows come.
const std::string kDeixa =
    "select set_config('search_path', 'arquivo, public', false), "
    "set_config('statement_timeout', '2s', false), pg_advisory_lock(7)::text, g ";
INSTANTIATE_TEST_SUITE_P(
    Fins, FimDaTransacaoTest,
    ::testing::Values(
        FimDeTransacao{"with_its_last_rows", kDeixa + "from generate_series(1, 3) g",
                       TRowStream::TPlan::WholeResult, false},
        FimDeTransacao{"with_its_cursor_read", kDeixa + "from generate_series(1, 3) g",
                       TRowStream::TPlan::FirstRows, false},
        FimDeTransacao{"by_a_failure", kDeixa + ", 1 / (g - 1) from generate_series(1, 3) g",
                       TRowStream::TPlan::WholeResult, true},
        FimDeTransacao{"by_a_failure_in_its_cursor",
                       kDeixa + ", 1 / (g - 1) from generate_series(1, 3) g",
                       TRowStream::TPlan::FirstRows, true},
        // Not a query: the report fails, and the cursor goes with the transaction.
        FimDeTransacao{"declaring_a_held_cursor", "declare guardado cursor with hold for select 1",
                       TRowStream::TPlan::WholeResult, true}),
    [](const auto& info) { return std::string(info.param.nome); });
}  // namespace
