#pragma once

#include "app/UnPrincipal.h"
#include "common/UnDM.h"

#include <QString>
#include <memory>

// The program inside a benchmark's process, as the parent application starts it: the Brazilian
// locale, the data module and the stock position window, shown, whose start-up opens the session
// and binds the nine lookups. The five session arguments are left empty, so the connection drops
// them and libpq takes its PG* variables. Raises when that session cannot open, before the window
// is made: the window's start-up would show a modal error box that nobody here answers.
class TProgramaNoProcesso {
 public:
  TProgramaNoProcesso();
  ~TProgramaNoProcesso();
  TProgramaNoProcesso(const TProgramaNoProcesso&) = delete;
  TProgramaNoProcesso& operator=(const TProgramaNoProcesso&) = delete;

  TFormControleInventario& Janela() { return *fJanela; }

 private:
  TDM fDM;
  std::unique_ptr<TFormControleInventario> fJanela;
};

// The window of the program that lives in this process.
TFormControleInventario& JanelaDoPrograma();

// A code field of the window entered, its code set, and the field left with Tab, as a user does:
// the binder's exit handler resolves the code and writes its description.
void DigitarCodigoESair(TFormControleInventario& janela, TEdit* codigo, const QString& texto);
