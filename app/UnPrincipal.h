#pragma once

#include "lookup/EventosLooKup.h"
#include "platform/ui/Forms.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QGridLayout;

// The session handed over on the command line, read once at start-up. The password lives in
// memory only.
extern QString Servidor;
extern QString Porta;
extern QString Usuario;
extern QString Senha;
extern QString Banco;

// The stock position window: the report's filters and the print action.
class TFormControleInventario : public TForm {
  Q_OBJECT
 public:
  TFormControleInventario();
  // Starts opening the command line's session before the window is built, so that the server's
  // work overlaps Qt's; the window's creation finishes it where it opens the session.
  static void AnteciparSessao();

  int32_t CodigoEmpresaLogada = 0;
  int32_t CodigoFuncionarioLogado = 0;

  QLabel* PanelTitulo;
  QGroupBox* GroupFiltros;
  QGroupBox* GroupEstoque;
  TDateTimePicker* DTAte;
  TEdit* EditEmp;
  TBitBtn* bbEmp;
  TEdit* EditEmpDes;
  TEdit* EditForn;
  TBitBtn* bbForn;
  TEdit* EditFornDes;
  TEdit* EditDep;
  TBitBtn* bbDep;
  TEdit* EditDepDes;
  TEdit* EditSecp;
  TBitBtn* bbSecp;
  TEdit* EditSecpDes;
  TEdit* EditMarca;
  TBitBtn* bbMarca;
  TEdit* EditMarcaDes;
  TEdit* EditFam;
  TBitBtn* bbFam;
  TEdit* EditFamDes;
  TEdit* EditCat;
  TBitBtn* bbCat;
  TEdit* EditCatDes;
  TEdit* EditSCat;
  TBitBtn* bbSCat;
  TEdit* EditSCatDes;
  TEdit* EditPro;
  TBitBtn* bbPro;
  TEdit* EditProDes;
  TRadioGroup* rgSitEstoque;
  TComboBox* ComboApr;
  TComboBox* ComboOrdem;
  QWidget* Panel2;
  TRadioGroup* rgFormato;
  TBitBtn* bbSelecionar;
  TStatusBar* StatusBar1;

  // The click on "&Imprimir": starts the viewer with the report and the fourteen filters. A code
  // field or a list that holds what the report cannot take as the user sees it stops the print
  // with an error that names it.
  void bbSelecionarClick(QObject* Sender);
  // The SQL of the nine lookups: Evento 1 the description by code, 2 the search list, for the code
  // field Objeto; empty for any other object or event. Section, category and subcategory are
  // restricted by their parent code field's text as it stands now.
  QString ELookUP(QObject* Objeto, uint8_t Evento) const;

 private:
  void CriarControles();
  void FormCreate(QObject* Sender);
  // Reads the command line and opens the session; any failure ends it at the failing step.
  void IniciarSessao();
  // Binds the nine code fields to their lookups.
  void CriarLookups();
  // The code field's lookup finds the code's row as leaving the field would; a field without a
  // lookup (the session did not open) finds none.
  bool CodigoEncontrado(TEdit* EditCodigo, int32_t Codigo) const;

  // The binders live as long as the window, whose controls call them.
  std::vector<std::unique_ptr<TCriadorLookup>> fLookups;
};
