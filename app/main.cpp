#include "app/Programa.h"
#include "app/UnPrincipal.h"
#include "common/UnDM.h"
#include "platform/InicioPrograma.h"
#include "platform/ui/Application.h"
#include "report/UnGerImpr.h"

#include <QApplication>
#include <QLocale>

namespace {
constexpr const char* kUso =
    "uso: trevalis SERVIDOR PORTA USUÁRIO SENHA BANCO EMPRESA FUNCIONÁRIO\n"
    "     trevalis --version | --help\n"
    "\n"
    "Abre o \"Controle de inventário\" na sessão do PostgreSQL dada pelos cinco primeiros\n"
    "argumentos, para os códigos da empresa e do funcionário logados. Veja trevalis(1).\n";
}  // namespace

int main(int argc, char** argv) {
  GarantirLocaleUtf8();
  if (AtenderOpcaoUnica(argc, argv, "trevalis", kUso)) return 0;
  SetCommandLine(LerLinhaComando(argc, argv));
  TDM dataModule;
  DM = &dataModule;
  // The server starts the session while Qt starts and the window is built.
  TFormControleInventario::AnteciparSessao();
  // Qt sees the program name only: no argument of the session is ever taken as a Qt option. The
  // name is a copy, argv now holding the masked title.
  QByteArray programa = ParamStr(0).toLocal8Bit();
  char* qtArgv[] = {programa.data(), nullptr};
  int qtArgc = 1;
  QApplication application(qtArgc, qtArgv);
  QApplication::setApplicationName(ApplicationTitle());
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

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
