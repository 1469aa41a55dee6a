// The conversions of a cell's text as the server sends it, for every kind of column: the first
// byte picks the conversion, the rest is the cell. A text of the wrong form raises EConvertError;
// anything else (a crash, undefined behaviour, another exception) is a finding. The value read is
// then written as the program shows it, in the Brazilian locale.
#include "platform/Exception.h"
#include "platform/db/DateTime.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/PgText.h"
#include "platform/db/Variant.h"

#include <QLocale>
#include <cstdint>
#include <string>
#include <string_view>

namespace {
// Every reader of a cell kind, and the money text as the field shows it. The tens of the
// conversion byte give the money format's decimals, as the connection learns them.
Variant Read(uint8_t conversion, std::string_view cell) {
  const int decimals = conversion / 10 % 4;
  switch (conversion % 10) {
    case 0:
      return Variant(pgtext::ReadInteger(cell));
    case 1:
      return Variant(pgtext::ReadFloat(cell));
    case 2:
      try {
        pgtext::MoneyDecimals(cell);
      } catch (const EConvertError&) {
      }
      return Variant(QString::fromStdString(pgtext::MoneyDecimal(cell, decimals)));
    case 3:
      return Variant(pgtext::ReadMoney(cell, decimals));
    case 4:
      return Variant(pgtext::ReadBoolean(cell));
    case 5:
      return Variant(pgtext::ReadDate(cell));
    case 6:
      return Variant(pgtext::ReadTime(cell));
    case 7:
      return Variant(pgtext::ReadTimestamp(cell));
    case 8:
      return Variant::AnsiString(pgtext::ReadBytea(std::string(cell).c_str()));
    default:
      return Variant(QString::fromUtf8(cell.data(), qsizetype(cell.size())));
  }
}

// The texts a field makes of the value.
void Show(const Variant& value) {
  VarToStr(value);
  FormatNumber(QStringLiteral("#,##0.00"), value);
  if (value.VarType() == varDate) {
    DateToStr(value.AsDateTime());
    TimeToStr(value.AsDateTime());
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view cell(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    Show(Read(data[0], cell));
  } catch (const EConvertError&) {
  }
  return 0;
}
