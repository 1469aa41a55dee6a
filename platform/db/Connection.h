#pragma once

#include "platform/db/ReadOnlyStatement.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct pg_conn;
using PGconn = pg_conn;
struct pg_result;
using PGresult = pg_result;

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
  // Waits up to `wait` for the opening Start began; true when it has ended (or none is under way).
  bool AwaitOpening(std::chrono::milliseconds wait) const;
  // Opens the session with the parameters, finishing what Start began with the same parameters
  // (any other start is dropped); raises EDatabaseError with the client library's message when it
  // cannot.
  void Open();
  // Open, telling the user when the opening takes more than about half a second: `slow` is then
  // called once, before Open waits on, with "Conectando ao banco de dados em <server>…", and may
  // itself wait for the opening (AwaitOpening) while it shows that.
  void Open(const std::function<void(const QString& notice)>& slow);
  // Ends the session, or drops an opening in progress.
  void Close();
  bool Connected() const;
  PGconn* Handle() const { return fConn.get(); }
  // The server's release as libpq gives it (150004 for 15.4); 0 without a session.
  int ServerVersion() const;
  // The decimals of money under the session's lc_monetary, learnt when it opened.
  int MoneyDecimals() const { return fMoneyDecimals; }
  // What every transaction on the session makes for itself, learnt when it opened.
  const TOwnSettings& OwnSettings() const { return fOwnSettings; }

  // Opens a read-only transaction with one snapshot (REPEATABLE READ) that the statements after it
  // share, with `settings` made in it, until a stream that ends it (TRowStream::LastOfTransaction)
  // or a failure. Raises EDatabaseError when it cannot.
  void StartTransaction(const std::vector<TLocalSetting>& settings);

  // Runs one statement in the open transaction or in a read-only one of its own
  // (TReadOnlyStatement::Run): its result, or null with the reason in `error`. Every statement
  // only reads, so a session found lost, before the statement or by it with no rows come, is
  // opened again (Reconnect) and the statement sent once more. Not inside a transaction: its
  // snapshot went with the session, so the loss raises EDatabaseError there, once, and the
  // statement after it opens a new session.
  PGresult* Execute(const QByteArray& text, const std::vector<uint32_t>& types,
                    const std::vector<const char*>& values, QString& error);

  // A session that was open and has been lost (a server restart, a terminated backend, a broken
  // network); false for one never opened or closed.
  bool Lost() const;
  // Opens a lost session again with the same parameters and session settings, on any server of
  // a host list that answers, a standby first as when it opened. Raises EDatabaseError "A conexão
  // com o banco de dados foi perdida: <reason>" when it cannot; the session then stays lost, so
  // the next attempt tries again.
  void Reconnect();
  // Reconnect when the session is lost and no transaction was open on it (see Execute).
  void ReconnectIfLost();

  // What the client library is given to open the session (defined with the connection).
  struct Plan;

 private:
  class Opening;

  qsizetype IndexOf(const QString& name) const;

  QStringList fParams;
  std::unique_ptr<PGconn, void (*)(PGconn*)> fConn;
  std::unique_ptr<Opening> fOpening;
  // The plan the session was opened with, for Reconnect.
  std::unique_ptr<Plan> fPlan;
  TOwnSettings fOwnSettings;
  int fMoneyDecimals = 2;
  // A transaction was open when the session was last used, so a loss found now lost it as well.
  bool fInTransaction = false;
};
