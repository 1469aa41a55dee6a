/*
 * Gives tests their access to the throwaway PostgreSQL cluster: environment variables supply the
 * settings, short-lived admin connections run SQL, and pg_ctlcluster stops and starts the server.
 * Each admin call opens a connection of its own and closes it on return, so temporary tables and
 * open transactions do not carry over to the next call. Failed SQL and failed server commands are
 * recorded as non-fatal test failures, after which the caller goes on.
 */
#include "tests/support/Banco.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace banco {
namespace {
QString Ambiente(const char* nome, const char* padrao) {
  const QByteArray valor = qgetenv(nome);
  // An empty variable counts as unset: PGPORT="" gives 5432.
  return valor.isEmpty() ? QString::fromLatin1(padrao) : QString::fromLocal8Bit(valor);
}

using Conexao = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

Conexao ConectarComoAdmin(const QString& banco, const QString& porta = QString()) {
  // What is not given comes from PGDATABASE and PGPORT.
  const QByteArray nome = banco.toUtf8();
  const QByteArray numero = porta.toUtf8();
  std::vector<const char*> keywords;
  std::vector<const char*> values;
  // The vectors hold pointers into `nome` and `numero`, which must therefore outlive the connect
  // call. With only `porta` "6432" given they become {"port", nullptr} and {"6432", nullptr};
  // libpq stops reading at the null.
  for (const auto& [keyword, value] : {std::pair{"dbname", &nome}, std::pair{"port", &numero}}) {
    if (value->isEmpty()) continue;
    keywords.push_back(keyword);
    values.push_back(value->constData());
  }
  keywords.push_back(nullptr);
  values.push_back(nullptr);
  Conexao conn(PQconnectdbParams(keywords.data(), values.data(), 0), PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    ADD_FAILURE() << "admin connection: " << PQerrorMessage(conn.get());
  }
  return conn;
}

// pg_virtualenv names its cluster "regress" and exports the version and the folder of its
// configuration, which pg_ctlcluster reads.
void ControlarServidor(const QString& acao) {
  const QString versao = Ambiente("PGVERSION", "");
  // Without both variables no command is run, so a server that merely happens to be reachable is
  // left alone.
  if (versao.isEmpty() || qEnvironmentVariableIsEmpty("PG_CLUSTER_CONF_ROOT")) {
    ADD_FAILURE() << "no throwaway cluster: run the tests under pg_virtualenv";
    return;
  }
  QProcess processo;
  processo.setProcessChannelMode(QProcess::ForwardedChannels);
  processo.start(QStringLiteral("pg_ctlcluster"), {versao, QStringLiteral("regress"), acao});
  if (!processo.waitForFinished(120'000) || processo.exitStatus() != QProcess::NormalExit ||
      processo.exitCode() != 0) {
    ADD_FAILURE() << "pg_ctlcluster " << acao.toStdString() << " failed";
  }
}
}  // namespace

QString Host() {
  return Ambiente("PGHOST", "localhost");
}
QString Porta() {
  return Ambiente("PGPORT", "5432");
}
QString Banco() {
  return Ambiente("PGDATABASE", "trevalis_demo");
}
QString UsuarioLeitura() {
  return Ambiente("TREVALIS_DEMO_USER", "trevalis_leitura");
}
QString SenhaLeitura() {
  return Ambiente("TREVALIS_DEMO_PASSWORD", "");
}

QString ExecutarEm(PGconn* conn, const QString& sql) {
  // Of several statements in one string, PQexec returns only the last result, or that of the
  // failed one, where it stops. On a broken connection it returns null, which PQresultStatus
  // reports as a fatal error.
  Resultado result(PQexec(conn, sql.toUtf8().constData()), PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    ADD_FAILURE() << sql.toStdString() << ": " << PQresultErrorMessage(result.get());
  }
  // A command without rows, an SQL NULL and an error all come back as an empty string.
  if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0) return QString();
  return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

void ExecutarComoAdmin(const QString& sql, const QString& banco) {
  // The temporary connection lives to the end of the full expression, so it stays open while the
  // SQL runs.
  ExecutarEm(ConectarComoAdmin(banco).get(), sql);
}

QString ConsultarComoAdmin(const QString& sql, const QString& porta) {
  return ExecutarEm(ConectarComoAdmin(QString(), porta).get(), sql);
}

void ReiniciarServidor() {
  // Not "restart": it asks a pid file that every concurrent throwaway cluster of this version and
  // name shares whether the cluster runs, and may skip the stop.
  ControlarServidor(QStringLiteral("stop"));
  ControlarServidor(QStringLiteral("start"));
}

ServidorParado::ServidorParado() {
  ControlarServidor(QStringLiteral("stop"));
}

// Also runs when a fatal assertion leaves the test early, so later tests find the server up again.
ServidorParado::~ServidorParado() {
  ControlarServidor(QStringLiteral("start"));
}

void ConferirAjustesDeRedeMuda(PGconn* conn) {
  // PQconninfo hands over an allocated array that the caller must free, ended by an entry with a
  // null keyword.
  const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> opcoes(PQconninfo(conn),
                                                                            PQconninfoFree);
  ASSERT_NE(opcoes, nullptr);
  QStringList ajustes;
  // The outer loop fixes the order of the list, so the comparison does not depend on the order of
  // libpq's options.
  for (const char* palavra : {"keepalives", "keepalives_idle", "keepalives_interval",
                              "keepalives_count", "tcp_user_timeout"}) {
    for (const PQconninfoOption* opcao = opcoes.get(); opcao->keyword; ++opcao) {
      if (qstrcmp(opcao->keyword, palavra) == 0) {
        ajustes << QString::fromLatin1(palavra) + u'=' + QString::fromUtf8(opcao->val);
      }
    }
  }
  // Ten idle seconds, then a probe every five: a silent peer is given up after 30 s, as is data
  // it never acknowledges.
  EXPECT_EQ(ajustes, (QStringList{"keepalives=1", "keepalives_idle=10", "keepalives_interval=5",
                                  "keepalives_count=3", "tcp_user_timeout=30000"}));
}

QString PortaLivre() {
  const int soquete = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves port 0, which asks the kernel to choose a free one; getsockname then
  // tells which it chose.
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  int porta = 0;
  if (bind(soquete, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 &&
      getsockname(soquete, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0) {
    // The port arrives in network byte order: without ntohs, 5432 would read as 14357 on a
    // little-endian machine.
    porta = ntohs(endereco.sin_port);
  }
  // Closed before the number is handed out, so that a server can bind the port.
  close(soquete);
  EXPECT_NE(porta, 0) << "no free loopback port";
  return QString::number(porta);
}

uid_t DonoDoServidor() {
  // The path comes from the server but is looked up locally, so the cluster must run on this
  // machine. Zeroed, because a failed stat still returns the field.
  struct stat dono {};
  EXPECT_EQ(
      stat(ConsultarComoAdmin(QStringLiteral("show data_directory")).toLocal8Bit().constData(),
           &dono),
      0);
  return dono.st_uid;
}

int SessoesDe(const QString& usuario) {
  return ConsultarComoAdmin(
             QStringLiteral("select count(*) from pg_stat_activity where usename = '%1'")
                 .arg(usuario))
      .toInt();
}

bool EsperarSessoes(const QString& usuario, int quantas) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polled because a session can stay listed for a moment after its client has disconnected. The
  // count comes before the deadline check, so a match at the first look returns without sleeping.
  while (SessoesDe(usuario) != quantas) {
    if (std::chrono::steady_clock::now() > limite) return false;
    QThread::msleep(20);
  }
  return true;
}

QStringList ArgumentosValidos() {
  return {Host(),
          Porta(),
          UsuarioLeitura(),
          SenhaLeitura(),
          Banco(),
          QStringLiteral("1"),
          QStringLiteral("7")};
}
}  // namespace banco
