#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class TFDQuery;
class TField;

// --- Text primitives of the search SQL ---

// The position, from 1, of the last occurrence of textoProcurado in textoAux (occurrences never
// overlap); 0 when there is none. Case-sensitive.
int retornaPosUltimo(const QString& textoProcurado, const QString& textoAux);

// iTexto without its last word (posicao "u") or its first word (any other character). Words are
// delimited by spaces, by a comma (first word) or an opening parenthesis (last word) outside
// parentheses, so a parenthesised expression with inner spaces is one word; the delimiter stays.
// A text without a delimiter comes back empty.
QString ApagaPalavra(const QString& iTexto, QChar posicao);

// The typed text as a LIKE pattern that matches exactly it: LIKE's wildcards and its escape
// character lose their meaning.
QString LiteralNoLike(const QString& texto);

// The search window's pattern for the typed text: folded as the column is, matching it literally,
// each space standing for any text, anywhere in the column or, peloInicio, at its start.
QString PadraoDaBusca(const QString& digitado, bool peloInicio);

// The select list of an SQL: where its first item begins (past "select" and a "distinct", in any
// case; -1 without "select"), whether it is distinct, and its items as written, trimmed. A comma or
// a FROM inside parentheses, a string literal (an escape string's \' included) or a quoted name
// ends nothing; the list ends at the first other FROM between blanks, and a list that FROM never
// ends has no items.
struct TListaSelect {
  qsizetype inicio = -1;
  bool distinct = false;
  QStringList itens;
};
TListaSelect ListaSelect(const QString& sql);

// A select-list item without its alias (AS and a name, of any letters or quoted, ending it).
QString ExpressaoDoItem(const QString& item);

// The names the server gives the select list's items, in order: an item's alias, or the column a
// plain column reference (qualified or not) names, in lower case as the server folds an unquoted
// name. An item whose name the text does not tell (an expression without an alias, a quoted or
// non-ASCII name) has an empty name. Empty for a text without "select ... from".
QStringList NomesDaListaSelect(const QString& sql);

// --- Rewriting a search-list SQL onto one of its columns ---
//
// The SQL holds a select list (an item may be `expression AS alias`), one search condition
// `expression LIKE :0` and, after it, an ORDER BY clause. The rewrite moves the search condition
// onto a column's expression, folded as typed text is (SqlTextoDeBusca), and makes the column the
// first order key: a text column as a reader sorts it, its folded text and then the expression
// itself (SqlOrdemDeLeitura), any other the expression alone (a number's text would put 10
// before 9). Only text the SQL already holds is moved: the search text is always bound as the
// query's first parameter, never written into the SQL.

// Which LIKE ends the text kept before the search expression.
enum class TLikeDeCorte { Primeiro, Ultimo };
// How the column's name is taken.
enum class TNomeDaColuna {
  MaiusculasLocale,  // upper-cased with the locale's rules, accented letters too
  ComoDado           // used as given; its alias is searched with its ASCII letters upper-cased
};
// The direction of the new order.
enum class TDirecao {
  Herdada,              // none written: a DESC after the old first order item carries over
  AlternaNaMesmaColuna  // DESC when the column is the one searched last and the order is not
                        // descending yet; ascending otherwise
};
// What happens to the query after the rewrite.
enum class TDepoisDaTroca { FicaFechada, AbreComTudo };
// How the column lists.
enum class TOrdemDaColuna {
  Propria,  // by its own value: numbers as numbers, dates as dates
  Leitura   // text, as a reader sorts it (SqlOrdemDeLeitura)
};
// The order a column of `field` lists in: a text field's as read, any other's (or, with no field,
// a column whose type is not known yet) its own.
TOrdemDaColuna OrdemDoCampo(const TField* field);

// The points in which the rewrites of the search windows differ.
struct TVarianteReescrita {
  TLikeDeCorte like;
  TNomeDaColuna nome;
  TDirecao direcao;
  bool removeDescAntigo;  // an old DESC after the old first order item is dropped
  TDepoisDaTroca depois;
};

// Typing in a column other than the one searched last.
extern const TVarianteReescrita kReescritaTeclado;
// A click on a column title, and the sort when a window is shown.
extern const TVarianteReescrita kReescritaTitulo;
// A caller preparing the window's SQL for a given column before it opens the query.
extern const TVarianteReescrita kReescritaTrocaTexto;

// The SQL rewritten for the column, listed in `ordem`; a distinct list always in the column's own
// order, since the server orders it only by the items it selects. mesmaColuna: the column is the
// one searched last. Raises Exception, saying what is missing, for an SQL outside the shape above.
QString ReescreverSQLBusca(const QString& sql, const QString& coluna,
                           const TVarianteReescrita& variante, bool mesmaColuna,
                           TOrdemDaColuna ordem);

// Closes the query and rewrites its SQL for the column; with AbreComTudo, binds "%" to its first
// parameter and opens it (sql_OpenQuery).
void TrocaTextoSQL(TFDQuery& query, const QString& coluna, const TVarianteReescrita& variante,
                   bool mesmaColuna, TOrdemDaColuna ordem);
