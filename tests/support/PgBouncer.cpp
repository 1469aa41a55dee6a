#include "tests/support/PgBouncer.h"

#include "tests/support/Banco.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace banco {
namespace {
bool Escrever(const QString& caminho, const QString& texto) {
  QFile arquivo(caminho);
  return arquivo.open(QIODevice::WriteOnly) && arquivo.write(texto.toUtf8()) >= 0;
}

// A line of the auth file: the login and its password, each quoted, a quote inside doubled.
QString LinhaDeUsuario(const QString& usuario, const QString& senha) {
  const auto aspas = [](QString texto) {
    return u'"' + texto.replace(u'"', QStringLiteral("\"\"")) + u'"';
  };
  return aspas(usuario) + u' ' + aspas(senha) + u'\n';
}
}  // namespace

QString PgBouncer::Programa() {
  const QString caminho = QStringLiteral("/usr/sbin/pgbouncer");
  return QFileInfo(caminho).isExecutable() ? caminho : QString();
}

QString PgBouncer::IniciarParaModo(std::optional<PgBouncer>& pooler, const QString& modo) {
  if (modo == QStringLiteral("direto")) return QString();
  if (Programa().isEmpty())
    return QStringLiteral("pgbouncer is not installed (Debian's package pgbouncer)");
  pooler.emplace(modo);
  return QString();
}

PgBouncer::PgBouncer(const QString& modo, const QStringList& ajustes) : fPorta(PortaLivre()) {
  Iniciar(modo, ajustes);
}

void PgBouncer::Iniciar(const QString& modo, const QStringList& ajustes) {
  ASSERT_TRUE(fPasta.isValid());
  ASSERT_FALSE(Programa().isEmpty()) << "pgbouncer is not installed";
  const QString usuarios = fPasta.filePath(QStringLiteral("usuarios.txt"));
  ASSERT_TRUE(Escrever(
      usuarios, LinhaDeUsuario(qEnvironmentVariable("PGUSER"), qEnvironmentVariable("PGPASSWORD")) +
                    LinhaDeUsuario(UsuarioLeitura(), SenhaLeitura())));
  QString configuracao = QStringLiteral(
                             "[databases]\n"
                             "* = host=%1 port=%2\n"
                             "[pgbouncer]\n"
                             "listen_addr = 127.0.0.1\n"
                             "listen_port = %3\n"
                             "unix_socket_dir = %4\n"
                             "auth_type = scram-sha-256\n"
                             "auth_file = %5\n"
                             "pool_mode = %6\n")
                             .arg(Host(), banco::Porta(), fPorta, fPasta.path(), usuarios, modo);
  if (geteuid() == 0) {
    const uid_t dono = DonoDoServidor();
    const passwd* usuario = getpwuid(dono);
    ASSERT_NE(usuario, nullptr);
    configuracao += QStringLiteral("user = %1\n").arg(QString::fromLocal8Bit(usuario->pw_name));
    for (const QString& caminho : {fPasta.path(), usuarios}) {
      ASSERT_EQ(chown(caminho.toLocal8Bit().constData(), dono, gid_t(-1)), 0);
    }
  }
  for (const QString& ajuste : ajustes) configuracao += ajuste + u'\n';
  const QString arquivo = fPasta.filePath(QStringLiteral("pgbouncer.ini"));
  ASSERT_TRUE(Escrever(arquivo, configuracao));
  fProcesso.setStandardOutputFile(QProcess::nullDevice());
  fProcesso.setStandardErrorFile(fPasta.filePath(QStringLiteral("pgbouncer.log")));
  fProcesso.start(Programa(), {arquivo});
  ASSERT_TRUE(fProcesso.waitForStarted()) << fProcesso.errorString().toStdString();
  // Ready once it answers on its port.
  const QByteArray porta = fPorta.toLatin1();
  const char* const chaves[] = {"host", "port", "dbname", nullptr};
  const char* const valores[] = {"127.0.0.1", porta.constData(), "postgres", nullptr};
  QDeadlineTimer prazo(30000);
  while (PQpingParams(chaves, valores, 0) != PQPING_OK) {
    ASSERT_FALSE(prazo.hasExpired()) << "pgbouncer did not answer:\n" << Registro().toStdString();
    ASSERT_EQ(fProcesso.state(), QProcess::Running) << "pgbouncer ended:\n"
                                                    << Registro().toStdString();
    QThread::msleep(20);
  }
}

PgBouncer::~PgBouncer() {
  if (fProcesso.state() == QProcess::NotRunning) return;
  fProcesso.terminate();
  if (!fProcesso.waitForFinished(10000)) {
    fProcesso.kill();
    fProcesso.waitForFinished();
  }
}

QString PgBouncer::Registro() const {
  QFile arquivo(fPasta.filePath(QStringLiteral("pgbouncer.log")));
  return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
}
}  // namespace banco
