#pragma once

#include "platform/ui/Forms.h"

#include <QString>
#include <cstdint>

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

  int32_t CodigoEmpresaLogada = 0;
  int32_t CodigoFuncionarioLogado = 0;

  TDateTimePicker* DTAte;

 private:
  void FormCreate(QObject* Sender);
  // Reads the command line and opens the session; any failure ends it at the failing step.
  void IniciarSessao();
};
