/*
 * Runs a pgbouncer process for the life of each object: the constructor picks a port, starts the
 * script with it and polls until the pooler answers, and the destructor ends the process. Its
 * error output goes to a log in the temporary folder, which is quoted when start-up fails.
 */
#include "tests/support/PgBouncer.h"

#include "tests/support/Banco.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace banco {
QString PgBouncer::Programa() {
  const QString caminho = QStringLiteral("/usr/sbin/pgbouncer");
  return QFileInfo(caminho).isExecutable() ? caminho : QString();
}

QString PgBouncer::IniciarParaModo(std::optional<PgBouncer>& pooler, const QString& modo) {
  if (modo == QStringLiteral("direto")) return QString();
  if (Programa().isEmpty())
    return QStringLiteral("pgbouncer is not installed (Debian's package pgbouncer)");
  // Built in place because the class cannot be copied; a pooler already held is destroyed first.
  pooler.emplace(modo);
  return QString();
}

PgBouncer::PgBouncer(const QString& modo, const QStringList& ajustes) : fPorta(PortaLivre()) {
  // The fatal assertions return from their function, which a constructor does not allow, hence the
  // separate method. After a failed start the object still exists.
  Iniciar(modo, ajustes);
}

void PgBouncer::Iniciar(const QString& modo, const QStringList& ajustes) {
  ASSERT_TRUE(fPasta.isValid());
  ASSERT_FALSE(Programa().isEmpty()) << "pgbouncer is not installed";
  fProcesso.setStandardOutputFile(QProcess::nullDevice());
  fProcesso.setStandardErrorFile(fPasta.filePath(QStringLiteral("pgbouncer.log")));
  fProcesso.start(QStringLiteral(TREVALIS_SCRIPTS_DIR "/pgbouncer.sh"),
                  QStringList{fPasta.path(), fPorta, modo} + ajustes);
  ASSERT_TRUE(fProcesso.waitForStarted()) << fProcesso.errorString().toStdString();
  // Ready once it answers on its port.
  const QByteArray porta = fPorta.toLatin1();
  const char* const chaves[] = {"host", "port", "dbname", nullptr};
  const char* const valores[] = {"127.0.0.1", porta.constData(), "postgres", nullptr};
  QDeadlineTimer prazo(30000);
  // The ping needs no valid login, so no user or password is given.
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
    // Waits again so that the process is gone before the temporary folder is removed.
    fProcesso.waitForFinished();
  }
}

QString PgBouncer::Registro() const {
  QFile arquivo(fPasta.filePath(QStringLiteral("pgbouncer.log")));
  return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
}
}  // namespace banco
