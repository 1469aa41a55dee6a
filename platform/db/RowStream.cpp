#include "platform/db/RowStream.h"

#include "platform/db/Connection.h"
#include "platform/db/PgText.h"
#include "platform/db/SqlParams.h"

#include <libpq-fe.h>

#include <algorithm>

namespace {
// Rows per batch, and batches the reader may hold ready: enough to keep both threads busy, few
// enough that memory stays at a few thousand rows.
constexpr size_t kBatchRows = 2000;
constexpr size_t kQueued = 4;
// A cursor is read in slices, one request each. The server sends a slice only once it has made
// all of it, so the first is small (its rows come at once) and each next one four times larger up
// to the last size, where the requests are few. A slice is taken whole and the next one asked for
// before its rows are handed over, so the server makes one while the caller reads the other.
constexpr size_t kFirstSlice = 256;
constexpr size_t kLastSlice = 16384;
constexpr const char* kCursor = "trevalis_linhas";

void freeCancel(PGcancel* cancel) {
  if (cancel) PQfreeCancel(cancel);
}
QString ConnectionError(PGconn* conn) {
  return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}
// Nothing more has arrived for now: the rows read so far would otherwise wait for the server.
bool ServerPaused(PGconn* conn) {
  return PQisBusy(conn) && (!PQconsumeInput(conn) || PQisBusy(conn));
}
// A standby cancels a query that holds back its replay of the primary's changes, with the
// serialization failure's code; the query may run again.
bool RecoveryConflict(PGconn* conn, const PGresult* result) {
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  const char* standby = PQparameterStatus(conn, "in_hot_standby");
  return state && qstrcmp(state, "40001") == 0 && standby && qstrcmp(standby, "on") == 0;
}
// The connection takes a new query only once every result of this one has been read.
void Drain(PGconn* conn) {
  while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
}
}  // namespace

TRowStream::TRowStream(const TFDConnection& connection)
    : fConn(connection.Handle()),
      fStatement(fConn, connection.OwnSettings()),
      fCancel(fConn ? PQgetCancel(fConn) : nullptr, freeCancel) {}

TRowStream::~TRowStream() {
  StopReader();
}

void TRowStream::Open(const QString& sql, const std::function<Variant(const QString&)>& valueOf,
                      TPlan plan) {
  if (!fConn || PQstatus(fConn) != CONNECTION_OK) {
    throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados"));
  }
  // One query at a time: a query still being read is stopped first.
  StopReader();
  const TParsedSql parsed = ParseParams(sql, TMarkers::Named);
  std::vector<pgtext::TParamText> texts;
  texts.reserve(parsed.names.size());
  for (const QString& name : parsed.names) texts.push_back(pgtext::ParamText(valueOf(name)));
  std::vector<Oid> types;
  std::vector<const char*> values;
  for (const pgtext::TParamText& text : texts) {
    types.push_back(text.type);
    values.push_back(text.null ? nullptr : text.text.constData());
  }
  fPlan = plan;
  QByteArray text = parsed.text.toUtf8();
  std::vector<TLocalSetting> settings;
  if (plan == TPlan::FirstRows) {
    text.prepend(QByteArray("declare ") + kCursor + " no scroll cursor for\n");
    // Compiling the plan's expressions (JIT) pays off only over a long run, and it comes before
    // the first row.
    settings.push_back({"jit", "off"});
  }
  // A cursor's transaction ends once its slices are read; a whole result's with it.
  using TEnding = TReadOnlyStatement::TEnding;
  const TEnding ending = plan == TPlan::FirstRows ? TEnding::Open
                         : LastOfTransaction      ? TEnding::Last
                                                  : TEnding::CommitIfBegun;
  if (!fStatement.Send(text, types, values, settings, ending)) {
    throw EDatabaseError(
        QStringLiteral("Erro na abertura da consulta: %1").arg(fStatement.Error()));
  }
  fEnd = TEnd::Running;
  fStop = false;
  fNames.clear();
  fReader = std::thread([this] { Read(); });
  // A cancel that came while the query was on its way reaches the server now.
  if (fCanceled) Cancel();
}

void TRowStream::Read() {
  auto batch = std::make_unique<TBatch>();
  bool named = false;
  size_t slice = 0;
  TEnd end = TEnd::Done;
  QString reason;
  // The rows come one at a time; a cursor's slices, each whole.
  if (!fStatement.ReadOpening() || (fPlan == TPlan::WholeResult && !PQsetSingleRowMode(fConn))) {
    end = TEnd::Failed;
  }
  while (end == TEnd::Done) {
    PGresult* result = PQgetResult(fConn);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (!named && (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK)) {
      QStringList names;
      for (int column = 0; column < PQnfields(result); ++column) {
        names.append(QString::fromUtf8(PQfname(result, column)));
      }
      const std::lock_guard lock(fLock);
      fNames = std::move(names);
      named = true;
    }
    if (status == PGRES_SINGLE_TUPLE) {
      AppendRow(*batch, result, 0);
      PQclear(result);
      if (++batch->rows == kBatchRows || ServerPaused(fConn)) {
        Deliver(std::move(batch));
        batch = std::make_unique<TBatch>();
      }
      continue;
    }
    // The cursor declared, or one of its slices, which arrives whole.
    if (fPlan == TPlan::FirstRows && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) {
      const int rows = status == PGRES_TUPLES_OK ? PQntuples(result) : 0;
      // A full slice (or none yet) leaves more to ask for; a reader told to stop asks no more.
      bool more = (status == PGRES_COMMAND_OK || size_t(rows) == slice) && !Stopping();
      Drain(fConn);
      // The declaration's round trip ends before the slices are asked for.
      if (status == PGRES_COMMAND_OK && !fStatement.Finish()) {
        more = false;
        end = TEnd::Failed;
        reason = fStatement.Error();
      }
      if (more) {
        slice = slice == 0 ? kFirstSlice : std::min(slice * 4, kLastSlice);
        more = FetchNext(slice);
        if (!more) {
          end = TEnd::Failed;
          reason = ConnectionError(fConn);
        }
      }
      // The slice's rows go while the server makes the next one.
      for (int row = 0; row < rows; ++row) {
        AppendRow(*batch, result, row);
        if (++batch->rows == kBatchRows || row + 1 == rows) {
          Deliver(std::move(batch));
          batch = std::make_unique<TBatch>();
        }
      }
      PQclear(result);
      if (more) continue;
      break;
    }
    reason = status == PGRES_TUPLES_OK ? QString()
             : !result                 ? ConnectionError(fConn)
             // A statement that returns no rows (a COMMIT, a PREPARE) has no error of its own.
             : status == PGRES_COMMAND_OK
                 ? QStringLiteral("o comando %1 não devolve linhas")
                       .arg(QString::fromUtf8(PQcmdStatus(result)))
                 : QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    end = status == PGRES_TUPLES_OK                   ? TEnd::Done
          : result && RecoveryConflict(fConn, result) ? TEnd::RecoveryConflict
                                                      : TEnd::Failed;
    if (result) PQclear(result);
    Drain(fConn);
    break;
  }
  // The round trip is read to its end, unless the cursor's declaration already was.
  if (PQpipelineStatus(fConn) != PQ_PIPELINE_OFF && !fStatement.Finish() && end == TEnd::Done) {
    end = TEnd::Failed;
  }
  if (end == TEnd::Failed && reason.isEmpty()) reason = fStatement.Error();
  if (end == TEnd::Failed && reason.isEmpty()) reason = ConnectionError(fConn);
  if (fPlan == TPlan::FirstRows) EndTransaction();
  if (batch->rows > 0) Deliver(std::move(batch));
  Finish(end, reason);
}

void TRowStream::AppendRow(TBatch& batch, const PGresult* result, int row) {
  for (int column = 0; column < PQnfields(result); ++column) {
    batch.starts.push_back(batch.text.size());
    batch.nulls.push_back(PQgetisnull(result, row, column));
    batch.text.append(PQgetvalue(result, row, column), size_t(PQgetlength(result, row, column)));
    batch.text.push_back('\0');
  }
}

bool TRowStream::FetchNext(size_t rows) {
  const std::string fetch = "fetch forward " + std::to_string(rows) + " from " + kCursor;
  return PQsendQuery(fConn, fetch.c_str());
}

void TRowStream::EndTransaction() {
  // The transaction ends with the cursor, leaving nothing on the session, when it is the
  // stream's own or the stream is its last; else only the cursor closes, unless a failure left the
  // transaction unusable. A cancel meant for the last slice may reach the server in the closing
  // and fail it: once more.
  const bool ends = fStatement.Began() || LastOfTransaction;
  const std::string close = std::string("close ") + kCursor;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const PGTransactionStatusType status = PQtransactionStatus(fConn);
    if (status == PQTRANS_IDLE || status == PQTRANS_UNKNOWN) return;
    if (status == PQTRANS_INTRANS && !ends) {
      const std::unique_ptr<PGresult, void (*)(PGresult*)> closed(PQexec(fConn, close.c_str()),
                                                                  PQclear);
      if (PQresultStatus(closed.get()) == PGRES_COMMAND_OK) return;
    } else if (TReadOnlyStatement::EndLeavingNothing(fConn)) {
      return;
    }
  }
}

bool TRowStream::Stopping() {
  const std::lock_guard lock(fLock);
  return fStop || fCanceled;
}

void TRowStream::Deliver(std::unique_ptr<TBatch> batch) {
  batch->starts.push_back(batch->text.size());
  std::unique_lock lock(fLock);
  fChanged.wait(lock, [&] { return fQueue.size() < kQueued || fStop; });
  // A caller that stopped reading wants no more rows: they are dropped as they come.
  if (fStop) return;
  fQueue.push_back(std::move(batch));
  fChanged.notify_all();
}

void TRowStream::Finish(TEnd end, const QString& reason) {
  const std::lock_guard lock(fLock);
  fEnd = end;
  fReason = reason;
  fChanged.notify_all();
}

void TRowStream::StopReader() {
  if (!fReader.joinable()) return;
  bool running = false;
  {
    const std::lock_guard lock(fLock);
    fStop = true;
    running = fEnd == TEnd::Running;
    fChanged.notify_all();
  }
  // The reader ends once the server has stopped sending.
  if (running && fCancel) {
    char reason[256];
    PQcancel(fCancel.get(), reason, sizeof reason);
  }
  fReader.join();
  fQueue.clear();
  fBatch.reset();
}

bool TRowStream::Next() {
  // Rows the server sent before it saw the cancel are not handed out.
  if (fCanceled) {
    StopReader();
    throw ECanceled(QStringLiteral("Consulta cancelada"));
  }
  if (fBatch && fRow + 1 < fBatch->rows) {
    ++fRow;
    return true;
  }
  std::unique_lock lock(fLock);
  fChanged.wait(lock, [&] { return !fQueue.empty() || fEnd != TEnd::Running || fCanceled; });
  if (!fQueue.empty() && !fCanceled) {
    fBatch = std::move(fQueue.front());
    fQueue.pop_front();
    fRow = 0;
    fChanged.notify_all();
    return true;
  }
  lock.unlock();
  StopReader();
  if (fCanceled) throw ECanceled(QStringLiteral("Consulta cancelada"));
  const QString failure = QStringLiteral("Erro na consulta: %1").arg(fReason);
  if (fEnd == TEnd::RecoveryConflict) throw ERecoveryConflict(failure);
  if (fEnd == TEnd::Failed) throw EDatabaseError(failure);
  return false;
}

void TRowStream::Cancel() {
  fCanceled = true;
  if (fCancel) {
    char reason[256];
    PQcancel(fCancel.get(), reason, sizeof reason);
  }
  const std::lock_guard lock(fLock);
  fChanged.notify_all();
}

int TRowStream::FieldCount() const {
  return int(fNames.size());
}

QString TRowStream::FieldName(int column) const {
  return fNames[column];
}

std::string_view TRowStream::Value(int column) const {
  const size_t cell = fRow * fNames.size() + size_t(column);
  return {fBatch->text.data() + fBatch->starts[cell],
          fBatch->starts[cell + 1] - fBatch->starts[cell] - 1};
}

bool TRowStream::IsNull(int column) const {
  return fBatch->nulls[fRow * fNames.size() + size_t(column)];
}
