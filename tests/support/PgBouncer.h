#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace banco {
// Debian's pgbouncer in front of the throwaway cluster, on a free loopback port, as a process of
// the test's own for the life of the object, started by scripts/pgbouncer.sh (which the benchmarks
// share): pgbouncer's defaults but for the database entry (every database, on the cluster), the
// authentication (the cluster's: SCRAM, with the passwords of the cluster's superuser and of the
// demo's read-only login), the pool mode and `ajustes` (more lines of its [pgbouncer] section).
// A failure to start fails the test.
class PgBouncer {
 public:
  // Where Debian installs it; empty when it is not installed.
  static QString Programa();

  explicit PgBouncer(const QString& modo, const QStringList& ajustes = {});
  ~PgBouncer();
  PgBouncer(const PgBouncer&) = delete;
  PgBouncer& operator=(const PgBouncer&) = delete;

  QString Porta() const { return fPorta; }

  // For a test run "direto" (straight to the server) or through a pooler in `modo`: starts the
  // pooler in `pooler` unless direct; the reason to skip the test when pgbouncer is missing,
  // else empty.
  static QString IniciarParaModo(std::optional<PgBouncer>& pooler, const QString& modo);

 private:
  void Iniciar(const QString& modo, const QStringList& ajustes);
  QString Registro() const;

  QTemporaryDir fPasta;
  QString fPorta;
  QProcess fProcesso;
};
}  // namespace banco
