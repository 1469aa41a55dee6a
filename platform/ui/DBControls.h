#pragma once

#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"

#include <QPointer>
#include <functional>

class TField;

// What a data-aware control adds to its plain kind: it shows one field of its data source's
// current row and follows the row as it changes.
class TFieldLink {
 public:
  TFieldLink(const TFieldLink&) = delete;
  TFieldLink& operator=(const TFieldLink&) = delete;

  TDataSource* DataSource() const { return fDataSource; }
  void SetDataSource(TDataSource* source);
  const QString& DataField() const { return fDataField; }
  void SetDataField(const QString& name);
  // None when the data source has no open query with a field of that name.
  TField* Field() const;

 protected:
  TFieldLink(QObject* control, std::function<void(const QString&)> show);
  ~TFieldLink();

 private:
  void Refresh();

  QObject* fControl;
  std::function<void(const QString&)> fShow;
  QPointer<TDataSource> fDataSource;
  QString fDataField;
  QMetaObject::Connection fConnection;
};

// An edit that shows a field's display text.
class TDBEdit : public TEdit, public TFieldLink {
  Q_OBJECT
 public:
  explicit TDBEdit(QWidget* parent = nullptr);
};

// An edit whose input follows a mask (QLineEdit::setInputMask).
class TMaskEdit : public TEdit {
  Q_OBJECT
 public:
  explicit TMaskEdit(QWidget* parent = nullptr);
};

class TDBMemo : public TMemo, public TFieldLink {
  Q_OBJECT
 public:
  explicit TDBMemo(QWidget* parent = nullptr);
};

class TDBComboBox : public TComboBox, public TFieldLink {
  Q_OBJECT
 public:
  explicit TDBComboBox(QWidget* parent = nullptr);
};

struct TFont {
  TColor Color = clBlack;
  TFontStyles Style = 0;
};

// A column of a data grid: the grid paints its cells with the column's colour and font.
class TColumn : public QObject {
  Q_OBJECT
 public:
  explicit TColumn(QObject* parent = nullptr);
  TColor Color = clWhite;
  TFont Font;
};
