#pragma once

#include "common/UnMens.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Query.h"
#include "platform/db/Variant.h"
#include "platform/ui/DBGrid.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <cstdint>

// Shows a text in the modal message dialog, arranged for the given kinds, and returns the code of
// the button that closed it: 1 OK, 2 cancel (also Esc and the close box), 6 yes, 7 no.
int Mensagem(const QString& Texto, TTiposMensagem TipoMensagem);

// --- Queries and values ---

// Opens the query under the SQL-wait cursor and returns true; an open query is left as it is. A
// failure raises EDatabaseError "Erro na abertura da tabela", two CRs, the failure's message, two
// CRs and the command as sent to the server. The cursor is back as it was on every path. A lost
// session is opened again and the query repeated once, as for every query of the connection.
bool sql_OpenQuery(TFDQuery& Query);

// The first row of TextoSql, run on DM's connection: the value of its column, or an array of the
// values of its columns when it has two or more. NULL, and every column when no row comes, gives
// the NULL substitute of the column's type: "" for text types, 0 for numeric types, false,
// 01/01/1500 for dates and date-times, day 0 for times, the empty Variant otherwise.
// Parametro binds the markers :0, :1 ... by position when it is an array (EListError when it has
// more elements than the SQL has markers), otherwise the first marker if there is one.
Variant EncontraValor(const QString& TextoSql, const Variant& Parametro);

// The value as Brazilian text: integers as "#0", single, double and currency as "#,##0.00",
// date-times as DateTimeToStr (as "dd/mm/yyyy hh:mm:ss" when ValorNull), booleans as
// "Verdadeiro"/"Falso", texts as they are; empty, null, 64-bit unsigned and arrays as "".
QString FormataValorEmString(const Variant& valor);
// FormataValorEmString of the value, or of each element of an array, as Unicode text.
Variant ConverterValoresString(const Variant& Dados);
// The system's empty forms: empty and null; a number equal to 0; a date-time at 01/01/1500 or
// 30/12/1899 00:00:00; an empty text.
bool ValorNull(const Variant& valor);

// --- Search grid columns ---

// A column's title: the display label of Ds's field of that name, or else the name with its
// first letter (a to z) in capital and every "_" as a blank: nome_fantasia gives Nome fantasia.
QString BuscaDisplayLabel(const TDataSource* Ds, const QString& campo);
// A column's width in characters: the display width of Ds's field of that name, or else 0.
int BuscaDisplayWidth(const TDataSource* Ds, const QString& campo);
// The width in characters of a column of the type: 35 for texts, 15 for numbers and dates, 22 for
// date-times, 8 for times, 5 for booleans, 10 for the rest.
int RetornaWidthDefault(TFieldType TipoDoCampo);

// --- Edit field behaviours ---

// The control, named as the window's member that holds it, so that tests find it by its name.
template <typename T>
T* Nomeado(T* widget, const char* nome) {
  widget->setObjectName(QString::fromLatin1(nome));
  return widget;
}

// Entry colours (blue background, white bold font) for data-aware edits, combo boxes and memos,
// plain and mask edits, memos, date-time pickers, and grid columns; anything else is left alone.
void OnEnterDoDBEdit(QObject* Sender);
// Normal colours (white background, black regular font) for the same controls but grid columns; a
// disabled plain or mask edit keeps its colours.
void OnExitDoDBEdit(QObject* Sender);
// Lets through the characters a numeric code may hold (digits, comma, Backspace, Enter); any
// other becomes 0, discarded.
void OnKeyPressDosNumeros(QChar& Key);
// The digits 0 to 9 of the text, in order.
QString SomenteNumeros(const QString& Documento);
