#include "platform/db/Connection.h"

#include "platform/Exception.h"
#include "platform/db/PgText.h"
#include "platform/db/ReadOnlyStatement.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <utility>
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

// Seconds one server has to answer before the next of a host list is tried.
constexpr const char* kConnectTimeout = "10";

// Session settings that do not come from the parameters. A connection pooler passes on only
// what it tracks (the encoding, the application's name), so everything else is made inside each
// transaction (TReadOnlyStatement), never in the session's startup options.
constexpr std::array<std::pair<const char*, const char*>, 7> kSessionSettings{{
    {"client_encoding", "UTF8"},
    {"connect_timeout", kConnectTimeout},
    // A network gone silent ends the query within about half a minute, with the lost-session
    // error, rather than after the system's two idle hours: probes start after 10 idle seconds,
    // and a peer that acknowledges nothing (probes or data) for 30 seconds is given up.
    {"keepalives", "1"},
    {"keepalives_idle", "10"},
    {"keepalives_interval", "5"},
    {"keepalives_count", "3"},
    {"tcp_user_timeout", "30000"},
}};
constexpr const char* kApplicationName = "application_name";

void finish(PGconn* conn) {
  if (conn) PQfinish(conn);
}

QString ConnectError(PGconn* conn) {
  const QString reason =
      conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("sem memória");
  return QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(reason);
}

// Money reaches us as text laid out by the session's lc_monetary (1.500 is one and a half under
// a three-decimal locale), so its decimals are learnt from how the session writes 1; -1 when the
// query fails.
int SessionMoneyDecimals(PGconn* conn) {
  const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
      TReadOnlyStatement(conn).Run("select 1::money", {}, {}), PQclear);
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) return -1;
  return pgtext::MoneyDecimals(PQgetvalue(result.get(), 0, 0));
}

// The keywords and values libpq gets for the parameters, the session settings after them.
struct ConnectArguments {
  std::vector<const char*> keywords;  // from the tables above, so equal keywords are equal pointers
  std::vector<QByteArray> values;

  bool operator==(const ConnectArguments&) const = default;
  // The arrays libpq takes, each ended by a null.
  std::vector<const char*> Keywords() const {
    std::vector<const char*> list = keywords;
    list.push_back(nullptr);
    return list;
  }
  std::vector<const char*> Values() const {
    std::vector<const char*> list;
    for (const QByteArray& value : values) list.push_back(value.constData());
    list.push_back(nullptr);
    return list;
  }
};

// The keywords and values of the connection's parameters and the session settings.
ConnectArguments ArgumentsOf(const TFDConnection& connection) {
  // Values travel as separate keyword/value pairs, never pasted into a connection string, and
  // the database name is never expanded as one.
  ConnectArguments arguments;
  for (const auto& [name, keyword] : kKeywords) {
    const QString value = connection.Param(QString::fromLatin1(name));
    if (value.isEmpty()) continue;
    arguments.keywords.push_back(keyword);
    arguments.values.push_back(value.toUtf8());
  }
  for (const auto& [keyword, value] : kSessionSettings) {
    arguments.keywords.push_back(keyword);
    arguments.values.push_back(value);
  }
  arguments.keywords.push_back(kApplicationName);
  arguments.values.push_back(connection.ApplicationName.toUtf8());
  return arguments;
}

// What a finished opening leaves: the session, or the message of why there is none.
struct Outcome {
  PGconn* conn = nullptr;
  QString error;
  int moneyDecimals = 2;
};

}  // namespace

// libpq's own connect on a thread of its own, so that the server's work overlaps the caller's: it
// connects, walks a host list and times out exactly as PQconnectdbParams does. The options libpq
// would take from the environment and the service file are read first, on the calling thread, so
// that what the caller does to the environment meanwhile cannot change them.
class TFDConnection::Opening {
 public:
  explicit Opening(ConnectArguments arguments) : fArguments(std::move(arguments)) {
    AddDefaults();
    fThread = std::thread([this] { Connect(); });
  }
  ~Opening() {
    if (fThread.joinable()) fThread.join();
    if (fOutcome.conn) PQfinish(fOutcome.conn);
  }
  Opening(const Opening&) = delete;
  Opening& operator=(const Opening&) = delete;

  const ConnectArguments& Arguments() const { return fArguments; }
  // Waits for the opening to end; the session then belongs to the caller.
  Outcome Take() {
    fThread.join();
    return std::exchange(fOutcome, Outcome{});
  }

 private:
  // Every option the arguments leave out that has a default, as libpq would fill it. A service
  // named in the arguments outranks the environment, which the defaults cannot tell: libpq then
  // reads it all on the thread.
  void AddDefaults() {
    fKeywords = fArguments.Keywords();
    fKeywords.pop_back();
    fValues = fArguments.Values();
    fValues.pop_back();
    if (!Given("service")) fDefaults.reset(PQconndefaults());
    for (const PQconninfoOption* option = fDefaults.get(); option && option->keyword; ++option) {
      if (Given(option->keyword) || !option->val) continue;
      fKeywords.push_back(option->keyword);
      fValues.push_back(option->val);
    }
    fKeywords.push_back(nullptr);
    fValues.push_back(nullptr);
  }

  bool Given(const char* keyword) const {
    return std::any_of(fKeywords.begin(), fKeywords.end(),
                       [keyword](const char* given) { return std::strcmp(given, keyword) == 0; });
  }

  void Connect() {
    PGconn*& conn = fOutcome.conn;
    conn = PQconnectdbParams(fKeywords.data(), fValues.data(), 0);
    if (PQstatus(conn) == CONNECTION_OK) fOutcome.moneyDecimals = SessionMoneyDecimals(conn);
    if (PQstatus(conn) != CONNECTION_OK || fOutcome.moneyDecimals < 0) {
      fOutcome.error = ConnectError(conn);
      if (conn) PQfinish(conn);
      conn = nullptr;
    }
  }

  ConnectArguments fArguments;
  // The defaults' texts, which fKeywords and fValues point into.
  std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> fDefaults{nullptr, PQconninfoFree};
  std::vector<const char*> fKeywords;
  std::vector<const char*> fValues;
  Outcome fOutcome;
  std::thread fThread;
};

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

void TFDConnection::Start() {
  if (Connected()) return;
  ConnectArguments arguments = ArgumentsOf(*this);
  if (fOpening && fOpening->Arguments() == arguments) return;
  fOpening.reset();
  // The program only reads, so a standby serves it when one of the servers is. That is libpq's
  // fallback rather than a keyword, so that a site's own choice holds, in PGTARGETSESSIONATTRS or
  // in its service file (which libpq reads before the environment). Set before the opening's
  // thread starts.
  if (!qEnvironmentVariableIsSet("PGTARGETSESSIONATTRS")) {
    qputenv("PGTARGETSESSIONATTRS", "prefer-standby");
  }
  fOpening = std::make_unique<Opening>(std::move(arguments));
}

void TFDConnection::Open() {
  if (Connected()) return;
  Start();
  Outcome outcome = fOpening->Take();
  fOpening.reset();
  if (!outcome.conn) throw EDatabaseError(outcome.error);
  fConn.reset(outcome.conn);
  fMoneyDecimals = outcome.moneyDecimals;
}

void TFDConnection::Close() {
  fOpening.reset();
  fConn.reset();
}

bool TFDConnection::Connected() const {
  return fConn && PQstatus(fConn.get()) == CONNECTION_OK;
}

int TFDConnection::ServerVersion() const {
  return fConn ? PQserverVersion(fConn.get()) : 0;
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

void TFDConnection::StartTransaction(const std::vector<TLocalSetting>& settings) {
  if (!Connected()) throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados"));
  TReadOnlyStatement opening(fConn.get());
  const bool begun = opening.Send({}, {}, {}, settings, TReadOnlyStatement::TCommit::Never, true) &&
                     opening.ReadOpening();
  if (!opening.Finish() || !begun) {
    throw EDatabaseError(QStringLiteral("Erro na abertura da transação: %1").arg(opening.Error()));
  }
}
