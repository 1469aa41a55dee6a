/*
 * Counts a user's logins by reading PostgreSQL's own log files. The constructor finds the
 * cluster's log, turns log_connections on, waits until the server reports it, and only then notes
 * each file's size. Logins reads from those sizes onward, so earlier lines stay out of the count.
 * The destructor resets the setting. LoginProprio supplies a role whose name no other session
 * shares, created before the test's logins and dropped after its sessions end.
 */
#include "tests/support/RegistroDeLogins.h"

#include "tests/support/Banco.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QThread>
#include <chrono>

namespace banco {
namespace {
// The log file pg_lsclusters gives for the cluster on the tests' port (pg_virtualenv's own).
QString ArquivoDoLog() {
  QProcess lista;
  lista.start(QStringLiteral("pg_lsclusters"), {QStringLiteral("--no-header")});
  if (!lista.waitForFinished(30'000)) return QString();
  for (const QString& linha : QString::fromLocal8Bit(lista.readAllStandardOutput()).split(u'\n')) {
    // The columns are padded with runs of blanks; simplified makes each run one space, so field 2
    // is the port and the last field the log file.
    const QStringList campos = linha.simplified().split(u' ');
    if (campos.size() >= 7 && campos[2] == Porta()) return campos.last();
  }
  return QString();
}

void LigarRegistro(bool ligado) {
  ExecutarComoAdmin(ligado ? QStringLiteral("ALTER SYSTEM SET log_connections = on")
                           : QStringLiteral("ALTER SYSTEM RESET log_connections"));
  ConsultarComoAdmin(QStringLiteral("select pg_reload_conf()"));
}
}  // namespace

RegistroDeLogins::RegistroDeLogins(const QStringList& outrosLogs) {
  const QString doCluster = ArquivoDoLog();
  if (doCluster.isEmpty()) ADD_FAILURE() << "no log file of the throwaway cluster (pg_lsclusters)";
  LigarRegistro(true);
  // The postmaster reads its configuration again in its own time; a new session shows when.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ConsultarComoAdmin(QStringLiteral("show log_connections")) != u"on") {
    if (std::chrono::steady_clock::now() > limite) {
      ADD_FAILURE() << "log_connections never took effect";
      break;
    }
    QThread::msleep(20);
  }
  for (const QString& arquivo : QStringList{doCluster} + outrosLogs) {
    fArquivos.append({arquivo, QFile(arquivo).size()});
  }
}

RegistroDeLogins::~RegistroDeLogins() {
  LigarRegistro(false);
}

int RegistroDeLogins::Logins(const QString& usuario) const {
  // The trailing space ends the name: a search for "ana" does not count a login of "ana2".
  const QByteArray autorizado = "connection authorized: user=" + usuario.toUtf8() + ' ';
  int logins = 0;
  for (const auto& [arquivo, inicio] : fArquivos) {
    QFile log(arquivo);
    if (!log.open(QIODevice::ReadOnly) || !log.seek(inicio)) {
      ADD_FAILURE() << "cannot read " << arquivo.toStdString();
      continue;
    }
    while (!log.atEnd()) logins += log.readLine().contains(autorizado) ? 1 : 0;
  }
  return logins;
}

LoginProprio::LoginProprio(const QString& usuario, const QString& senha) : fUsuario(usuario) {
  // A role left behind by an interrupted run would make CREATE ROLE fail.
  ExecutarComoAdmin(QStringLiteral("DROP ROLE IF EXISTS %1").arg(usuario));
  ExecutarComoAdmin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(usuario, senha));
}

LoginProprio::~LoginProprio() {
  EsperarSessoes(fUsuario, 0);
  ExecutarComoAdmin(QStringLiteral("DROP ROLE %1").arg(fUsuario));
}
}  // namespace banco
