#pragma once

#include "platform/db/FieldTypes.h"
#include "platform/db/Variant.h"

#include <QString>

class TFDQuery;

// One column of an open query. It reads and converts the cell of the query's current row when
// asked, so opening a query copies no cell.
class TField {
 public:
  TField(TFDQuery& dataSet, int index, const QString& name, const TColumnType& type);
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  const QString& FieldName() const { return fFieldName; }
  TFieldType DataType() const { return fType.fieldType; }
  // Characters of a sized text, decimals of a numeric, 0 otherwise.
  int Size() const { return fType.size; }
  int Index() const { return fIndex; }
  TFDQuery& DataSet() const { return fDataSet; }

  QString DisplayLabel;   // the field name at first
  int DisplayWidth;       // characters; by type at first
  QString DisplayFormat;  // numeric field types only: "#,##0.00" ... (FormatNumber)
  bool ReadOnly;          // at first, true for a column the server computed rather than read

  bool IsNull() const;
  // The database NULL is the null Variant.
  Variant Value() const;
  // In the default locale: integers as digits, floats as FloatToStr, numeric and money with every
  // digit of the server's text, dates by the locale's short date, times by its long time, a
  // date-time as DateTimeToStr, booleans as "Verdadeiro"/"Falso"; NULL as "".
  QString AsString() const;
  // AsString, or for a numeric field type with a DisplayFormat, the number laid out by it.
  QString DisplayText() const;

  // Writes the value to the query's cache of edits; the query must be in edit or insert state
  // and the field writable, or EDatabaseError is raised.
  void SetValue(const Variant& value);
  // The text converted to the field's own type, as AsString writes it; an empty text is NULL
  // but for text fields. EConvertError for a text that does not convert.
  void SetAsString(const QString& text) { SetValue(TextValue(text)); }
  // Sets NULL.
  void Clear() { SetValue(Variant::Null()); }
  // Asks the data-aware control that edits this field to take the focus.
  void FocusControl() const;

 private:
  friend class TFDQuery;
  // The value the query's cache holds for this field's cell in the row; none when it holds none.
  const Variant* Edited(int row) const;
  bool CellIsNull(int row, int length) const;
  Variant ValueAt(int row) const;
  QString TextAt(int row) const;
  Variant CellValue(const char* text, int length) const;
  // Of the session the result came from.
  int MoneyDecimals() const;
  Variant TextValue(const QString& text) const;

  TFDQuery& fDataSet;
  int fIndex;
  QString fFieldName;
  TColumnType fType;
};
