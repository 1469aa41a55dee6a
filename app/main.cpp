#include "app/Programa.h"
#include "app/UnPrincipal.h"
#include "common/UnDM.h"
#include "platform/ui/Application.h"
#include "report/UnGerImpr.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
  SetCommandLine(LerLinhaComando(argc, argv));
  // Qt sees the program name only: no argument of the session is ever taken as a Qt option.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QApplication::setApplicationName(ApplicationTitle());
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

  TDM dataModule;
  DM = &dataModule;
  TFormControleInventario formControleInventario;
  formControleInventario.show();
  // Created hidden; it opens only when a caller asks for it.
  TFormGerImpr formGerImpr;
  FormGerImpr = &formGerImpr;
  const int result = QApplication::exec();
  FormGerImpr = nullptr;
  DM = nullptr;
  return result;
}
