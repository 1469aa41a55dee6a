// Running queries: sql_OpenQuery and EncontraValor.
#include "common/Eventos.h"
#include "common/UnDM.h"
#include "platform/Exception.h"
#include "platform/ui/Screen.h"

#include <QDate>
#include <vector>

namespace {
// Puts the screen cursor back as it was when the object was made.
class CursorRestaurado {
 public:
  CursorRestaurado() : fAnterior(ScreenCursor()) {}
  // Runs on a normal return and while an exception unwinds, so it has the last word over any
  // cursor set in between.
  ~CursorRestaurado() { SetScreenCursor(fAnterior); }
  CursorRestaurado(const CursorRestaurado&) = delete;
  CursorRestaurado& operator=(const CursorRestaurado&) = delete;

 private:
  TCursor fAnterior;
};

// What stands for NULL, and for the columns of a missing row, by field type.
Variant SubstitutoDeNull(TFieldType tipo) {
  // The two type families are settled first; the switch only sees what belongs to neither.
  if (IsTextFieldType(tipo)) return Variant(QString());
  if (IsNumericFieldType(tipo)) return Variant(0);
  switch (tipo) {
    case ftBoolean:
      return Variant(false);
    case ftDate:
    case ftDateTime:
      // ValorNull counts this date as empty, so a NULL date still tests as empty after the
      // substitution.
      return Variant(TDateTime::Encode(QDate(1500, 1, 1)));
    case ftTime:
      return Variant(TDateTime{0});
    default:
      return Variant();
  }
}

// A field of an empty query reads as NULL.
Variant ValorDaColuna(const TField& campo) {
  const Variant valor = campo.Value();
  return valor.IsNull() ? SubstitutoDeNull(campo.DataType()) : valor;
}

void AtribuirParametros(TFDQuery& query, const Variant& Parametro) {
  if (Parametro.IsArray()) {
    // The high bound is inclusive. An array shorter than the marker list leaves the remaining
    // parameters unassigned, and a single value for an SQL without markers is ignored.
    for (int i = 0; i <= Parametro.ArrayHighBound(); ++i) query.Params()[i].Value = Parametro[i];
  } else if (query.Params().Count() > 0) {
    query.Params()[0].Value = Parametro;
  }
}
}  // namespace

bool sql_OpenQuery(TFDQuery& Query) {
  if (Query.Active()) return true;
  // Must be made before the next line, or it would remember the wait cursor as the one to restore.
  const CursorRestaurado cursor;
  SetScreenCursor(crSQLWait);
  try {
    Query.Open();
  } catch (const Exception& erro) {
    SetScreenCursor(crDefault);
    // The two-argument arg replaces both markers in one pass, so a "%1" or "%2" inside the message
    // or the SQL stays as text.
    throw EDatabaseError(
        QStringLiteral("Erro na abertura da tabela\r\r%1\r\r%2").arg(erro.Message(), Query.Text()));
  }
  return true;
}

Variant EncontraValor(const QString& TextoSql, const Variant& Parametro) {
  TFDQuery query(DM ? &DM->FDConnection1 : nullptr);
  // The SQL goes in before the parameters are assigned, because its markers are what they bind to.
  query.SetSQL(TextoSql);
  AtribuirParametros(query, Parametro);
  sql_OpenQuery(query);
  // The shape depends on the column count, not on the rows: one column gives a plain value and two
  // give an array. No end-of-data test is needed, as the fields of an empty result read as NULL.
  if (query.FieldCount() < 2) {
    return query.FieldCount() == 0 ? Variant() : ValorDaColuna(*query.Fields(0));
  }
  std::vector<Variant> valores;
  valores.reserve(size_t(query.FieldCount()));
  for (int i = 0; i < query.FieldCount(); ++i) {
    valores.push_back(ValorDaColuna(*query.Fields(i)));
  }
  return VarArrayOf(std::move(valores));
}
