#pragma once

#include "platform/Exception.h"
#include "platform/db/ReadOnlyStatement.h"
#include "platform/db/Variant.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TFDConnection;
struct pg_conn;
using PGconn = pg_conn;
struct pg_cancel;
using PGcancel = pg_cancel;
struct pg_result;
using PGresult = pg_result;

// A query whose rows arrive one at a time, so a result of any size is never held in memory at
// once. A reader thread of its own takes the rows from the server (libpq's single-row mode) and
// hands them over in batches through a short queue (a batch goes early when the server pauses, so
// no row waits for the ones after it), so the server's sending and libpq's parsing
// overlap with what the caller does with each row, and memory holds a few batches whatever the
// result's length. The connection belongs to that thread while the query runs. The SQL takes
// named markers (:name), each bound as a parameter, never pasted into the text. Cancel may be
// called from another thread while Next waits.
class TRowStream {
 public:
  // What the server plans the query for: its whole result, or its first rows, for a reader that
  // shows them at once. The second runs it as a cursor, read in slices of at most some thousand
  // rows: the planner then favours a plan whose first rows come soon over one that finishes
  // sooner. Either runs in the connection's open transaction, or in a read-only one of its own
  // that ends with the stream (TReadOnlyStatement).
  enum class TPlan { WholeResult, FirstRows };

  // On the connection's session as it is now; the connection outlives the stream.
  explicit TRowStream(const TFDConnection& connection);
  ~TRowStream();
  TRowStream(const TRowStream&) = delete;
  TRowStream& operator=(const TRowStream&) = delete;

  // The query is the last of the transaction open on the connection (TFDConnection::
  // StartTransaction): the transaction ends with the stream, leaving nothing on the session
  // (TReadOnlyStatement::EndLeavingNothing), so that a pooler may give the server's session to
  // another client as soon as the rows are read.
  bool LastOfTransaction = false;

  // Sends the query; `valueOf` gives the value of each marker by its name and raises for a name
  // it does not know. Raises EDatabaseError when the server refuses the query.
  void Open(const QString& sql, const std::function<Variant(const QString&)>& valueOf,
            TPlan plan = TPlan::WholeResult);
  // Moves to the next row; false after the last one. Raises EDatabaseError when the query fails
  // on the way (ERecoveryConflict when a standby cancelled it), ECanceled when Cancel stopped it.
  bool Next();
  // Asks the server to stop the query, running or about to be sent; safe from any thread. Next
  // then raises ECanceled.
  void Cancel();
  bool Canceled() const { return fCanceled.load(); }

  // Column metadata, known from the first row on (or at the end of an empty result).
  int FieldCount() const;
  QString FieldName(int column) const;
  // The row's cell as the server's text, NUL-terminated; empty for NULL.
  std::string_view Value(int column) const;
  bool IsNull(int column) const;

 private:
  // Rows as the reader copied them: every cell's text with a NUL after it, one after the other.
  struct TBatch {
    std::string text;
    std::vector<size_t> starts;  // per cell, and one past the last
    std::vector<bool> nulls;     // per cell
    size_t rows = 0;
  };
  // How the query ended, as the reader saw it.
  enum class TEnd { Running, Done, Failed, RecoveryConflict };

  void Read();
  // Copies row `row` of `result` to the end of `batch`.
  static void AppendRow(TBatch& batch, const PGresult* result, int row);
  // Asks the cursor for its next `rows` rows; false when the request failed.
  bool FetchNext(size_t rows);
  // Ends the cursor's transaction, or closes the cursor in the caller's, so the connection takes
  // queries again.
  void EndTransaction();
  bool Stopping();
  void Deliver(std::unique_ptr<TBatch> batch);
  void Finish(TEnd end, const QString& reason);
  void StopReader();

  PGconn* fConn;
  TReadOnlyStatement fStatement;
  TPlan fPlan = TPlan::WholeResult;
  std::unique_ptr<PGcancel, void (*)(PGcancel*)> fCancel;
  std::atomic<bool> fCanceled{false};
  std::thread fReader;

  // Shared with the reader, under fLock.
  std::mutex fLock;
  std::condition_variable fChanged;
  std::deque<std::unique_ptr<TBatch>> fQueue;
  TEnd fEnd = TEnd::Done;
  QString fReason;
  bool fStop = false;
  QStringList fNames;

  // The caller's side.
  std::unique_ptr<TBatch> fBatch;
  size_t fRow = 0;
};

// A query stopped on request.
class ECanceled : public EDatabaseError {
  using EDatabaseError::EDatabaseError;
};

// A query a standby server cancelled because it held back the replay of the primary's changes;
// it may run again.
class ERecoveryConflict : public EDatabaseError {
  using EDatabaseError::EDatabaseError;
};
