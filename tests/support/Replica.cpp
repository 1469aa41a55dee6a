#include "tests/support/Replica.h"

#include "tests/support/Banco.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace banco {
namespace {
// The primary's configuration, where pg_virtualenv keeps it (outside its data folder).
QString ConfiguracaoDoPrimario() {
  return qEnvironmentVariable("PG_CLUSTER_CONF_ROOT") + u'/' + qEnvironmentVariable("PGVERSION") +
         QStringLiteral("/regress/postgresql.conf");
}
}  // namespace

Replica::Replica() : fPorta(PortaLivre()) {
  Criar();
}

void Replica::Criar() {
  ASSERT_TRUE(fPasta.isValid());
  // The standby's files must belong to the user that runs the primary (postgres when the tests
  // run as root).
  const uid_t dono = DonoDoServidor();
  if (dono != geteuid()) {
    const passwd* usuario = getpwuid(dono);
    ASSERT_NE(usuario, nullptr);
    fDono = QString::fromLocal8Bit(usuario->pw_name);
    ASSERT_EQ(chown(fPasta.path().toLocal8Bit().constData(), dono, gid_t(-1)), 0);
  }
  // Copied from the primary through its replication connection (the PG* variables), with the
  // settings that make it follow the primary.
  Rodar(QStringLiteral("pg_basebackup"),
        {QStringLiteral("--pgdata=") + Dados(), QStringLiteral("--write-recovery-conf"),
         QStringLiteral("--checkpoint=fast")});
  QFile configuracao(Dados() + QStringLiteral("/postgresql.conf"));
  ASSERT_TRUE(configuracao.open(QIODevice::WriteOnly));
  // The primary's settings (locale, time zone, authentication files), then what must differ. A
  // query that holds back the replay is cancelled after a second rather than the default 30.
  configuracao.write(QStringLiteral("include '%1'\n"
                                    "data_directory = '%2'\n"
                                    "port = %3\n"
                                    "listen_addresses = 'localhost'\n"
                                    "unix_socket_directories = '%2'\n"
                                    "external_pid_file = ''\n"
                                    "cluster_name = 'replica'\n"
                                    "max_standby_streaming_delay = '1s'\n"
                                    "log_connections = on\n")
                         .arg(ConfiguracaoDoPrimario(), Dados(), fPorta)
                         .toLocal8Bit());
  configuracao.close();
  Iniciar();
}

Replica::~Replica() {
  if (fRodando) {
    Rodar(QStringLiteral("pg_ctl"),
          {QStringLiteral("--pgdata=") + Dados(), QStringLiteral("--mode=immediate"),
           QStringLiteral("--wait"), QStringLiteral("stop")});
  }
}

void Replica::Iniciar() {
  Rodar(QStringLiteral("pg_ctl"),
        {QStringLiteral("--pgdata=") + Dados(), QStringLiteral("--log=") + Log(),
         QStringLiteral("--wait"), QStringLiteral("start")});
  fRodando = true;
}

void Replica::Parar() {
  Rodar(QStringLiteral("pg_ctl"),
        {QStringLiteral("--pgdata=") + Dados(), QStringLiteral("--mode=fast"),
         QStringLiteral("--wait"), QStringLiteral("stop")});
  fRodando = false;
}

void Replica::AguardarReproducao() const {
  // Where the primary inserts, not where it has written out to: a commit that wrote nothing else
  // is not flushed at once, and may still wait in the primary's buffers.
  const QString inserido =
      ConsultarComoAdmin(QStringLiteral("select pg_current_wal_insert_lsn()"));
  Aguardar(QStringLiteral("select pg_last_wal_replay_lsn() >= '%1'::pg_lsn").arg(inserido),
           "replay up to where the primary inserts WAL");
}

void Replica::ReproduzirTransacao() const {
  // An id makes the transaction write a commit record, whose time the standby keeps once it
  // replays it. That commit is not flushed at once (the transaction wrote nothing else), so the
  // WAL written so far may not hold it yet: the wait is for its time, which is at least when the
  // transaction began, as the server writes it.
  const QString inicio =
      ConsultarComoAdmin(QStringLiteral("select now()::text from pg_current_xact_id()"));
  Aguardar(
      QStringLiteral("select coalesce(pg_last_xact_replay_timestamp() >= '%1', false)").arg(inicio),
      "replay a transaction committed on the primary");
}

void Replica::Aguardar(const QString& condicao, const char* oQue) const {
  QElapsedTimer relogio;
  relogio.start();
  while (ConsultarComoAdmin(condicao, fPorta) != u"t") {
    if (relogio.hasExpired(60'000)) {
      ADD_FAILURE() << "the standby did not " << oQue << ": " << condicao.toStdString();
      return;
    }
    QThread::msleep(20);
  }
}

void Replica::Rodar(const QString& programa, const QStringList& argumentos) const {
  const QString caminho = QStringLiteral("/usr/lib/postgresql/%1/bin/%2")
                              .arg(qEnvironmentVariable("PGVERSION"), programa);
  QProcess processo;
  // The owner may not enter the folder the tests run in.
  processo.setWorkingDirectory(fPasta.path());
  processo.setStandardOutputFile(QProcess::nullDevice());
  processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (fDono.isEmpty()) {
    processo.start(caminho, argumentos);
  } else {
    processo.start(
        QStringLiteral("runuser"),
        QStringList{QStringLiteral("-u"), fDono, QStringLiteral("--"), caminho} + argumentos);
  }
  if (!processo.waitForFinished(120'000) || processo.exitStatus() != QProcess::NormalExit ||
      processo.exitCode() != 0) {
    ADD_FAILURE() << programa.toStdString() << " " << argumentos.join(u' ').toStdString()
                  << " failed";
  }
}
}  // namespace banco
