#pragma once

#include "platform/Exception.h"
#include "platform/db/Variant.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

struct pg_conn;
using PGconn = pg_conn;
struct pg_result;
using PGresult = pg_result;
struct pg_cancel;
using PGcancel = pg_cancel;

// A query whose rows arrive one at a time (libpq's single-row mode), so a result of any size is
// never held in memory at once. The SQL takes named markers (:name), each bound as a parameter,
// never pasted into the text. Cancel may be called from another thread while Next waits.
class TRowStream {
 public:
  explicit TRowStream(PGconn* conn);
  ~TRowStream();
  TRowStream(const TRowStream&) = delete;
  TRowStream& operator=(const TRowStream&) = delete;

  // Sends the query; `valueOf` gives the value of each marker by its name and raises for a name
  // it does not know. Raises EDatabaseError when the server refuses the query.
  void Open(const QString& sql, const std::function<Variant(const QString&)>& valueOf);
  // Moves to the next row; false after the last one. Raises EDatabaseError when the query fails
  // on the way, ECanceled when Cancel stopped it.
  bool Next();
  // Asks the server to stop the query, running or about to be sent; safe from any thread. Next
  // then raises ECanceled.
  void Cancel();
  bool Canceled() const { return fCanceled.load(); }

  // Column metadata, known from the first row on (or at the end of an empty result).
  int FieldCount() const;
  QString FieldName(int column) const;
  // The row's cell as the server's text; empty for NULL.
  std::string_view Value(int column) const;
  bool IsNull(int column) const;

 private:
  void Drain();

  PGconn* fConn;
  std::unique_ptr<PGresult, void (*)(PGresult*)> fRow;
  std::unique_ptr<PGcancel, void (*)(PGcancel*)> fCancel;
  std::atomic<bool> fCanceled{false};
  bool fRunning = false;
};

// A query stopped on request.
class ECanceled : public EDatabaseError {
  using EDatabaseError::EDatabaseError;
};
