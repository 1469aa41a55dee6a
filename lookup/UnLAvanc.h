#pragma once

#include "lookup/UnL.h"

// The multi-select "Localização" window: the search window with a check column in front, which
// holds "X" on the marked rows. Space on the check column or a double click marks and unmarks the
// current row, a click on the check column's title marks or unmarks every row, Enter confirms the
// marked rows (the current one when none is marked). The marks are cached edits of the window's
// own query: they live in memory only and every new search drops them. The last searched column
// is the lookup state's ColAntDBGridBL, which the next window of either kind sorts on.
class TFormLAvanc : public TFormBusca {
  Q_OBJECT
 public:
  TFormLAvanc();

  // Opens the list, `sql` with its check column and "%" searched, already in the order showing the
  // window gives it, so that the server answers once, unless the sort column holds text (which
  // the list tells only once open): that one is sorted again when shown, as read. A list whose sort
  // column the SQL does not name plainly, or that the rewrite does not open, opens as it is and is
  // sorted when shown.
  void AbrirLista(const QString& sql);

  // Toggles the current row's mark.
  void marcar();
  // The marked rows, each as the texts of its columns (the check column first) as
  // FormataValorEmString gives them; the query is left unfiltered on its first row.
  QList<QStringList> Marcados();

  void DBGridBTitleClick(TColumn* Column);
  void DBGridBDblClick(QObject* Sender);
  void DBGridBKeyPress(QObject* Sender, QChar& Key);

 private:
  void FormShow(QObject* Sender);
  // The column showing sorts on, for a list of `colunas` columns: the one the last window
  // searched, else the first data column (column 0 is the check column).
  static int ColunaDaOrdem(int colunas);
  bool AbrirOrdenada(const QString& nome);
  // The list of `sql` opened with every row ("%" searched).
  void Abrir(const QString& sql);
  // Marks every row, or unmarks them when the check column's title shows the mark.
  void marcarTodos(TColumn* Column);
  void Marcar(const QString& marca);
  // Enter: the marked rows are chosen, or the current row when none is; on an empty list nothing
  // is, and the window closes as a cancel.
  void Confirmar();
  void FiltrarMarcados();

  // The list as the caller gave it, and the column (index and name) it was opened sorted on; -1
  // when it was opened as it is.
  QString fSqlSemOrdem;
  int fColunaDaAbertura = -1;
  QString fNomeDaAbertura;
};
