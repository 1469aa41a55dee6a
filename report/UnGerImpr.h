#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Forms.h"

#include <QString>

class QGroupBox;

// The print manager: picks one of the print layouts the database registers for an operation,
// then starts the report viewer with it (layouts of type "J") or hands the caller an SQL filter
// built from its parameters (any other type).
class TFormGerImpr : public TForm {
  Q_OBJECT
 public:
  TFormGerImpr();

  // The operation whose layouts are offered (opgerimprsigla).
  QString Operacao;
  // The caller's name=value pairs joined by "&". After a print it holds the SQL filter built from
  // them (other types) or the pairs extended by the user filter ("J").
  QString Parametro;

  // The layouts of the operation, the current row being the chosen one.
  TFDQuery FDQueryLay;
  TDataSource* DsLay;

  QGroupBox* GroupBox1;
  TDBGrid* DBGrid1;
  TRadioGroup* RGFormatoSaida;
  QWidget* Panel1;
  TCheckBox* CheckBox1;
  TCheckBox* cbExibSQL;
  TBitBtn* bbImpr;

  // How a caller opens the dialog: sets Operacao and Parametro and shows it modally. Returns mrOk
  // once a layout was printed, mrCancel when the user closed it or the viewer did not start, or
  // at once, without showing anything, when the operation has no layout.
  int Executar(const QString& operacao, const QString& parametro);

  // Lists the operation's layouts with the default one (or else the last) current. False when the
  // operation has none: the dialog then does not open.
  bool FormShow(QObject* Sender);
  // Prints with the current layout and closes, with mrCancel when the viewer did not start;
  // without a layout, warns and stays open.
  void bbImprClick(QObject* Sender);

  // The viewer's text for the selected "Formato de Saída" item; empty for none.
  QString FormatoSaida() const;

 private:
  void CriarControles();
  void CriarGrade();
  // Enter prints.
  void DBGrid1KeyPress(QObject* Sender, QChar& Key);
  // False when the viewer did not start.
  bool ImprimirJasper();
};

// The one print manager of the run, created hidden at start.
extern TFormGerImpr* FormGerImpr;
