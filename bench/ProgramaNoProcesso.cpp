#include "bench/ProgramaNoProcesso.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QLocale>

namespace {
TFormControleInventario* sJanela = nullptr;
}  // namespace

TProgramaNoProcesso::TProgramaNoProcesso() {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // Opened once beforehand, where a failure raises; the window's start-up then opens it again.
  fDM.FDConnection1.SetParams({});
  fDM.FDConnection1.Open();
  DM = &fDM;
  // Server, port, user, password and database empty; company and employee 1.
  SetCommandLine(
      {QStringLiteral("trevalis"), {}, {}, {}, {}, {}, QStringLiteral("1"), QStringLiteral("1")});
  fJanela = std::make_unique<TFormControleInventario>();
  sJanela = fJanela.get();
  fJanela->show();
  QApplication::setActiveWindow(fJanela.get());
  QApplication::processEvents();
}

TProgramaNoProcesso::~TProgramaNoProcesso() {
  sJanela = nullptr;
  fJanela.reset();
  DM = nullptr;
}

TFormControleInventario& JanelaDoPrograma() {
  return *sJanela;
}

void DigitarCodigoESair(TFormControleInventario& janela, TEdit* codigo, const QString& texto) {
  janela.FocusControl(codigo);
  codigo->SetText(texto);
  janela.SelectNext();
}
