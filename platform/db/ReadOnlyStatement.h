#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct pg_conn;
using PGconn = pg_conn;
struct pg_result;
using PGresult = pg_result;

// A setting made for one transaction only, as SET LOCAL makes it.
struct TLocalSetting {
  const char* name;
  QByteArray value;
};

// What every transaction of a session makes for itself before its statement, for that transaction
// alone: the formats the data layer reads, and the session's own defaults for the settings that
// what a statement reads, or whether it runs to its end, depends on (the source says which). So
// nothing that another client of a pooled server session left there, or that a statement of a
// site's own set for the session, reaches the program's statements. Made once per session.
class TOwnSettings {
 public:
  // The formats alone, for a session whose defaults are not known yet.
  TOwnSettings();
  // Learns, on a session in no transaction, what the server resets each setting to (the
  // database's and the login's defaults, over the server's): false when it cannot, and `error`
  // says why.
  bool Learn(PGconn* conn, QString& error);
  const std::vector<TLocalSetting>& Settings() const { return fSettings; }

 private:
  std::vector<TLocalSetting> fSettings;
};

// One statement inside a transaction that is read-only by itself, whatever the session's defaults:
// the connection's open transaction, or else one of its own that begins with BEGIN READ ONLY and
// makes the session's own settings (TOwnSettings) for itself. Nothing is left on the session, so
// read-only and the settings hold through a connection pooler that hands the server's session to
// other clients between transactions, as on a direct connection or a standby. The opening, the
// statement and the end travel in one round trip (libpq's pipeline mode), so the transaction
// costs the statement no wait of its own.
//
// Each statement's results end with a null from PQgetResult; the round trip's with a
// PGRES_PIPELINE_SYNC result. Use: Send, ReadOpening, the statement's own results, Finish.
class TReadOnlyStatement {
 public:
  // `own` outlives the statement.
  TReadOnlyStatement(PGconn* conn, const TOwnSettings& own) : fConn(conn), fOwn(own) {}

  // How the round trip ends the transaction after the statement: not at all; with COMMIT when
  // the statement opened it (only the program's own statements run in such a transaction); or as
  // the last statement of the caller's transaction, which may have run a site's own SQL:
  // leaving nothing of it on the session (EndLeavingNothing).
  enum class TEnding { Open, CommitIfBegun, Last };

  // Sends, in one round trip: the opening of a transaction when the connection is in none (with
  // the session's own settings), `settings`, the statement (unless `text` is empty: then the round
  // trip only opens, with `snapshot` for one snapshot for every statement of it, REPEATABLE READ),
  // and the end `ending` says. False when the connection refuses it, or the statement is a COPY
  // (which the program never sends); Error() then says why.
  bool Send(const QByteArray& text, const std::vector<uint32_t>& types,
            const std::vector<const char*>& values, const std::vector<TLocalSetting>& settings,
            TEnding ending, bool snapshot = false);
  // Sends the statement in a transaction of its own (or the open one) and reads its whole result:
  // null when it could not run (Error() says why).
  PGresult* Run(const QByteArray& text, const std::vector<uint32_t>& types,
                const std::vector<const char*>& values);
  // Whether Send opened the transaction.
  bool Began() const { return fBegan; }
  // Reads the results of what goes before the statement; false when one failed (Error()).
  bool ReadOpening();
  // Reads what is left of the round trip after the statement's results, and leaves pipeline
  // mode; a transaction that a failure left unusable is ended (EndLeavingNothing), so the
  // connection takes statements again (and a pooler may give its server session to another
  // client). False when what followed the statement failed (Error()).
  bool Finish();
  QString Error() const { return fError; }

  // Ends the connection's transaction, done or failed, so that nothing made in it stays on the
  // session for whoever uses the server's session next (a pooler lends it to other clients):
  // rolled back, which a read-only transaction loses nothing by, so the settings made in it for
  // the session and the cursors declared in it (WITH HOLD too) go with it; and the session's
  // advisory locks and the cursors held from earlier transactions, which outlive any end, released.
  // In one message, so no pooler lends the session in between. False when part of it failed.
  static bool EndLeavingNothing(PGconn* conn);

 private:
  bool SendOne(const char* text, const std::vector<uint32_t>& types,
               const std::vector<const char*>& values);
  // Reads one statement's results up to its null; false when it failed.
  bool ReadStatement();
  bool Fail();

  PGconn* fConn;
  const TOwnSettings& fOwn;
  int fOpening = 0;  // statements sent before the statement
  bool fBegan = false;
  QString fError;
};
