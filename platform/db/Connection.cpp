#include "platform/db/Connection.h"

#include "platform/Exception.h"
#include "platform/db/PgText.h"
#include "platform/db/ReadOnlyStatement.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <future>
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

// Seconds one server has to answer before the next of a host list is tried, unless the site
// sets PGCONNECT_TIMEOUT.
constexpr const char* kConnectTimeout = "10";

// Session settings that do not come from the parameters. A connection pooler passes on only
// what it tracks (the encoding, the application's name), so everything else is made inside each
// transaction (TReadOnlyStatement), never in the session's startup options.
constexpr std::array<std::pair<const char*, const char*>, 6> kSessionSettings{{
    {"client_encoding", "UTF8"},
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

// Money reaches us as text laid out by the session's lc_monetary (1.500 is one and a half under
// a three-decimal locale), so its decimals are learnt from how the session writes 1; -1 when the
// query fails.
int SessionMoneyDecimals(PGconn* conn, const TOwnSettings& own) {
  const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
      TReadOnlyStatement(conn, own).Run("select 1::money", {}, {}), PQclear);
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) return -1;
  return pgtext::MoneyDecimals(PQgetvalue(result.get(), 0, 0));
}

// A server's NOTICE or WARNING is a remark, not an error, and the programs show none: libpq's
// default would print it on standard error, where the viewer's one error line goes.
void DropNotice(void*, const PGresult*) {}

// Keywords and values as libpq takes them, each keyword once, owned.
class LibpqOptions {
 public:
  bool operator==(const LibpqOptions&) const = default;

  void Set(const QByteArray& keyword, const QByteArray& value) {
    for (auto& [given, old] : fOptions) {
      if (given == keyword) {
        old = value;
        return;
      }
    }
    fOptions.emplace_back(keyword, value);
  }
  const QByteArray* Find(const char* keyword) const {
    for (const auto& [given, value] : fOptions) {
      if (given == keyword) return &value;
    }
    return nullptr;
  }
  QByteArray Value(const char* keyword) const {
    const QByteArray* value = Find(keyword);
    return value ? *value : QByteArray();
  }

  // libpq's connect with these options, waiting for it.
  PGconn* Connect() const {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : fOptions) {
      keywords.push_back(keyword.constData());
      values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // The database name is never expanded as a connection string.
    PGconn* conn = PQconnectdbParams(keywords.data(), values.data(), 0);
    if (conn) PQsetNoticeReceiver(conn, DropNotice, nullptr);
    return conn;
  }

 private:
  std::vector<std::pair<QByteArray, QByteArray>> fOptions;
};

// The keywords and values of the connection's parameters and the session settings.
LibpqOptions ArgumentsOf(const TFDConnection& connection) {
  // Values travel as separate keyword/value pairs, never pasted into a connection string.
  LibpqOptions arguments;
  for (const auto& [name, keyword] : kKeywords) {
    const QString value = connection.Param(QString::fromLatin1(name));
    if (!value.isEmpty()) arguments.Set(keyword, value.toUtf8());
  }
  for (const auto& [keyword, value] : kSessionSettings) arguments.Set(keyword, value);
  if (!qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT")) {
    arguments.Set("connect_timeout", kConnectTimeout);
  }
  arguments.Set(kApplicationName, connection.ApplicationName.toUtf8());
  return arguments;
}

// Every option a session was opened with, as libpq holds it.
LibpqOptions OptionsOf(PGconn* conn) {
  LibpqOptions options;
  const std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> info(PQconninfo(conn),
                                                                            PQconninfoFree);
  for (const PQconninfoOption* option = info.get(); option && option->keyword; ++option) {
    if (option->val) options.Set(option->keyword, option->val);
  }
  return options;
}

// A session's host list as libpq reads it: `host`, `hostaddr` and `port`, comma-separated, one
// entry per server (a single port serves every server).
class HostList {
 public:
  explicit HostList(const LibpqOptions& options)
      : fHosts(options.Value("host")),
        fAddresses(options.Value("hostaddr")),
        fPorts(options.Value("port")) {
    fCount = (fAddresses.isEmpty() ? fHosts : fAddresses).split(',').size();
  }

  // The entry libpq connected `conn` to; -1 when none matches.
  qsizetype IndexOf(PGconn* conn) const {
    const QList<QByteArray> hosts = Entries(fHosts);
    const QList<QByteArray> addresses = Entries(fAddresses);
    const QList<QByteArray> ports = Entries(fPorts);
    for (qsizetype i = 0; i < fCount; ++i) {
      // libpq names a server by its host name, or its address when it has none.
      const QByteArray name = hosts.value(i).isEmpty() ? addresses.value(i) : hosts.value(i);
      const QByteArray port = ports.size() == 1 ? ports.first() : ports.value(i);
      if (name == PQhost(conn) && port == PQport(conn)) return i;
    }
    return -1;
  }
  qsizetype Count() const { return fCount; }

  // The options with the host list cut to the entries after `index`.
  void KeepAfter(qsizetype index, LibpqOptions& options) const {
    for (const auto& [keyword, list] :
         {std::pair{"host", fHosts}, {"hostaddr", fAddresses}, {"port", fPorts}}) {
      if (Entries(list).size() == fCount)
        options.Set(keyword, Entries(list).mid(index + 1).join(','));
    }
  }

 private:
  // The entries of one list; an empty list has none.
  static QList<QByteArray> Entries(const QByteArray& list) {
    return list.isEmpty() ? QList<QByteArray>() : list.split(',');
  }

  QByteArray fHosts;
  QByteArray fAddresses;
  QByteArray fPorts;
  qsizetype fCount = 1;
};

// libpq's prefer-standby walks the host list twice, for a standby and then for any server, so a
// server that does not answer costs its timeout twice, a primary alone takes two logins and a
// failure names every server twice. The same choice in one walk: the session `conn`, opened on
// the first server that answered, is kept unless it is a primary and a server after it (those
// before it did not answer) is a standby.
PGconn* PreferStandby(PGconn* conn) {
  const char* standby = PQparameterStatus(conn, "in_hot_standby");
  if (standby && std::strcmp(standby, "on") == 0) return conn;
  LibpqOptions options = OptionsOf(conn);
  if (options.Value("target_session_attrs") != "any") return conn;
  const HostList hosts(options);
  const qsizetype index = hosts.IndexOf(conn);
  if (index < 0 || index + 1 >= hosts.Count()) return conn;
  hosts.KeepAfter(index, options);
  options.Set("target_session_attrs", "standby");
  PGconn* other = options.Connect();
  if (PQstatus(other) != CONNECTION_OK) {
    finish(other);
    return conn;
  }
  PQfinish(conn);
  return other;
}

}  // namespace

// What libpq is given to open the session: the parameters, the session settings and, read when
// the opening starts, the defaults libpq would take from the environment and the service file.
struct TFDConnection::Plan {
  LibpqOptions options;
  // A standby of the host list is taken first (PreferStandby).
  bool preferStandby = false;
};

namespace {
// The program only reads, so a standby serves it when one of the servers is. That is the fallback
// below the site's own choice, in PGTARGETSESSIONATTRS or in a service file, and PreferStandby
// makes it rather than libpq; a site's own prefer-standby is made the same way. A service named
// in the options outranks the environment, which the defaults cannot tell: libpq then reads it
// all when it connects.
TFDConnection::Plan PlanOf(LibpqOptions options) {
  if (!options.Find("service")) {
    const std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> defaults(PQconndefaults(),
                                                                                  PQconninfoFree);
    for (const PQconninfoOption* option = defaults.get(); option && option->keyword; ++option) {
      if (option->val && !options.Find(option->keyword)) options.Set(option->keyword, option->val);
    }
  }
  TFDConnection::Plan plan{std::move(options), !qEnvironmentVariableIsSet("PGTARGETSESSIONATTRS")};
  if (plan.options.Value("target_session_attrs") == "prefer-standby") {
    plan.options.Set("target_session_attrs", "any");
    plan.preferStandby = true;
  }
  return plan;
}

// What an opening leaves: the session with what it learnt, or the reason why there is none.
struct Outcome {
  PGconn* conn = nullptr;
  QString error;
  TOwnSettings own;
  int moneyDecimals = 2;
};

Outcome Connect(const TFDConnection::Plan& plan) {
  Outcome outcome;
  PGconn*& conn = outcome.conn;
  conn = plan.options.Connect();
  if (PQstatus(conn) == CONNECTION_OK && plan.preferStandby) conn = PreferStandby(conn);
  // Learnt on the server the session reached, as each server has defaults of its own.
  bool learnt = PQstatus(conn) == CONNECTION_OK && outcome.own.Learn(conn, outcome.error);
  if (learnt) {
    outcome.moneyDecimals = SessionMoneyDecimals(conn, outcome.own);
    learnt = outcome.moneyDecimals >= 0;
  }
  if (!learnt) {
    if (outcome.error.isEmpty()) {
      outcome.error =
          conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("sem memória");
    }
    finish(conn);
    conn = nullptr;
  }
  return outcome;
}
}  // namespace

// The opening on a thread of its own, so that the server's work overlaps the caller's. Its plan
// is made first, on the calling thread, so that what the caller does to the environment
// meanwhile cannot change it.
class TFDConnection::Opening {
 public:
  explicit Opening(LibpqOptions arguments)
      : fArguments(arguments),
        fPlan(PlanOf(std::move(arguments))),
        fOutcome(std::async(std::launch::async, [this] { return Connect(fPlan); })) {}
  ~Opening() {
    if (fOutcome.valid()) finish(fOutcome.get().conn);
  }
  Opening(const Opening&) = delete;
  Opening& operator=(const Opening&) = delete;

  const LibpqOptions& Arguments() const { return fArguments; }
  const Plan& PlanUsed() const { return fPlan; }
  bool Ended(std::chrono::milliseconds wait) const {
    return fOutcome.wait_for(wait) == std::future_status::ready;
  }
  // Waits for the opening to end; the session then belongs to the caller.
  Outcome Take() { return fOutcome.get(); }

 private:
  LibpqOptions fArguments;
  Plan fPlan;
  std::future<Outcome> fOutcome;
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
  LibpqOptions arguments = ArgumentsOf(*this);
  if (fOpening && fOpening->Arguments() == arguments) return;
  fOpening.reset();
  fOpening = std::make_unique<Opening>(std::move(arguments));
}

bool TFDConnection::AwaitOpening(std::chrono::milliseconds wait) const {
  return !fOpening || fOpening->Ended(wait);
}

void TFDConnection::Open(const std::function<void(const QString& notice)>& slow) {
  Start();
  if (!AwaitOpening(std::chrono::milliseconds(500))) {
    // The server as the user would know it: the host list, an address or the service's name.
    QString server = QStringLiteral("localhost");
    for (const char* keyword : {"service", "hostaddr", "host"}) {
      const QByteArray value = fOpening->PlanUsed().options.Value(keyword);
      if (!value.isEmpty()) server = QString::fromUtf8(value);
    }
    slow(QStringLiteral("Conectando ao banco de dados em %1…").arg(server));
  }
  Open();
}

void TFDConnection::Open() {
  if (Connected()) return;
  Start();
  Outcome outcome = fOpening->Take();
  fPlan = std::make_unique<Plan>(fOpening->PlanUsed());
  fOpening.reset();
  if (!outcome.conn) {
    throw EDatabaseError(
        QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(outcome.error));
  }
  fConn.reset(outcome.conn);
  fOwnSettings = std::move(outcome.own);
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
  // The plan of the first opening, session settings included; a host list is walked again from
  // its start, so a server that has gone gives way to another.
  Outcome outcome = Connect(*fPlan);
  if (!outcome.conn) {
    throw EDatabaseError(
        QStringLiteral("A conexão com o banco de dados foi perdida: %1").arg(outcome.error));
  }
  fConn.reset(outcome.conn);
  fOwnSettings = std::move(outcome.own);
  fMoneyDecimals = outcome.moneyDecimals;
  fInTransaction = false;
}

void TFDConnection::ReconnectIfLost() {
  if (!Lost()) return;
  if (fInTransaction) {
    // Reported once: the caller's transaction has ended, and the next statement starts afresh.
    fInTransaction = false;
    throw EDatabaseError(
        QStringLiteral("A conexão com o banco de dados foi perdida durante uma transação: %1")
            .arg(QString::fromUtf8(PQerrorMessage(fConn.get())).trimmed()));
  }
  Reconnect();
}

PGresult* TFDConnection::Execute(const QByteArray& text, const std::vector<uint32_t>& types,
                                 const std::vector<const char*>& values, QString& error) {
  ReconnectIfLost();
  if (!Connected()) throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados"));
  const auto run = [&] {
    // libpq tells the transaction's state only while the session is up: taken before it may go.
    fInTransaction = PQtransactionStatus(fConn.get()) != PQTRANS_IDLE;
    TReadOnlyStatement statement(fConn.get(), fOwnSettings);
    PGresult* result = statement.Run(text, types, values);
    if (!result) error = statement.Error();
    return result;
  };
  PGresult* result = run();
  // With no rows the statement did not complete; reading it again is harmless.
  if (!Lost() || PQresultStatus(result) == PGRES_TUPLES_OK) return result;
  PQclear(result);
  ReconnectIfLost();
  return run();
}

void TFDConnection::StartTransaction(const std::vector<TLocalSetting>& settings) {
  if (!Connected()) throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados"));
  TReadOnlyStatement opening(fConn.get(), fOwnSettings);
  const bool begun = opening.Send({}, {}, {}, settings, TReadOnlyStatement::TEnding::Open, true) &&
                     opening.ReadOpening();
  if (!opening.Finish() || !begun) {
    throw EDatabaseError(QStringLiteral("Erro na abertura da transação: %1").arg(opening.Error()));
  }
  fInTransaction = true;
}
