/*
 * Binds controls to one field of a data source and lets grid columns find theirs. A new source, a
 * new field name or the source's DataChange signal leads to Refresh, which looks the field up by
 * name again and passes its display text to the function the control supplied at construction.
 * Nothing here writes typed text back to the query. Columns hold no link of their own and go
 * through their parent grid.
 */
#include "platform/ui/DBControls.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"

// --- TFieldLink ---

TFieldLink::TFieldLink(QObject* control, std::function<void(const QString&)> show)
    : fControl(control), fShow(std::move(show)) {}

// The lambdas hold this link, yet their context is the control, whose QObject base is destroyed
// after it; left connected, a signal in between would reach a dead link.
TFieldLink::~TFieldLink() {
  QObject::disconnect(fConnection);
  QObject::disconnect(fFocusConnection);
}

void TFieldLink::SetDataSource(TDataSource* source) {
  QObject::disconnect(fConnection);
  QObject::disconnect(fFocusConnection);
  fDataSource = source;
  if (source) {
    // A field that cannot show its value (money past the currency range) raises here, while the
    // query that signals is in the middle of a move: the error goes to the error box instead.
    fConnection = QObject::connect(source, &TDataSource::DataChange, fControl,
                                   [this] { Dispatch([this] { Refresh(); }); });
    fFocusConnection =
        QObject::connect(source, &TDataSource::FocusControl, fControl, [this](const TField* field) {
          auto* control = dynamic_cast<TWinControl*>(fControl);
          if (control && field && field == Field()) control->SetFocus();
        });
  }
  // Runs outside Dispatch, so an error here reaches the caller; with a null source it blanks the
  // control.
  Refresh();
}

void TFieldLink::SetDataField(const QString& name) {
  fDataField = name;
  Refresh();
}

TField* TFieldLink::Field() const {
  if (!fDataSource || !fDataSource->DataSet() || fDataField.isEmpty()) return nullptr;
  return fDataSource->DataSet()->FindField(fDataField);
}

void TFieldLink::Refresh() {
  const TField* field = Field();
  fShow(field ? field->DisplayText() : QString());
}

// --- the data-aware controls ---

TDBEdit::TDBEdit(QWidget* parent)
    : TEdit(parent), TFieldLink(this, [this](const QString& text) { setText(text); }) {}

TMaskEdit::TMaskEdit(QWidget* parent) : TEdit(parent) {}

TDBMemo::TDBMemo(QWidget* parent)
    : TMemo(parent), TFieldLink(this, [this](const QString& text) { SetText(text); }) {}

TDBComboBox::TDBComboBox(QWidget* parent)
    : TComboBox(parent), TFieldLink(this, [this](const QString& text) { setEditText(text); }) {}

// --- TColumn ---

TColumn::TColumn(QObject* parent) : QObject(parent) {}

TDBGrid* TColumn::Grid() const {
  return qobject_cast<TDBGrid*>(parent());
}

int TColumn::Index() const {
  TDBGrid* grid = Grid();
  return grid ? grid->IndexOfColumn(this) : -1;
}

// The width is stored first because the grid reads it back through Width().
void TColumn::SetWidth(int width) {
  fWidth = width;
  if (TDBGrid* grid = Grid()) grid->ColumnWidthChanged(this);
}

TField* TColumn::Field() const {
  TDBGrid* grid = Grid();
  if (!grid || FieldName.isEmpty() || !grid->DataSource()) return nullptr;
  TFDQuery* query = grid->DataSource()->DataSet();
  return query ? query->FindField(FieldName) : nullptr;
}
