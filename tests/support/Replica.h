#pragma once

#include <QString>
#include <QTemporaryDir>

namespace banco {
// A streaming standby of the throwaway cluster for the life of the object: copied with
// pg_basebackup into a temporary folder and run by the cluster's owner on another loopback port.
// It is stopped and its folder removed when the object goes, whatever the test did. Any step
// that fails fails the test.
class Replica {
 public:
  Replica();
  ~Replica();
  Replica(const Replica&) = delete;
  Replica& operator=(const Replica&) = delete;

  QString Porta() const { return fPorta; }
  // Its server log, where it logs every login (log_connections).
  QString Log() const { return fPasta.filePath(QStringLiteral("replica.log")); }
  void Parar();
  void Iniciar();
  // Returns once the standby has replayed everything the primary has written out so far (every
  // write it has committed); fails the test when that takes more than a minute.
  void AguardarReproducao() const;
  // Commits a transaction on the primary and returns once the standby has replayed it, so the
  // standby knows up to when its data reach; fails the test when that takes more than a minute.
  void ReproduzirTransacao() const;

 private:
  void Criar();
  // Polls the standby until `condicao` (SQL giving a boolean) holds, for at most a minute.
  void Aguardar(const QString& condicao, const char* oQue) const;
  QString Dados() const { return fPasta.filePath(QStringLiteral("dados")); }
  // Runs a PostgreSQL program as the cluster's owner.
  void Rodar(const QString& programa, const QStringList& argumentos) const;

  QTemporaryDir fPasta;
  QString fPorta;
  QString fDono;  // empty when it is this process's user
  bool fRodando = false;
};
}  // namespace banco
