// Values as Brazilian text: FormataValorEmString, ConverterValoresString, ValorNull.
#include "common/Eventos.h"
#include "platform/db/DisplayFormat.h"

#include <QLocale>
#include <cmath>
#include <vector>

namespace {
// The first character of the locale's format that is not a letter: '/' of "dd/MM/yyyy".
QChar Separador(const QString& formato) {
  for (QChar c : formato) {
    if (!c.isLetter()) return c;
  }
  return QChar();
}

// "dd/mm/yyyy hh:mm:ss" with the locale's date and time separators; "" for a value that is not a
// calendar date.
QString DataHoraCompleta(TDateTime valor) {
  const QDate data = valor.Date();
  if (!data.isValid()) return QString();
  const QLocale locale;
  const QString d = Separador(locale.dateFormat(QLocale::ShortFormat));
  const QString t = Separador(locale.timeFormat(QLocale::ShortFormat));
  return locale.toString(data, QStringLiteral("dd%1MM%1yyyy").arg(d)) + u' ' +
         locale.toString(valor.Time(), QStringLiteral("HH%1mm%1ss").arg(t));
}

bool DataHoraVazia(TDateTime valor) {
  const QString texto = DataHoraCompleta(valor);
  return texto == DataHoraCompleta(TDateTime::Encode(QDate(1500, 1, 1))) ||
         texto == DataHoraCompleta(TDateTime{0});
}
}  // namespace

QString FormataValorEmString(const Variant& valor) {
  switch (valor.VarType()) {
    case varSingle:
    case varDouble:
    case varCurrency:
      return FormatNumber(QStringLiteral("#,##0.00"), valor);
    case varDate:
      if (ValorNull(valor)) return DataHoraCompleta(valor.AsDateTime());
      return DateTimeToStr(valor.AsDateTime());
    case varUInt64:
      return QString();
    default:  // integers as "#0", booleans, texts; "" for empty, null and arrays
      return VarToStr(valor);
  }
}

Variant ConverterValoresString(const Variant& Dados) {
  if (!Dados.IsArray()) return Variant(FormataValorEmString(Dados));
  std::vector<Variant> textos;
  textos.reserve(size_t(Dados.ArrayHighBound() + 1));
  for (int i = 0; i <= Dados.ArrayHighBound(); ++i) {
    textos.push_back(Variant(FormataValorEmString(Dados[i])));
  }
  return VarArrayOf(std::move(textos));
}

bool ValorNull(const Variant& valor) {
  switch (valor.VarType()) {
    case varEmpty:
    case varNull:
      return true;
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varInt64:
    case varByte:
    case varWord:
    case varLongWord:
    case varSingle:
    case varDouble:
    case varCurrency:
      return valor.AsDouble() == 0;
    case varDate:
      return DataHoraVazia(valor.AsDateTime());
    case varUString:
    case varOleStr:
    case varString:
      return valor.AsText().isEmpty();
    default:  // boolean, 64-bit unsigned, array
      return false;
  }
}
