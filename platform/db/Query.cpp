/*
 * Runs a query with named parameters, holds its whole result and moves a cursor over it. Open
 * converts the parameters, executes, builds the fields, applies the filter and goes to the first
 * row. fRow counts visible rows, while fEdits and the filter use row numbers of the result, with
 * appended rows numbered after them. Values being edited wait in fPending; Post moves them to
 * fEdits, in memory only, and Cancel drops them. Cursor moves and filter changes post first, and
 * Close discards the result with all edits.
 */
#include "platform/db/Query.h"

#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/PgText.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <algorithm>

// --- TParams ---

TParam& TParams::Items(int index) {
  if (index < 0 || index >= Count()) {
    throw EListError(QStringLiteral("Índice de lista fora dos limites (%1)").arg(index));
  }
  return fItems[size_t(index)];
}

// Case matters here, unlike in FindField. Returns null when no parameter has the name.
TParam* TParams::FindParam(const QString& name) {
  const auto found =
      std::find_if(fItems.begin(), fItems.end(), [&](const TParam& p) { return p.Name == name; });
  return found == fItems.end() ? nullptr : &*found;
}

TParam& TParams::ParamByName(const QString& name) {
  if (TParam* param = FindParam(name)) return *param;
  throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

// --- TFDQuery ---

TFDQuery::TFDQuery(TFDConnection* connection)
    : fConnection(connection), fResult(nullptr, PQclear) {}

// The sources point back to this query, so the pointer is cleared before it dangles.
TFDQuery::~TFDQuery() {
  for (TDataSource* source : fDataSources) source->fDataSet = nullptr;
}

void TFDQuery::SetConnection(TFDConnection* connection) {
  Close();
  fConnection = connection;
}

// The parameter list is rebuilt, so values set before are lost, even for a name that occurs again.
// Its order follows the parsed names, and Open passes the values in that order.
void TFDQuery::SetSQL(const QString& sql) {
  Close();
  fSQL = sql;
  fParsed = ParseParams(sql);
  fParams.fItems.clear();
  for (const QString& name : fParsed.names) fParams.fItems.push_back({name, Variant()});
}

// FieldByName ends in this call without a return value, so it must always throw.
void TFDQuery::Fail(const QString& message) const {
  throw EDatabaseError(message);
}

void TFDQuery::Open() {
  // New parameter values take effect only after a Close, because an open query is left as it is.
  if (Active()) return;
  if (fConnection) fConnection->ReconnectIfLost();
  if (!fConnection || !fConnection->Connected()) {
    Fail(QStringLiteral("Sem conexão com o banco de dados"));
  }
  std::vector<pgtext::TParamText> texts;
  texts.reserve(fParams.fItems.size());
  for (const TParam& param : fParams.fItems) {
    if (param.Value.IsEmpty()) {
      Fail(QStringLiteral("O parâmetro :%1 não tem valor").arg(param.Name));
    }
    if (param.Value.IsArray()) {
      Fail(QStringLiteral("O parâmetro :%1 não aceita um array").arg(param.Name));
    }
    texts.push_back(pgtext::ParamText(param.Value));
  }
  // These arrays point into the byte arrays of `texts`, which must stay alive and unchanged until
  // Execute returns. A null pointer is how libpq is told NULL, as distinct from an empty text.
  std::vector<Oid> types;
  std::vector<const char*> values;
  for (const pgtext::TParamText& text : texts) {
    types.push_back(text.type);
    values.push_back(text.null ? nullptr : text.text.constData());
  }

  QString error;
  fResult.reset(fConnection->Execute(fParsed.text.toUtf8(), types, values, error));
  const ExecStatusType status = fResult ? PQresultStatus(fResult.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK) {
    QString message = status == PGRES_COMMAND_OK ? QStringLiteral("O comando não retorna linhas")
                      : fResult ? QString::fromUtf8(PQresultErrorMessage(fResult.get())).trimmed()
                                : error;
    // A result without a message of the server's (an empty command): its status says what it was.
    if (message.isEmpty()) message = QString::fromUtf8(PQresStatus(status));
    // Released only now, as the message and status were read from it above.
    fResult.reset();
    Fail(message);
  }
  // The fields and the row count must be in place before ApplyFilter, which looks up a field by
  // name and walks the rows.
  CreateFields();
  fResultRows = fRowCount = PQntuples(fResult.get());
  fState = dsBrowse;
  if (fFiltered) {
    try {
      ApplyFilter();
    } catch (const Exception&) {
      Close();  // a filter on a field the result lacks
      throw;
    }
  }
  First();
}

void TFDQuery::CreateFields() {
  const int count = PQnfields(fResult.get());
  fFields.reserve(size_t(count));
  for (int column = 0; column < count; ++column) {
    const TColumnType type =
        ColumnType(PQftype(fResult.get(), column), PQfmod(fResult.get(), column));
    auto field = std::make_unique<TField>(*this, column,
                                          QString::fromUtf8(PQfname(fResult.get(), column)), type);
    // libpq reports no table for a computed column such as count(*).
    field->ReadOnly = PQftable(fResult.get(), column) == InvalidOid;
    fFields.push_back(std::move(field));
  }
}

void TFDQuery::Close() {
  if (!Active()) return;
  // The query owns its fields, so every TField pointer handed out before is invalid from here on.
  // The filter and its flag survive and apply again at the next Open.
  fFields.clear();
  fResult.reset();
  fResultRows = fRowCount = 0;
  fEdits.clear();
  fPending.clear();
  fVisibleRows.clear();
  fState = dsInactive;
  fRow = 0;
  fActiveRecord = 0;
  fEof = true;
  DataChanged();
}

void TFDQuery::First() {
  Post();
  fRow = 0;
  // On an empty result the end is reached at once, so a loop that tests for it first never runs
  // its body.
  fEof = IsEmpty();
  DataChanged();
}

void TFDQuery::Next() {
  Post();
  if (fRow + 1 < RecordCount()) {
    ++fRow;
    DataChanged();
  } else {
    // The cursor stays on the last row: with three rows, the third Next after Open leaves fRow at
    // 2 and only sets fEof.
    fEof = true;
  }
}

int TFDQuery::RecNo() const {
  return IsEmpty() ? 0 : fRow + 1;
}

void TFDQuery::SetRecNo(int recNo) {
  // Posting can hide the edited row and lower RecordCount, so it comes before the range check.
  Post();
  if (recNo < 1 || recNo > RecordCount()) {
    Fail(QStringLiteral("Registro %1 fora dos limites da consulta").arg(recNo));
  }
  fRow = recNo - 1;
  fEof = false;
  DataChanged();
}

TField* TFDQuery::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) {
    throw EListError(QStringLiteral("Índice de lista fora dos limites (%1)").arg(index));
  }
  return fFields[size_t(index)].get();
}

// When columns share a name, the first one is found.
TField* TFDQuery::FindField(const QString& name) const {
  for (const auto& field : fFields) {
    if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field.get();
  }
  return nullptr;
}

TField* TFDQuery::FieldByName(const QString& name) const {
  if (TField* field = FindField(name)) return field;
  Fail(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

TFDQuery::TFilterExpression TFDQuery::ParseFilter(const QString& expression) {
  // Accepts only name = 'text', with quotes inside doubled: TIPO = 'copo d''água' yields TIPO and
  // copo d'água. The Unicode option lets \w match accented letters in the name.
  static const QRegularExpression kForm(QStringLiteral(R"(^\s*(\w+)\s*=\s*'((?:[^']|'')*)'\s*$)"),
                                        QRegularExpression::UseUnicodePropertiesOption);
  const QRegularExpressionMatch match = kForm.match(expression);
  if (!match.hasMatch()) {
    throw EDatabaseError(QStringLiteral("Expressão de filtro não suportada: %1").arg(expression));
  }
  return {match.captured(1), match.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"))};
}

void TFDQuery::SetFilter(const QString& expression) {
  // Parsed before anything changes, so an unsupported expression raises with the old filter and
  // the row being edited untouched. A blank one is allowed and shows all rows.
  if (!expression.trimmed().isEmpty()) ParseFilter(expression);
  Post();
  fFilter = expression;
  if (fFiltered && Active()) {
    ApplyFilter();
    First();
  }
}

void TFDQuery::SetFiltered(bool filtered) {
  if (filtered == fFiltered) return;
  Post();
  // Runs before the flag is set: if the filter names an unknown field, the exception leaves the
  // query unfiltered.
  if (filtered && Active()) ApplyFilter();
  fFiltered = filtered;
  if (!filtered) fVisibleRows.clear();
  if (Active()) First();
}

void TFDQuery::ApplyFilter() {
  fVisibleRows.clear();
  const int rows = fRowCount;
  if (fFilter.trimmed().isEmpty()) {
    for (int row = 0; row < rows; ++row) fVisibleRows.push_back(row);
    return;
  }
  const TFilterExpression filter = ParseFilter(fFilter);
  const TField* field = FieldByName(filter.field);
  for (int row = 0; row < rows; ++row) {
    // The match is exact, case included. If rows 1 and 3 of four match, the list is {1, 3} and
    // cursor position 1 means result row 3.
    if (field->TextAt(row) == filter.value) fVisibleRows.push_back(row);
  }
}

void TFDQuery::CheckEditable() const {
  if (!Active()) Fail(QStringLiteral("A consulta não está aberta"));
  if (!CachedUpdates) Fail(QStringLiteral("A consulta é somente leitura"));
}

void TFDQuery::Edit() {
  // A second call keeps the values already pending.
  if (Modifying()) return;
  CheckEditable();
  if (IsEmpty()) Fail(QStringLiteral("A consulta não tem registro para editar"));
  fState = dsEdit;
}

void TFDQuery::Append() {
  // Checked before Post, so a refused Append posts nothing.
  CheckEditable();
  Post();
  // The new row's number is the old count: with five rows, 0 to 4, it is 5. It is visible without
  // a filter test until it is posted.
  if (fFiltered) fVisibleRows.push_back(fRowCount);
  ++fRowCount;
  fRow = RecordCount() - 1;
  fEof = false;
  fState = dsInsert;
  DataChanged();
}

void TFDQuery::Post() {
  if (!Modifying()) return;
  // Taken before ApplyFilter rebuilds the list, after which the same position may mean another
  // row.
  const int row = ResultRow(fRow);
  for (auto& [column, value] : fPending) fEdits[{row, column}] = std::move(value);
  fPending.clear();
  fState = dsBrowse;
  if (fFiltered) {
    // The edited row stays current while it passes the filter; otherwise the row that took its
    // place does.
    const int position = fRow;
    ApplyFilter();
    const auto kept = std::find(fVisibleRows.begin(), fVisibleRows.end(), row);
    // If the last of three visible rows drops out, position 2 is clamped to 1. If none is left,
    // the position is 0 and fEof is set.
    fRow = kept != fVisibleRows.end() ? int(kept - fVisibleRows.begin())
                                      : std::max(0, std::min(position, RecordCount() - 1));
    fEof = IsEmpty();
  }
  DataChanged();
}

void TFDQuery::Cancel() {
  if (!Modifying()) return;
  fPending.clear();
  if (fState == dsInsert) {
    // The appended row is always the last one.
    --fRowCount;
    if (fFiltered) fVisibleRows.pop_back();
    // After a cancelled Append the cursor goes to the last remaining row, not back to where it was
    // before.
    fRow = std::max(0, RecordCount() - 1);
    fEof = IsEmpty();
  }
  fState = dsBrowse;
  DataChanged();
}

// Looks in the pending values first, then in the posted ones. A null pointer means the cell was
// not edited, whereas a cell set to NULL returns a pointer to a null Variant.
const Variant* TFDQuery::EditedValue(int row, int column) const {
  // Pending values belong to the cursor's row, whichever row a grid is painting.
  if (Modifying() && row == ResultRow(fRow)) {
    const auto pending = fPending.find(column);
    if (pending != fPending.end()) return &pending->second;
  }
  if (fEdits.empty()) return nullptr;
  const auto edited = fEdits.find({row, column});
  return edited == fEdits.end() ? nullptr : &edited->second;
}

void TFDQuery::FocusControl(const TField* field) {
  for (TDataSource* source : fDataSources) emit source->FocusControl(field);
}

// Calls nest: only the EnableControls that brings the count back to 0 reports the change, and one
// without a matching DisableControls does nothing.
void TFDQuery::DisableControls() {
  ++fDisabledControls;
}

void TFDQuery::EnableControls() {
  if (fDisabledControls == 0) return;
  if (--fDisabledControls == 0) DataChanged();
}
