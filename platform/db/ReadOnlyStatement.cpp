#include "platform/db/ReadOnlyStatement.h"

#include <libpq-fe.h>

#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

namespace {
// What the data layer reads by, in every transaction: dates, times and intervals in the server's
// ISO form, whatever the server's, the database's or the login's default.
const std::array<TLocalSetting, 2> kFormats{{
    {"DateStyle", "ISO"},
    {"IntervalStyle", "postgres"},
}};

// The settings that what a statement reads, or whether it runs to its end, depends on, made in
// every transaction at the session's own defaults (what the server resets them to, which no
// client's SET or set_config changes), whatever another client of a pooled server session or a
// site's report definition set for the session:
// - search_path: which tables and functions the statement's names mean;
// - statement_timeout, lock_timeout, idle_in_transaction_session_timeout: whether a statement,
//   its waits for locks and a report's transaction between its statements run to their end;
// - extra_float_digits: the digits of the float texts the data layer reads.
// A pooler restores for each of its clients what it tracks (client_encoding, TimeZone,
// standard_conforming_strings, application_name), as PgBouncer does.
constexpr std::array<const char*, 5> kSessionDefaults{
    "search_path", "statement_timeout", "lock_timeout", "idle_in_transaction_session_timeout",
    "extra_float_digits"};

// Every advisory lock the session holds (a transaction's own go with it).
constexpr const char* kUnlock = "select pg_advisory_unlock_all()";
// Every cursor of the session, those held from earlier transactions too (a rollback keeps them).
constexpr const char* kCloseCursors = "close all";

// A COPY would take the statements behind it in the round trip for its data, and the program
// never copies: it is refused before it is sent. Comments and blanks may come before it.
bool IsCopy(const QByteArray& text) {
  qsizetype at = 0;
  for (;;) {
    while (at < text.size() && QChar::isSpace(uchar(text[at]))) ++at;
    if (text.mid(at, 2) == "--") {
      at = text.indexOf('\n', at);
      if (at < 0) return false;
    } else if (text.mid(at, 2) == "/*") {
      int depth = 0;
      do {
        if (text.mid(at, 2) == "/*") {
          ++depth;
          at += 2;
        } else if (text.mid(at, 2) == "*/") {
          --depth;
          at += 2;
        } else {
          ++at;
        }
      } while (depth > 0 && at < text.size());
    } else {
      break;
    }
  }
  const QByteArray word = text.mid(at, 5).toLower();
  return word.startsWith("copy") &&
         (word.size() == 4 || !(std::isalnum(uchar(word[4])) || word[4] == '_' || word[4] == '$'));
}

// One statement that makes settings for the transaction: set_config calls, names and values as
// parameters (of a type the server infers).
struct TSettingsStatement {
  std::string text;
  std::vector<const char*> values;
  std::vector<uint32_t> types;
};

TSettingsStatement SettingsStatement(const std::vector<TLocalSetting>& settings) {
  TSettingsStatement statement{"select ", {}, {}};
  for (const TLocalSetting& setting : settings) {
    const std::string first = std::to_string(statement.values.size() + 1);
    const std::string second = std::to_string(statement.values.size() + 2);
    if (!statement.values.empty()) statement.text += ", ";
    statement.text += "set_config($" + first + ", $" + second + ", true)";
    statement.values.push_back(setting.name);
    statement.values.push_back(setting.value.constData());
  }
  statement.types.assign(statement.values.size(), 0);
  return statement;
}

bool Failed(ExecStatusType status) {
  return status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE ||
         status == PGRES_NONFATAL_ERROR;
}
}  // namespace

TOwnSettings::TOwnSettings() : fSettings(kFormats.begin(), kFormats.end()) {}

bool TOwnSettings::Learn(PGconn* conn, QString& error) {
  fSettings.assign(kFormats.begin(), kFormats.end());
  // The defaults are not known yet: the catalog read runs with no limit of its own, not under the
  // timeouts another client may have left (a millisecond would cancel it), nor its search_path.
  TOwnSettings learning;
  for (const char* timeout :
       {"statement_timeout", "lock_timeout", "idle_in_transaction_session_timeout"}) {
    learning.fSettings.push_back({timeout, "0"});
  }
  std::string query = "select name, reset_val from pg_catalog.pg_settings where name in (";
  for (const char* name : kSessionDefaults) {
    if (name != kSessionDefaults.front()) query += ", ";
    query += std::string("'") + name + "'";
  }
  query += ")";
  TReadOnlyStatement statement(conn, learning);
  const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
      statement.Run(QByteArray::fromStdString(query), {}, {}), PQclear);
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    error = result ? QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed()
                   : statement.Error();
    return false;
  }
  for (const char* name : kSessionDefaults) {
    for (int row = 0; row < PQntuples(result.get()); ++row) {
      if (std::strcmp(PQgetvalue(result.get(), row, 0), name) == 0) {
        fSettings.push_back({name, PQgetvalue(result.get(), row, 1)});
      }
    }
  }
  return true;
}

bool TReadOnlyStatement::Send(const QByteArray& text, const std::vector<uint32_t>& types,
                              const std::vector<const char*>& values,
                              const std::vector<TLocalSetting>& settings, TEnding ending,
                              bool snapshot) {
  fOpening = 0;
  fError.clear();
  if (IsCopy(text)) {
    fError = QStringLiteral("O comando COPY não é suportado");
    return false;
  }
  fBegan = PQtransactionStatus(fConn) == PQTRANS_IDLE;
  if (!PQenterPipelineMode(fConn)) return Fail();
  bool sent = true;
  if (fBegan) {
    sent = SendOne(snapshot ? "begin transaction read only isolation level repeatable read"
                            : "begin transaction read only",
                   {}, {});
    ++fOpening;
  }
  if (sent && (fBegan || !settings.empty())) {
    // A statement_timeout left on the session still times BEGIN and this statement, for the
    // microseconds the server takes over them; the one made here times what follows.
    std::vector<TLocalSetting> made;
    if (fBegan) made = fOwn.Settings();
    made.insert(made.end(), settings.begin(), settings.end());
    const TSettingsStatement statement = SettingsStatement(made);
    sent = SendOne(statement.text.c_str(), statement.types, statement.values);
    ++fOpening;
  }
  if (sent && !text.isEmpty()) sent = SendOne(text.constData(), types, values);
  if (sent && ending == TEnding::Last) {
    // As EndLeavingNothing, the locks released while the transaction still holds the session.
    sent =
        SendOne(kUnlock, {}, {}) && SendOne(kCloseCursors, {}, {}) && SendOne("rollback", {}, {});
  } else if (sent && ending == TEnding::CommitIfBegun && fBegan) {
    sent = SendOne("commit", {}, {});
  }
  if (sent && PQpipelineSync(fConn)) return true;
  Fail();
  // What did leave is read back, so the connection takes statements again.
  if (PQstatus(fConn) == CONNECTION_OK && PQpipelineSync(fConn)) {
    Finish();
  } else {
    PQexitPipelineMode(fConn);
  }
  return false;
}

PGresult* TReadOnlyStatement::Run(const QByteArray& text, const std::vector<uint32_t>& types,
                                  const std::vector<const char*>& values) {
  if (!Send(text, types, values, {}, TEnding::CommitIfBegun)) return nullptr;
  PGresult* result = nullptr;
  if (ReadOpening()) {
    result = PQgetResult(fConn);
    while (PGresult* rest = PQgetResult(fConn)) PQclear(rest);
  }
  // A commit that failed leaves no rows to trust.
  if (!Finish() && PQresultStatus(result) == PGRES_TUPLES_OK) {
    PQclear(result);
    result = nullptr;
  }
  if (!result) Fail();
  return result;
}

bool TReadOnlyStatement::SendOne(const char* text, const std::vector<uint32_t>& types,
                                 const std::vector<const char*>& values) {
  return PQsendQueryParams(fConn, text, int(values.size()), types.data(), values.data(), nullptr,
                           nullptr, 0) == 1;
}

bool TReadOnlyStatement::ReadOpening() {
  for (int statement = 0; statement < fOpening; ++statement) {
    if (!ReadStatement()) return false;
  }
  return true;
}

bool TReadOnlyStatement::ReadStatement() {
  bool ok = true;
  while (PGresult* result = PQgetResult(fConn)) {
    if (Failed(PQresultStatus(result)) && ok) {
      fError = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
      ok = false;
    }
    PQclear(result);
  }
  return ok && (PQstatus(fConn) == CONNECTION_OK || Fail());
}

bool TReadOnlyStatement::Finish() {
  bool ok = true;
  // Up to the sync; the statements after a failure come back aborted.
  for (;;) {
    PGresult* result = PQgetResult(fConn);
    if (!result) {
      if (PQstatus(fConn) != CONNECTION_OK) {
        PQexitPipelineMode(fConn);
        return Fail();
      }
      continue;  // the end of one statement's results
    }
    const ExecStatusType status = PQresultStatus(result);
    if (Failed(status) && ok) {
      fError = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
      ok = false;
    }
    PQclear(result);
    if (status == PGRES_PIPELINE_SYNC) break;
  }
  PQexitPipelineMode(fConn);
  if (PQtransactionStatus(fConn) == PQTRANS_INERROR) EndLeavingNothing(fConn);
  return ok;
}

bool TReadOnlyStatement::EndLeavingNothing(PGconn* conn) {
  // A failed transaction runs nothing before its end; one that is not keeps the session until
  // its end, whatever fails before it.
  const std::string ending = PQtransactionStatus(conn) == PQTRANS_INERROR
                                 ? std::string("rollback; ") + kUnlock + "; " + kCloseCursors
                                 : std::string(kUnlock) + "; " + kCloseCursors + "; rollback";
  const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(conn, ending.c_str()),
                                                              PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

bool TReadOnlyStatement::Fail() {
  if (fError.isEmpty()) fError = QString::fromUtf8(PQerrorMessage(fConn)).trimmed();
  return false;
}
