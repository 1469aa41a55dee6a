#include "platform/db/Connection.h"

#include "platform/Exception.h"
#include "platform/db/PgText.h"

#include <libpq-fe.h>

#include <poll.h>

#include <QByteArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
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

// Session settings that do not come from the parameters.
constexpr std::array<std::pair<const char*, const char*>, 9> kSessionSettings{{
    {"client_encoding", "UTF8"},
    {"application_name", "trevalis"},
    {"connect_timeout", kConnectTimeout},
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

QString ConnectError(PGconn* conn) {
  const QString reason =
      conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("sem memória");
  return QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(reason);
}

// Money reaches us as text laid out by the session's lc_monetary (1.500 is one and a half under
// a three-decimal locale), so its decimals are learnt from how the session writes 1; -1 when the
// query fails.
int SessionMoneyDecimals(PGconn* conn) {
  const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(conn, "select 1::money"),
                                                              PQclear);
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
  return arguments;
}

// What a finished opening leaves: the session, or the message of why there is none.
struct Outcome {
  PGconn* conn = nullptr;
  QString error;
  int moneyDecimals = 2;
};

enum class Wait { Ready, TimedOut, GivenUp };

// Waits for the connection's socket as PQconnectPoll asked, looking at `giveUp` every 50 ms.
Wait WaitForSocket(PGconn* conn, PostgresPollingStatusType status,
                   std::chrono::steady_clock::time_point deadline,
                   const std::atomic<bool>& giveUp) {
  using namespace std::chrono;
  pollfd descriptor{PQsocket(conn), short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
  while (!giveUp) {
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) return Wait::TimedOut;
    const int ready = poll(&descriptor, 1, int(std::min<long long>(left, 50)));
    if (ready != 0) return Wait::Ready;  // an error shows in PQconnectPoll
  }
  return Wait::GivenUp;
}
}  // namespace

// libpq's non-blocking connect driven on a thread of its own, as PQconnectdbParams would drive it:
// each server (and each of its addresses) has the connect timeout to answer. Only PQconnectdbParams
// itself can give up on one server for the next, so when a timeout passes the thread opens the
// session again that way, which walks the host list with the timeout from its start.
class TFDConnection::Opening {
 public:
  explicit Opening(ConnectArguments arguments) : fArguments(std::move(arguments)) {
    // libpq reads the environment and the service file here, in the caller's thread.
    fOutcome.conn =
        PQconnectStartParams(fArguments.Keywords().data(), fArguments.Values().data(), 0);
    fThread = std::thread([this] { Finish(); });
  }
  ~Opening() {
    fGiveUp = true;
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
  void Finish() {
    PGconn*& conn = fOutcome.conn;
    if (!Poll(conn) && !fGiveUp) {
      PQfinish(conn);
      conn = PQconnectdbParams(fArguments.Keywords().data(), fArguments.Values().data(), 0);
    }
    if (fGiveUp) return;
    if (PQstatus(conn) == CONNECTION_OK) fOutcome.moneyDecimals = SessionMoneyDecimals(conn);
    if (PQstatus(conn) != CONNECTION_OK || fOutcome.moneyDecimals < 0) {
      fOutcome.error = ConnectError(conn);
      if (conn) PQfinish(conn);
      conn = nullptr;
    }
  }

  // Drives the connect until it succeeds, fails or is given up; false when a server's timeout
  // passed.
  bool Poll(PGconn* conn) {
    using namespace std::chrono;
    const seconds timeout(std::atoi(kConnectTimeout));
    std::string server;
    steady_clock::time_point deadline;
    // The first wait is for the socket to take the start of the exchange, as in libpq's own loop.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD && status != PGRES_POLLING_OK &&
           status != PGRES_POLLING_FAILED) {
      // Each server and address gets the whole timeout, as libpq gives it.
      const std::string now =
          std::string(PQhost(conn)) + '\n' + PQport(conn) + '\n' + PQhostaddr(conn);
      if (now != server) {
        server = now;
        deadline = steady_clock::now() + timeout;
      }
      switch (WaitForSocket(conn, status, deadline, fGiveUp)) {
        case Wait::TimedOut:
          return false;
        case Wait::GivenUp:
          return true;
        case Wait::Ready:
          status = PQconnectPoll(conn);
      }
    }
    return true;
  }

  ConnectArguments fArguments;
  Outcome fOutcome;
  std::atomic<bool> fGiveUp = false;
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
