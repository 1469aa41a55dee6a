#pragma once

#include "lookup/EstadoLookup.h"
#include "lookup/EventosString.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Forms.h"

class QFrame;

// The names of the text columns a search window matches from their start, as the program sets
// them; in any other text column the typed text is looked for anywhere.
extern QStringList ColunasBuscadasPeloInicio;

// What the two "Localização" windows share: the grid over QueryLoc with its status bar, the
// incremental search on the focused column (the text typed is bound as the query's first
// parameter, never written into the SQL), the sort by a title click, the highlight rule and the
// attention timer. Each kind of window hands in its last searched column and what the lookup
// state keeps for its kind (kind of column searched, choice flag).
class TFormBusca : public TForm {
  Q_OBJECT
 public:
  QFrame* Panel1;
  TDBGrid* DBGridB;
  QFrame* Panel2;
  TStatusBar* StatusBar1;
  TFDQuery QueryLoc;
  TDataSource* DsLoc;
  TTimer* Timer1;

  // The highlight rule: rows whose column `campo` reads `condicaoCampo` are drawn in
  // `corDeDestaque`, while `usaDestaque` is on.
  QString campo;
  QString condicaoCampo;
  TColor corDeDestaque = clBlack;
  bool usaDestaque = false;

  void DBGridBColEnter(QObject* Sender);
  void DBGridBDrawColumnCell(QObject* Sender, const QRect& Rect, int DataCol, TColumn* Column,
                             TGridDrawState State);

 protected:
  // larguraTextoBusca: the search text panel's width at first. colunaBuscada: the window's last
  // searched column; estado: the kind of column searched and the choice flag of its kind.
  TFormBusca(QSize cliente, int larguraTextoBusca, int& colunaBuscada, TEstadoJanelaBusca& estado);

  void closeEvent(QCloseEvent* event) override;

  // Swallows a key the focused column's kind does not take (Key becomes 0) and turns a comma
  // into a full stop in a numeric column. letrasEmNumeros: a numeric column takes letters too.
  void FiltrarTecla(QChar& Key, bool letrasEmNumeros) const;
  // A key that passed the filter edits the search text (Backspace removes its last character, a
  // space never starts it, Enter and Esc are left to the window) and, unless it is Enter or Esc,
  // searches again. Key becomes 0 when it is swallowed.
  void DigitarNaBusca(QChar& Key);
  // The title-click sort on the column, listed in `ordem`: SQL rewritten onto it, whole list read
  // again.
  void OnTitleClickDoDBGridB(TColumn* Column, TOrdemDaColuna ordem);
  // What a title click on the column sets besides the list: the column searched, its kind and
  // the status bar naming it.
  void BuscarNaColuna(TColumn* Column);

 private:
  void FormClose();
  void AlteraSQL(TColumn* Column);
  // The status bar names the column searched and clears the search text.
  void MostrarBusca(TColumn* Column);
  // The search caption in status panel 0, wide enough for all of it.
  void MostrarLegenda(const QString& legenda);
  void DefinirTipoCampo(const TField* field);
  void Pesquisar();
  void Timer1Timer(QObject* Sender);

  int& fColunaBuscada;
  TEstadoJanelaBusca& fJanela;
};

// The modal "Localização" window: the user picks one row of a lookup's search list. Typing
// searches incrementally on the focused column, a title click sorts by its column (a second click
// descending), Enter or a double click chooses. On a choice QueryLoc stays open on the chosen row;
// on a cancel it is closed.
class TFormL : public TFormBusca {
  Q_OBJECT
 public:
  TFormL();

  // Showing the window sorts and lists again on the column the last multi-select window searched.
  bool buscaNovamenteOnShow = true;

  // Rewrites QueryLoc's SQL to search and sort on the result column p_campo, listed in `ordem`;
  // QueryLoc stays closed.
  void TrocaTextoDaSQL(const QString& p_campo, TOrdemDaColuna ordem);

  void DBGridBTitleClick(TColumn* Column);
  void DBGridBDblClick(QObject* Sender);
  void DBGridBKeyPress(QObject* Sender, QChar& Key);

 private:
  void FormShow(QObject* Sender);

  // The column the SQL searches on.
  int fColunaDaSQL = 0;
};

// Sorts and lists a search window again when it shows: clicks the title of the grid's column
// ColAntDBGridBL, put back to 0 when the grid has fewer columns. A grid without columns is left
// alone.
void OnShowDoFormL(TDBGrid* DBGridB);
