#pragma once

#include "platform/db/ReadOnlyStatement.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct pg_conn;
using PGconn = pg_conn;

// The one database session. Its parameters are name=value lines whose names compare without
// regard to case; an empty value removes the line, so the client library's default applies.
class TFDConnection {
 public:
  TFDConnection();
  ~TFDConnection();
  TFDConnection(const TFDConnection&) = delete;
  TFDConnection& operator=(const TFDConnection&) = delete;

  QString DriverName;
  // The name the program knows the session by; the report viewer receives it first.
  QString ConnectionName;
  // The name the server shows for the session (pg_stat_activity), so a database's administrator
  // tells the program's sessions from the viewer's.
  QString ApplicationName = QStringLiteral("trevalis");

  QStringList Params() const { return fParams; }
  void SetParams(const QStringList& lines) { fParams = lines; }
  QString Param(const QString& name) const;
  void SetParam(const QString& name, const QString& value);

  // Starts opening the session with the parameters, on a thread of its own, so that the server's
  // work overlaps the caller's until Open finishes it. Errors wait for Open.
  void Start();
  // Opens the session with the parameters, finishing what Start began with the same parameters
  // (any other start is dropped); raises EDatabaseError with the client library's message when it
  // cannot.
  void Open();
  // Ends the session, or drops an opening in progress.
  void Close();
  bool Connected() const;
  PGconn* Handle() const { return fConn.get(); }
  // The server's release as libpq gives it (150004 for 15.4); 0 without a session.
  int ServerVersion() const;
  // The decimals of money under the session's lc_monetary, learnt when it opened.
  int MoneyDecimals() const { return fMoneyDecimals; }

  // Opens a read-only transaction with one snapshot (REPEATABLE READ) that the statements after it
  // share, with `settings` made in it, until a stream that ends it (TRowStream::LastOfTransaction)
  // or a failure. Raises EDatabaseError when it cannot.
  void StartTransaction(const std::vector<TLocalSetting>& settings);

  // A session that was open and has been lost (a server restart, a terminated backend, a broken
  // network); false for one never opened or closed.
  bool Lost() const;
  // Opens a lost session again with the same parameters and session settings, on any server of
  // a host list that answers. Raises EDatabaseError "A conexão com o banco de dados foi perdida:
  // <reason>" when it cannot; the session then stays lost, so the next attempt tries again.
  void Reconnect();

 private:
  class Opening;

  qsizetype IndexOf(const QString& name) const;

  QStringList fParams;
  std::unique_ptr<PGconn, void (*)(PGconn*)> fConn;
  std::unique_ptr<Opening> fOpening;
  int fMoneyDecimals = 2;
};
