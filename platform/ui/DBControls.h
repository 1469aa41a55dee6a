#pragma once

#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"

#include <QPointer>
#include <functional>

class TField;

// What a data-aware control adds to its plain kind: it shows one field of its data source's
// current row, follows the row as it changes, and takes the focus when its field asks for it.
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
  QMetaObject::Connection fFocusConnection;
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

class TDBGrid;

struct TColumnTitle {
  QString Caption;
};

// A column of a data grid: the field it shows, its title and width, and the colour and font its
// cells are painted with.
class TColumn : public QObject {
  Q_OBJECT
 public:
  explicit TColumn(QObject* parent = nullptr);
  QString FieldName;
  TColumnTitle Title;
  TColor Color = clWhite;
  TFont Font;

  // Pixels.
  int Width() const { return fWidth; }
  void SetWidth(int width);
  // The grid the column belongs to; none for a free column.
  TDBGrid* Grid() const;
  // The position among the grid's columns; -1 for a free column.
  int Index() const;
  // The field named FieldName of the grid's data set; none while it is closed or has no such field.
  TField* Field() const;

 private:
  friend class TDBGrid;  // keeps the width the user drags
  int fWidth = 64;
};
