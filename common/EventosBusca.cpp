// Titles and widths of the search grids' columns.
#include "common/Eventos.h"
#include "platform/db/DataSource.h"

namespace {
// The field of that name in the data source's data set; none without one.
const TField* CampoDaFonte(const TDataSource* Ds, const QString& campo) {
  // A missing source and a source without a data set both count as "no such field", so each caller
  // has a single fallback to handle.
  if (!Ds || !Ds->DataSet()) return nullptr;
  return Ds->DataSet()->FindField(campo);
}
}  // namespace

QString BuscaDisplayLabel(const TDataSource* Ds, const QString& campo) {
  if (const TField* field = CampoDaFonte(Ds, campo)) return field->DisplayLabel;
  QString titulo = campo;
  // The empty test must come first, since titulo[0] needs a character. Capitals are set before the
  // blanks, so "_codigo" becomes " codigo" with its c still small.
  if (!titulo.isEmpty() && titulo[0] >= u'a' && titulo[0] <= u'z') titulo[0] = titulo[0].toUpper();
  return titulo.replace(u'_', u' ');
}

int BuscaDisplayWidth(const TDataSource* Ds, const QString& campo) {
  const TField* field = CampoDaFonte(Ds, campo);
  // A result of 0 can also come from a field whose own width is 0.
  return field ? field->DisplayWidth : 0;
}

int RetornaWidthDefault(TFieldType TipoDoCampo) {
  switch (TipoDoCampo) {
    case ftString:
    case ftBlob:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
      return 35;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftDate:
    // Byte fields take the width of numbers, while blobs above take that of texts.
    case ftBytes:
    case ftAutoInc:
    case ftLargeint:
      return 15;
    case ftDateTime:
      return 22;
    case ftTime:
      return 8;
    case ftBoolean:
      return 5;
    default:
      return 10;
  }
}
