// trevalis-visualizador: writes a report to a file; see Visualizador.h.
#include "platform/InicioPrograma.h"
#include "platform/ui/Application.h"
#include "viewer/Visualizador.h"
#include "viewer/saida/FormatosSaida.h"
#include "viewer/saida/Interrupcao.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <memory>
#include <string>

namespace {
std::string Uso() {
  return QStringLiteral(
             "uso: trevalis-visualizador CONEXÃO RELATÓRIO FORMATO VALIDAÇÃO [CHAVE=valor ...]\n"
             "     trevalis-visualizador --version | --help\n"
             "\n"
             "Gera o relatório definido em RELATÓRIO.json, com os parâmetros CHAVE=valor, no\n"
             "FORMATO VIS (tela), IMPR (impressora padrão) ou de arquivo %1;\n"
             "os arquivos vão para a pasta Trevalis dos documentos. A sessão vem das variáveis\n"
             "PG* ou, sem elas, do serviço CONEXÃO (pg_service.conf).\n"
             "Veja trevalis-visualizador(1).\n")
      .arg(NomesDosFormatos(true))
      .toStdString();
}
}  // namespace

int main(int argc, char** argv) {
  GarantirLocaleUtf8();
  if (AtenderOpcaoUnica(argc, argv, "trevalis-visualizador", Uso())) return 0;
  TratarInterrupcoes();
  QStringList argumentos;
  for (int i = 1; i < argc; ++i) argumentos.append(QString::fromLocal8Bit(argv[i]));
  // Qt sees only the program's name, so no report argument is ever taken as a Qt option.
  int argcQt = 1;
  // A screen is there when a Qt platform that shows windows was chosen or, with none chosen, when
  // the desktop says so; without one the viewer runs all the same and prints only the path. A
  // window on a platform nobody sees (offscreen, minimal) would wait forever for its OK.
  const QString plataforma = qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0);
  const bool comTela = plataforma.isEmpty() ? qEnvironmentVariableIsSet("DISPLAY") ||
                                                  qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                                            : !PlataformaSemTela(plataforma);
  // Pages are laid out with fonts even without a screen: Qt's screenless platform gives them.
  // Its notes about the missing desktop would break the promise that such a run prints nothing
  // but the path (or its one error line), so only Qt's critical messages get through.
  if (!comTela) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
      if (tipo == QtCriticalMsg || tipo == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
      }
    });
  }
  std::unique_ptr<QCoreApplication> aplicacao =
      comTela ? std::make_unique<QApplication>(argcQt, argv)
              : std::make_unique<QGuiApplication>(argcQt, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Trevalis"));
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  return ExecutarVisualizador(argumentos, comTela);
}
