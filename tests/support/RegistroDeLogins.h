#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace banco {
// The throwaway cluster's log of logins for the life of the object: log_connections is turned on
// (ALTER SYSTEM and a reload, waited for) and off again when the object goes. The server writes
// a login's line as it authorizes it, before the client is told, so a session that is open has
// its logins in the log. Fails the test when the cluster's log cannot be found.
class RegistroDeLogins {
 public:
  // With the logs of other servers that log their logins (a standby), counted with the cluster's.
  explicit RegistroDeLogins(const QStringList& outrosLogs = {});
  ~RegistroDeLogins();
  RegistroDeLogins(const RegistroDeLogins&) = delete;
  RegistroDeLogins& operator=(const RegistroDeLogins&) = delete;

  // The logins of `usuario` the server has authorized since the object was made.
  int Logins(const QString& usuario) const;

 private:
  // Each log, from where it ended when the object was made.
  QList<std::pair<QString, qint64>> fArquivos;
};

// A login role of its own for the life of the object, so that its logins are the test's alone.
class LoginProprio {
 public:
  LoginProprio(const QString& usuario, const QString& senha);
  ~LoginProprio();
  LoginProprio(const LoginProprio&) = delete;
  LoginProprio& operator=(const LoginProprio&) = delete;

 private:
  QString fUsuario;
};
}  // namespace banco
