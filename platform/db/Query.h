#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/SqlParams.h"
#include "platform/db/Variant.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

class TFDConnection;
struct pg_result;
using PGresult = pg_result;

// A value for one parameter marker.
struct TParam {
  QString Name;   // the marker without its colon: "0"
  Variant Value;  // empty until assigned; null sends NULL
};

// The parameters of a query, in the order in which their markers first appear.
class TParams {
 public:
  int Count() const { return int(fItems.size()); }
  // Raises EListError outside 0 .. Count() - 1.
  TParam& Items(int index);
  TParam& operator[](int index) { return Items(index); }
  TParam* FindParam(const QString& name);
  // Raises EDatabaseError when no marker has that name.
  TParam& ParamByName(const QString& name);

 private:
  friend class TFDQuery;
  std::vector<TParam> fItems;
};

// Browsing the rows; editing the current row; inserting a new row (in memory, see Append).
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A query with positional parameters over the one connection. Open keeps the server's result as
// it is; fields convert cells when they are read. A local filter and the cached edits live beside
// the result and never reach the server.
class TFDQuery {
 public:
  explicit TFDQuery(TFDConnection* connection = nullptr);
  ~TFDQuery();
  TFDQuery(const TFDQuery&) = delete;
  TFDQuery& operator=(const TFDQuery&) = delete;

  TFDConnection* Connection() const { return fConnection; }
  void SetConnection(TFDConnection* connection);

  const QString& SQL() const { return fSQL; }
  // Closes the query and makes one parameter per distinct marker, without value.
  void SetSQL(const QString& sql);
  TParams& Params() { return fParams; }
  // The command as sent to the server, markers as $1, $2 ...
  const QString& Text() const { return fParsed.text; }

  // Runs the command (TFDConnection::Execute: a lost session is opened again and the command sent
  // once more, outside a transaction). Raises EDatabaseError, with the server's message, when
  // there is no open connection, a parameter has no value, the command fails, or it returns no
  // rows.
  void Open();
  void Close();
  bool Active() const { return fState != dsInactive; }
  TDataSetState State() const { return fState; }
  // Editing or inserting: fields take values.
  bool Modifying() const { return fState == dsEdit || fState == dsInsert; }

  // Counting the rows that pass the filter.
  int RecordCount() const { return fFiltered && Active() ? int(fVisibleRows.size()) : fRowCount; }
  bool IsEmpty() const { return RecordCount() == 0; }
  void First();
  // At the last row Next leaves the row where it is and sets Eof.
  void Next();
  bool Eof() const { return fEof; }
  // The current row, from 1; 0 when there is none.
  int RecNo() const;
  // Raises EDatabaseError outside 1 .. RecordCount().
  void SetRecNo(int recNo);

  int FieldCount() const { return int(fFields.size()); }
  // Raises EListError outside 0 .. FieldCount() - 1.
  TField* Fields(int index) const;
  // Names compare without regard to case; FieldByName raises EDatabaseError when none matches.
  TField* FindField(const QString& name) const;
  TField* FieldByName(const QString& name) const;

  // The local filter: an expression `field = 'value'` (a quote inside the value doubled), true for
  // the rows whose field's text equals the value. Raises EDatabaseError for another expression.
  const QString& Filter() const { return fFilter; }
  void SetFilter(const QString& expression);
  bool Filtered() const { return fFiltered; }
  void SetFiltered(bool filtered);

  // Edits are allowed with cached updates only and stay in memory until Close. Moving the cursor
  // or changing the filter posts a pending edit first, so it stays on the row it was made on.
  bool CachedUpdates = false;
  void Edit();
  // Adds a row of NULLs after the last one, makes it current and inserts it; Post keeps it,
  // Cancel drops it. A row in editing is posted first.
  void Append();
  void Post();
  void Cancel();

  // While disabled (the calls nest), data-aware controls are not told of changes; enabling them
  // again tells them once.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return fDisabledControls > 0; }

  // Makes the fields read the row at recNo (from 1) without moving the cursor or telling the
  // data-aware controls, as a grid does while it paints its rows; 0 goes back to the cursor's row.
  void SetActiveRecord(int recNo) { fActiveRecord = recNo; }
  int ActiveRecord() const { return fActiveRecord; }

  // The server's result while open, for code that reads it directly (benchmarks).
  const PGresult* Result() const { return fResult.get(); }

 private:
  friend class TField;
  friend class TDataSource;

  struct TFilterExpression {
    QString field;
    QString value;
  };
  static TFilterExpression ParseFilter(const QString& expression);

  void CreateFields();
  void ApplyFilter();
  // The row of the result at a position among the rows that pass the filter; -1 when there is
  // none.
  int ResultRow(int position) const {
    if (position < 0 || position >= RecordCount()) return -1;
    return fFiltered ? fVisibleRows[size_t(position)] : position;
  }
  // The row of the result the fields read: the active record's while one is set, else the
  // cursor's.
  int CurrentRow() const { return ResultRow(fActiveRecord > 0 ? fActiveRecord - 1 : fRow); }
  bool HasEdits() const { return Modifying() || !fEdits.empty(); }
  // A row the server returned, rather than one appended in memory.
  bool InResult(int row) const { return row < fResultRows; }
  // Asks the data-aware control that edits the field to take the focus.
  void FocusControl(const TField* field);
  // The value edited in memory for a cell, or null when the cell keeps the server's value.
  const Variant* EditedValue(int row, int column) const;
  // Tells the data sources, unless controls are disabled. Inline: Next calls it on every row.
  void DataChanged() {
    if (ControlsDisabled()) return;
    for (TDataSource* source : fDataSources) emit source->DataChange();
  }
  [[noreturn]] void Fail(const QString& message) const;
  // Raises unless the query is open with cached updates.
  void CheckEditable() const;

  TFDConnection* fConnection;
  QString fSQL;
  TParsedSql fParsed;
  TParams fParams;
  std::unique_ptr<PGresult, void (*)(PGresult*)> fResult;
  std::vector<std::unique_ptr<TField>> fFields;
  int fResultRows = 0;  // rows of the result
  int fRowCount = 0;    // those and the rows appended in memory
  TDataSetState fState = dsInactive;
  int fRow = 0;
  bool fEof = true;
  QString fFilter;
  bool fFiltered = false;
  std::vector<int> fVisibleRows;                  // the rows that pass the filter, while filtered
  std::map<std::pair<int, int>, Variant> fEdits;  // (row, column) -> value, posted
  std::map<int, Variant> fPending;                // column -> value, in edit state
  int fDisabledControls = 0;
  int fActiveRecord = 0;
  std::vector<TDataSource*> fDataSources;
};
