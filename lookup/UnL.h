#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Forms.h"

class QFrame;

// The modal "Localização" window: the user picks one row of a lookup's search list. Typing
// searches incrementally on the focused column, a title click sorts by its column (a second click
// descending), Enter or a double click chooses. On a choice QueryLoc stays open on the chosen row;
// on a cancel it is closed.
class TFormL : public TForm {
  Q_OBJECT
 public:
  TFormL();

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
  // Showing the window sorts and lists again on the column the last multi-select window searched.
  bool buscaNovamenteOnShow = true;

  // Rewrites QueryLoc's SQL to search and sort on the result column p_campo; QueryLoc stays closed.
  void TrocaTextoDaSQL(const QString& p_campo);

  void DBGridBTitleClick(TColumn* Column);
  void DBGridBColEnter(QObject* Sender);
  void DBGridBDrawColumnCell(QObject* Sender, const QRect& Rect, int DataCol, TColumn* Column,
                             TGridDrawState State);
  void DBGridBDblClick(QObject* Sender);
  void DBGridBKeyPress(QObject* Sender, QChar& Key);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow(QObject* Sender);
  void FormClose();
  void OnTitleClickDoDBGridB(TColumn* Column);
  void AlteraSQL(TColumn* Column);
  // The status bar names the column searched and clears the search text.
  void MostrarBusca(TColumn* Column);
  void Pesquisar();
  void Timer1Timer(QObject* Sender);

  bool Decrescente = false;
  // The column the SQL searches on.
  int ColAntDBGridBL = 0;
};

// The window while a search is open; the lookup framework creates and releases it.
extern TFormL* FormL;
// A row was chosen in the window now open.
extern bool Escolheu;
// The kind of the column searched: 0 numeric, 1 text; it decides the keys the search takes.
extern int TipoCampo;
