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

// One statement inside a transaction that is read-only by itself, whatever the session's defaults:
// the connection's open transaction, or else one of its own that begins with BEGIN READ ONLY and
// makes what the data layer reads by (the ISO date style) with SET LOCAL. Nothing is left on the
// session, so read-only and the settings hold through a connection pooler that hands the server's
// session to other clients between transactions and resets it, as on a direct connection or a
// standby. The opening, the statement and the commit travel in one round trip (libpq's pipeline
// mode), so the transaction costs the statement no wait of its own.
//
// Each statement's results end with a null from PQgetResult; the round trip's with a
// PGRES_PIPELINE_SYNC result. Use: Send, ReadOpening, the statement's own results, Finish.
class TReadOnlyStatement {
 public:
  explicit TReadOnlyStatement(PGconn* conn) : fConn(conn) {}

  // Whether COMMIT follows the statement: never, when the statement opened the transaction, or
  // always (the statement is the last of the caller's transaction).
  enum class TCommit { Never, IfBegun, Always };

  // Sends, in one round trip: the opening of a transaction when the connection is in none,
  // `settings`, the statement (unless `text` is empty: then the round trip only opens, with
  // `snapshot` for one snapshot for every statement of it, REPEATABLE READ), and COMMIT as
  // `commit` says. False when the connection refuses it, or the statement is a COPY (which the
  // program never sends); Error() then says why.
  bool Send(const QByteArray& text, const std::vector<uint32_t>& types,
            const std::vector<const char*>& values, const std::vector<TLocalSetting>& settings,
            TCommit commit, bool snapshot = false);
  // Sends the statement in a transaction of its own (or the open one) and reads its whole result:
  // null when it could not run (Error() says why).
  PGresult* Run(const QByteArray& text, const std::vector<uint32_t>& types,
                const std::vector<const char*>& values);
  // Whether Send opened the transaction.
  bool Began() const { return fBegan; }
  // Reads the results of what goes before the statement; false when one failed (Error()).
  bool ReadOpening();
  // Reads what is left of the round trip after the statement's results, and leaves pipeline
  // mode; a transaction that a failure left unusable is rolled back, so the connection takes
  // statements again (and a pooler may give its server session to another client). False when
  // what followed the statement failed (Error()).
  bool Finish();
  QString Error() const { return fError; }

 private:
  bool SendOne(const char* text, const std::vector<uint32_t>& types,
               const std::vector<const char*>& values);
  // Reads one statement's results up to its null; false when it failed.
  bool ReadStatement();
  bool Fail();

  PGconn* fConn;
  int fOpening = 0;  // statements sent before the statement
  bool fBegan = false;
  QString fError;
};
