#include "platform/db/Connection.h"

#include "platform/Exception.h"
#include "platform/db/PgText.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <array>
#include <vector>

namespace {
// The connection's parameter names and the client library's keywords for them.
constexpr std::array<std::pair<const char*, const char*>, 6> kKeywords{{
    {"service", "service"},
    {"server", "host"},
    {"port", "port"},
    {"user_name", "user"},
    {"password", "password"},
    {"database", "dbname"},
}};

// Session settings that do not come from the parameters.
constexpr std::array<std::pair<const char*, const char*>, 9> kSessionSettings{{
    {"client_encoding", "UTF8"},
    {"application_name", "trevalis"},
    {"connect_timeout", "10"},
    // A network gone silent ends the query within about half a minute, with the lost-session
    // error, rather than after the system's two idle hours: probes start after 10 idle seconds,
    // and a peer that acknowledges nothing (probes or data) for 30 seconds is given up.
    {"keepalives", "1"},
    {"keepalives_idle", "10"},
    {"keepalives_interval", "5"},
    {"keepalives_count", "3"},
    {"tcp_user_timeout", "30000"},
    // Dates, times and intervals are read in the server's ISO form, whatever the server's default.
    // The program only reads: no query it sends, a report's or a search's, can change data.
    {"options", "-c DateStyle=ISO -c IntervalStyle=postgres -c default_transaction_read_only=on"},
}};

void finish(PGconn* conn) {
  if (conn) PQfinish(conn);
}

// Money reaches us as text laid out by the session's lc_monetary (1.500 is one and a half under
// a three-decimal locale), so its decimals are learnt from how the session writes 1.
int SessionMoneyDecimals(PGconn* conn) {
  const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(conn, "select 1::money"),
                                                              PQclear);
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    throw EDatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados: %1")
                             .arg(QString::fromUtf8(PQerrorMessage(conn)).trimmed()));
  }
  return pgtext::MoneyDecimals(PQgetvalue(result.get(), 0, 0));
}
}  // namespace

TFDConnection::TFDConnection() : fConn(nullptr, finish) {}

TFDConnection::~TFDConnection() = default;

qsizetype TFDConnection::IndexOf(const QString& name) const {
  for (qsizetype i = 0; i < fParams.size(); ++i) {
    if (fParams[i].section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString TFDConnection::Param(const QString& name) const {
  const qsizetype index = IndexOf(name);
  return index < 0 ? QString() : fParams[index].section(u'=', 1);
}

void TFDConnection::SetParam(const QString& name, const QString& value) {
  const qsizetype index = IndexOf(name);
  if (value.isEmpty()) {
    if (index >= 0) fParams.removeAt(index);
  } else if (index >= 0) {
    fParams[index] = name + u'=' + value;
  } else {
    fParams.append(name + u'=' + value);
  }
}

void TFDConnection::Open() {
  if (Connected()) return;
  // Values travel as separate keyword/value pairs, never pasted into a connection string, and
  // the database name is never expanded as one.
  std::vector<QByteArray> storage;
  storage.reserve(kKeywords.size());  // no reallocation: the pointers below stay valid
  std::vector<const char*> keywords;
  std::vector<const char*> values;
  for (const auto& [name, keyword] : kKeywords) {
    const QString value = Param(QString::fromLatin1(name));
    if (value.isEmpty()) continue;
    storage.push_back(value.toUtf8());
    keywords.push_back(keyword);
    values.push_back(storage.back().constData());
  }
  for (const auto& [keyword, value] : kSessionSettings) {
    keywords.push_back(keyword);
    values.push_back(value);
  }
  // The program only reads, so a standby serves it when one of the servers is. That is libpq's
  // fallback rather than a keyword, so that a site's own choice holds, in PGTARGETSESSIONATTRS or
  // in its service file (which libpq reads before the environment). Set once, before any thread.
  if (!qEnvironmentVariableIsSet("PGTARGETSESSIONATTRS")) {
    qputenv("PGTARGETSESSIONATTRS", "prefer-standby");
  }
  keywords.push_back(nullptr);
  values.push_back(nullptr);

  fConn.reset(PQconnectdbParams(keywords.data(), values.data(), 0));
  if (!fConn || PQstatus(fConn.get()) != CONNECTION_OK) {
    const QString reason = fConn ? QString::fromUtf8(PQerrorMessage(fConn.get())).trimmed()
                                 : QStringLiteral("sem memória");
    fConn.reset();
    throw EDatabaseError(
        QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(reason));
  }
  try {
    fMoneyDecimals = SessionMoneyDecimals(fConn.get());
  } catch (const Exception&) {
    fConn.reset();
    throw;
  }
}

void TFDConnection::Close() {
  fConn.reset();
}

bool TFDConnection::Connected() const {
  return fConn && PQstatus(fConn.get()) == CONNECTION_OK;
}

bool TFDConnection::Lost() const {
  return fConn && PQstatus(fConn.get()) == CONNECTION_BAD;
}

void TFDConnection::Reconnect() {
  // The same keywords and values as the first time, session settings included; a host list is
  // walked again from its start, so a server that has gone gives way to another.
  PQreset(fConn.get());
  if (PQstatus(fConn.get()) != CONNECTION_OK) {
    throw EDatabaseError(QStringLiteral("A conexão com o banco de dados foi perdida: %1")
                             .arg(QString::fromUtf8(PQerrorMessage(fConn.get())).trimmed()));
  }
}
