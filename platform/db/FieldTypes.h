#pragma once

#include <cstdint>

// The field types of the data layer, named as the desktop framework names them.
enum TFieldType : uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftGuid,
  ftFMTBcd,
  ftWideMemo,
  ftOraInterval,
};

// The types searched as text and whose NULL stands for the empty text.
bool IsTextFieldType(TFieldType type);
// The types searched and shown as numbers and whose NULL stands for 0.
bool IsNumericFieldType(TFieldType type);

// How the text of a cell becomes a value.
enum class TCellKind : uint8_t {
  Int16,
  Int32,
  Int64,
  Oid,
  Float,
  Numeric,
  Money,
  Boolean,
  Text,
  PaddedText,
  Bytes,
  Date,
  Time,
  Timestamp,
};

// What the data layer makes of a result column.
struct TColumnType {
  TFieldType fieldType;
  TCellKind cell;
  int size;          // characters of a sized text, decimals of a numeric; 0 otherwise
  int displayWidth;  // characters
};

// From the column's type and type modifier as the server describes them (PQftype, PQfmod).
TColumnType ColumnType(uint32_t typeOid, int typeModifier);
