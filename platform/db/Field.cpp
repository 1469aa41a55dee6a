/*
 * Reads and changes one column of the query's current row. A read looks for an edited value first,
 * then for the cell in the libpq result, and gives null when there is neither. Cells arrive as the
 * server's text: CellValue converts them by the column's kind, while TextAt goes straight to
 * display text where it can. SetValue puts a change among the query's pending edits, and TextValue
 * turns typed text into a value of the column's kind.
 */
#include "platform/db/Field.h"

#include "platform/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/PgText.h"
#include "platform/db/Query.h"

#include <libpq-fe.h>

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {
// Blanks can be cut from the bytes before decoding, since in UTF-8 the blank's byte never occurs
// inside a longer character.
QString TrimmedRight(const char* text, int length) {
  while (length > 0 && text[length - 1] == ' ') --length;
  return QString::fromUtf8(text, length);
}

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
}  // namespace

TField::TField(TFDQuery& dataSet, int index, const QString& name, const TColumnType& type)
    : DisplayLabel(name),
      DisplayWidth(type.displayWidth),
      ReadOnly(false),
      fDataSet(dataSet),
      fIndex(index),
      fFieldName(name),
      fType(type) {}

bool TField::IsNull() const {
  const int row = fDataSet.CurrentRow();
  if (row < 0) return true;
  // An edit hides the server's cell even when it is itself null, so a cleared field reads null
  // while the result still holds a value.
  if (const Variant* edited = Edited(row)) return edited->IsNull();
  return !fDataSet.InResult(row) || PQgetisnull(fDataSet.fResult.get(), row, fIndex);
}

Variant TField::Value() const {
  const int row = fDataSet.CurrentRow();
  return row < 0 ? Variant::Null() : ValueAt(row);
}

QString TField::AsString() const {
  const int row = fDataSet.CurrentRow();
  return row < 0 ? QString() : TextAt(row);
}

QString TField::DisplayText() const {
  if (DisplayFormat.isEmpty() || !IsNumericFieldType(DataType())) return AsString();
  const Variant value = Value();
  return value.IsNull() ? QString() : FormatNumber(DisplayFormat, value);
}

void TField::SetValue(const Variant& value) {
  if (!fDataSet.Modifying()) {
    throw EDatabaseError(QStringLiteral("A consulta não está em modo de edição ou inserção"));
  }
  if (ReadOnly) {
    throw EDatabaseError(QStringLiteral("O campo '%1' não pode ser modificado").arg(fFieldName));
  }
  // Both checks come first, so a refused change leaves the pending edits untouched. The value is
  // stored as given, not converted to the column's type.
  fDataSet.fPending[fIndex] = value;
  fDataSet.DataChanged();
}

void TField::FocusControl() const {
  fDataSet.FocusControl(this);
}

// A null pointer means the cell has no edit; a pointer to a null Variant means it was edited to
// null. Callers must keep the two apart.
inline const Variant* TField::Edited(int row) const {
  return fDataSet.HasEdits() ? fDataSet.EditedValue(row, fIndex) : nullptr;
}

// libpq gives length 0 for both NULL and an empty string, so PQgetisnull has to tell them apart; a
// longer cell is never NULL.
inline bool TField::CellIsNull(int row, int length) const {
  // Only an empty cell may be NULL: most cells spare the client library a call.
  return length == 0 && PQgetisnull(fDataSet.fResult.get(), row, fIndex);
}

Variant TField::ValueAt(int row) const {
  if (const Variant* edited = Edited(row)) return *edited;
  // Must precede the libpq calls, which need a row the result has; a row outside it with no edit
  // reads as null.
  if (!fDataSet.InResult(row)) return Variant::Null();
  const int length = PQgetlength(fDataSet.fResult.get(), row, fIndex);
  if (CellIsNull(row, length)) return Variant::Null();
  return CellValue(PQgetvalue(fDataSet.fResult.get(), row, fIndex), length);
}

QString TField::TextAt(int row) const {
  if (const Variant* edited = Edited(row)) return VarToStr(*edited);
  if (!fDataSet.InResult(row)) return QString();
  const int length = PQgetlength(fDataSet.fResult.get(), row, fIndex);
  if (CellIsNull(row, length)) return QString();
  const char* text = PQgetvalue(fDataSet.fResult.get(), row, fIndex);
  // The kinds that return from this switch skip the Variant. For Numeric and Money that also keeps
  // the decimal digits as text, with no passage through a double.
  switch (fType.cell) {
    case TCellKind::Int16:
    case TCellKind::Int32:
    case TCellKind::Int64:
    case TCellKind::Oid:
      return QString::fromLatin1(text, length);  // digits and '-' in every locale we show
    case TCellKind::Numeric:
      return DecimalToStr(QString::fromLatin1(text, length));
    case TCellKind::Money:
      return DecimalToStr(Latin1(pgtext::MoneyDecimal({text, size_t(length)}, MoneyDecimals())));
    case TCellKind::Text:
      return QString::fromUtf8(text, length);
    case TCellKind::PaddedText:
      return TrimmedRight(text, length);
    case TCellKind::Date:
      return DateToStr(pgtext::ReadDate({text, size_t(length)}));
    case TCellKind::Time:
      return TimeToStr(pgtext::ReadTime({text, size_t(length)}));
    case TCellKind::Float:
    case TCellKind::Boolean:
    case TCellKind::Bytes:
    case TCellKind::Timestamp:
      break;
  }
  return VarToStr(CellValue(text, length));
}

int TField::MoneyDecimals() const {
  return fDataSet.Connection()->MoneyDecimals();
}

Variant TField::CellValue(const char* text, int length) const {
  const std::string_view cell(text, size_t(length));
  switch (fType.cell) {
    case TCellKind::Int16:
      return Variant(int16_t(pgtext::ReadInteger(cell)));
    case TCellKind::Int32:
      return Variant(int32_t(pgtext::ReadInteger(cell)));
    case TCellKind::Int64:
      return Variant(pgtext::ReadInteger(cell));
    case TCellKind::Oid:
      return Variant(uint32_t(pgtext::ReadInteger(cell)));
    case TCellKind::Float:
      return Variant(pgtext::ReadFloat(cell));
    // Carries the decimal text beside the double, which may not hold it exactly, so that
    // FormatNumber can round the real digits.
    case TCellKind::Numeric:
      return Variant::Decimal(pgtext::ReadFloat(cell), Latin1(cell));
    case TCellKind::Money:
      return Variant(pgtext::ReadMoney(cell, MoneyDecimals()));
    case TCellKind::Boolean:
      return Variant(pgtext::ReadBoolean(cell));
    // ReadBytea gets the pointer without the length, which works because libpq ends each value
    // with a zero byte.
    case TCellKind::Bytes:
      return Variant::AnsiString(pgtext::ReadBytea(text));
    case TCellKind::Date:
      return Variant(pgtext::ReadDate(cell));
    case TCellKind::Time:
      return Variant(pgtext::ReadTime(cell));
    case TCellKind::Timestamp:
      return Variant(pgtext::ReadTimestamp(cell));
    case TCellKind::PaddedText:
      return Variant(TrimmedRight(text, length));
    case TCellKind::Text:
      break;
  }
  return Variant(QString::fromUtf8(text, length));
}

Variant TField::TextValue(const QString& text) const {
  // Empty input stays an empty string in a text column but means null in the others.
  if (fType.cell == TCellKind::Text || fType.cell == TCellKind::PaddedText) return Variant(text);
  if (text.isEmpty()) return Variant::Null();
  const QLocale locale;
  bool ok = false;
  Variant value;
  switch (fType.cell) {
    case TCellKind::Int16: {
      // Read as int first so that the range can be tested: 40000 is refused instead of wrapping to
      // -25536 in the cast.
      const int number = text.toInt(&ok);
      ok = ok && number >= INT16_MIN && number <= INT16_MAX;
      value = Variant(int16_t(number));
      break;
    }
    case TCellKind::Int32:
      value = Variant(int32_t(text.toInt(&ok)));
      break;
    case TCellKind::Int64:
      value = Variant(int64_t(text.toLongLong(&ok)));
      break;
    case TCellKind::Oid:
      value = Variant(uint32_t(text.toUInt(&ok)));
      break;
    case TCellKind::Float:
    case TCellKind::Numeric:
      value = Variant(locale.toDouble(text, &ok));
      break;
    case TCellKind::Money: {
      const double amount = locale.toDouble(text, &ok);
      // Scaled is in ten-thousandths: 12.34 becomes 123400. Rounding, not truncating, keeps a
      // product that lands just under a whole number from losing a unit.
      value = Variant(TCurrency{std::llround(amount * 10000.0)});
      break;
    }
    case TCellKind::Boolean:
      ok = text == QStringLiteral("Verdadeiro") || text == QStringLiteral("Falso");
      value = Variant(text == QStringLiteral("Verdadeiro"));
      break;
    case TCellKind::Bytes:
      ok = true;
      value = Variant::AnsiString(text.toLatin1());
      break;
    case TCellKind::Date: {
      const QDate date = locale.toDate(text, QLocale::ShortFormat);
      ok = date.isValid();
      value = Variant(TDateTime::Encode(date));
      break;
    }
    case TCellKind::Time:
    case TCellKind::Timestamp: {
      // As DateTimeToStr and TimeToStr write them: a date, a time, or both with a blank between.
      const QString datePart = fType.cell == TCellKind::Time ? QString() : text.section(u' ', 0, 0);
      const QString timePart = fType.cell == TCellKind::Time ? text : text.section(u' ', 1);
      // A missing date becomes day 0, so 06:00 in a Time column gives 0.25; a missing time, below,
      // becomes midnight.
      const QDate date =
          datePart.isEmpty() ? QDate(1899, 12, 30) : locale.toDate(datePart, QLocale::ShortFormat);
      // The hour may have one or two digits, but the seconds are required: "9:30" is refused.
      const QTime time =
          timePart.isEmpty() ? QTime(0, 0) : QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
      ok = date.isValid() && time.isValid();
      value = Variant(TDateTime::Encode(date, time.msecsSinceStartOfDay()));
      break;
    }
    case TCellKind::Text:
    case TCellKind::PaddedText:
      break;
  }
  if (!ok) {
    throw EConvertError(
        QStringLiteral("'%1' não é um valor válido para o campo '%2'").arg(text, fFieldName));
  }
  return value;
}
