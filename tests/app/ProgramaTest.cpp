// The built program as a process, started the way the parent application starts it.
#include "tests/support/AmbienteSemLocale.h"
#include "tests/support/Banco.h"
#include "tests/support/JavaGravador.h"
#include "tests/support/RegistroDeLogins.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {
class Programa {
 public:
  // On the offscreen platform, or on the X display `display` as a user sees it.
  explicit Programa(const QStringList& argumentos, const QString& executavel = TREVALIS_EXE,
                    const QString& display = QString()) {
    QProcessEnvironment ambiente = AmbienteSemLocale();
    if (display.isEmpty()) {
      ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
      ambiente.insert("QT_QPA_PLATFORM", "xcb");
      ambiente.insert("DISPLAY", display);
    }
    fProcesso.setProcessEnvironment(ambiente);
    fProcesso.start(executavel, argumentos);
    fProcesso.waitForStarted();
  }
  ~Programa() {
    fProcesso.kill();
    fProcesso.waitForFinished();
  }
  bool EmExecucao() const { return fProcesso.state() == QProcess::Running; }
  bool TerminouEm(int milissegundos) { return fProcesso.waitForFinished(milissegundos); }
  // The command line as other local users see it.
  QStringList LinhaDeComandoVisivel() const {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(fProcesso.processId()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList partes = QString::fromLocal8Bit(file.readAll()).split(QChar(0));
    if (!partes.isEmpty() && partes.last().isEmpty()) partes.removeLast();
    return partes;
  }

 private:
  QProcess fProcesso;
};

QString SessoesDoPrograma() {
  return banco::ConsultarComoAdmin(
      "select count(*) from pg_stat_activity where application_name = 'trevalis' and usename = '" +
      banco::UsuarioLeitura() + "'");
}

// Waits until the program's sessions number `esperadas` (sessions other tests of this binary
// closed may take a moment to go).
QString EsperarSessoes(const QString& esperadas) {
  QDeadlineTimer prazo(15000);
  while (SessoesDoPrograma() != esperadas && !prazo.hasExpired()) QThread::msleep(50);
  return SessoesDoPrograma();
}

TEST(Programa, OpensTheSessionWithTheSevenArgumentsAndMasksThePassword) {
  ASSERT_EQ(EsperarSessoes("0"), "0");
  // Arguments past the seventh are ignored, and none is ever taken as one of Qt's options.
  const QStringList argumentos =
      banco::ArgumentosValidos() + QStringList{"-platform", "inexistente"};
  Programa programa(argumentos);
  EXPECT_EQ(EsperarSessoes("1"), "1");
  ASSERT_TRUE(programa.EmExecucao());

  QStringList esperada = QStringList{TREVALIS_EXE} + argumentos;
  esperada[4] = "***";
  EXPECT_EQ(programa.LinhaDeComandoVisivel(), QStringList{esperada.join(u' ')});
}

// The mask is the same text whatever the password's length: nothing in the visible command line
// depends on it.
TEST(Programa, TheMaskedCommandLineIsTheSameForPasswordsOfAnyLength) {
  QStringList visiveis;
  for (const char* senha : {"abcd", "uma senha bem mais longa que a outra"}) {
    QStringList argumentos = banco::ArgumentosValidos();
    argumentos[3] = QString::fromLatin1(senha);
    Programa programa(argumentos);
    // The program masks its line as it starts.
    QDeadlineTimer prazo(10000);
    QString visivel;
    while (!(visivel = programa.LinhaDeComandoVisivel().join(u'|')).contains("***") &&
           !prazo.hasExpired()) {
      QThread::msleep(20);
    }
    ASSERT_TRUE(programa.EmExecucao());
    visiveis << visivel;
  }
  EXPECT_EQ(visiveis[0], visiveis[1]);
  EXPECT_TRUE(visiveis[0].contains(" *** ")) << visiveis[0].toStdString();
}

// On one server, one start-up logs in once.
TEST(Programa, OneStartUpIsOneLogin) {
  const banco::LoginProprio login("trv_logins_prog", "senha-prog-1");
  const banco::RegistroDeLogins registro;
  QStringList argumentos = banco::ArgumentosValidos();
  argumentos[2] = "trv_logins_prog";
  argumentos[3] = "senha-prog-1";
  {
    Programa programa(argumentos);
    QDeadlineTimer prazo(60000);
    while (banco::SessoesDe("trv_logins_prog") != 1 && !prazo.hasExpired()) QThread::msleep(50);
    ASSERT_EQ(banco::SessoesDe("trv_logins_prog"), 1);
    EXPECT_EQ(registro.Logins("trv_logins_prog"), 1);
  }
}

TEST(Programa, BadArgumentsLeaveTheProgramRunningWithoutASession) {
  ASSERT_EQ(EsperarSessoes("0"), "0");
  for (const QStringList& argumentos :
       {QStringList{}, QStringList{"servidor", "5432", "u", "s", "b", "12a", "1"},
        // Never taken for the option when it is not the sole argument.
        QStringList{"--version", "5432", "u", "s", "b", "1", "1"}}) {
    Programa programa(argumentos);
    // It waits in the error box, then runs on with its window: it does not end by itself.
    EXPECT_FALSE(programa.TerminouEm(1500)) << argumentos.join(' ').toStdString();
    EXPECT_EQ(SessoesDoPrograma(), "0");
  }
}

TEST(Programa, AnswersVersionAndHelpOnlyAsTheSoleArgument) {
  const QString visualizador = QCoreApplication::applicationDirPath() + "/trevalis-visualizador";
  struct Caso {
    QString executavel;
    QStringList argumentos;
    int codigo;
    QString primeiraLinha;
  };
  const Caso casos[] = {
      {TREVALIS_EXE, {"--version"}, 0, "trevalis " TREVALIS_VERSAO},
      {TREVALIS_EXE,
       {"--help"},
       0,
       "uso: trevalis SERVIDOR PORTA USUÁRIO SENHA BANCO EMPRESA FUNCIONÁRIO"},
      {visualizador, {"--version"}, 0, "trevalis-visualizador " TREVALIS_VERSAO},
      {visualizador,
       {"--help"},
       0,
       "uso: trevalis-visualizador CONEXÃO RELATÓRIO FORMATO VALIDAÇÃO [CHAVE=valor ...]"},
      // Beside another argument it is the connection's name, and the request is incomplete.
      {visualizador, {"--version", "relatorios/zl_trevalis_novo"}, 1, ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE((caso.executavel + ' ' + caso.argumentos.join(' ')).toStdString());
    // No screen, so an error is one line rather than a window.
    QProcessEnvironment ambiente = AmbienteSemLocale();
    for (const char* variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      ambiente.remove(QString::fromLatin1(variavel));
    }
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(caso.executavel, caso.argumentos);
    ASSERT_TRUE(processo.waitForFinished(30000));
    EXPECT_EQ(processo.exitCode(), caso.codigo);
    const QString saida = QString::fromUtf8(processo.readAllStandardOutput());
    EXPECT_EQ(saida.section(u'\n', 0, 0), caso.primeiraLinha);
    if (caso.argumentos == QStringList{"--version"}) {
      EXPECT_EQ(saida.count(u'\n'), 1);
    }
  }
}

// A virtual X display (Xvfb) on which a test drives a program as a user would, with xdotool.
class TelaVirtual {
 public:
  TelaVirtual() {
    fServidor.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (fServidor.waitForReadyRead(10000)) {
      fDisplay = ":" + QString::fromLatin1(fServidor.readAllStandardOutput()).trimmed();
    }
  }
  ~TelaVirtual() {
    fServidor.terminate();
    fServidor.waitForFinished();
  }
  const QString& Display() const { return fDisplay; }
  // Runs xdotool on the display; its output, or nothing when it failed or took too long.
  QString XDoTool(const QStringList& argumentos, int milissegundos = 15000) const {
    QProcess xdotool;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("DISPLAY", fDisplay);
    // Arguments go out in UTF-8: xdotool reads the accented window name so whatever the caller's
    // locale.
    ambiente.insert("LC_ALL", "C.UTF-8");
    xdotool.setProcessEnvironment(ambiente);
    xdotool.start("xdotool", argumentos);
    if (!xdotool.waitForFinished(milissegundos)) {
      xdotool.kill();
      xdotool.waitForFinished();
      return QString();
    }
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
  }

 private:
  QProcess fServidor;
  QString fDisplay;
};

TEST(Programa, AUserTypesCodesInTheWindowAndPrints) {
  ASSERT_FALSE(QStandardPaths::findExecutable("Xvfb").isEmpty());
  ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty());
  TelaVirtual tela;
  ASSERT_FALSE(tela.Display().isEmpty()) << "Xvfb did not start";
  // The program in a folder of its own whose name has accents, beside the Java viewer it starts,
  // and started through a link elsewhere, as /usr/bin/trevalis starts the installed program.
  QTemporaryDir temporaria;
  const QString pasta = temporaria.filePath("programa çã");
  ASSERT_TRUE(QDir().mkpath(pasta + "/relatorios"));
  ASSERT_TRUE(QFile::copy(TREVALIS_EXE, pasta + "/trevalis"));
  ASSERT_TRUE(QDir().mkpath(temporaria.filePath("bin")));
  const QString link = temporaria.filePath("bin/trevalis");
  ASSERT_TRUE(QFile::link(pasta + "/trevalis", link));
  QFile jar(pasta + "/jasperviewer.jar");
  ASSERT_TRUE(jar.open(QIODevice::WriteOnly));
  jar.close();
  JavaGravador java;

  Programa programa(banco::ArgumentosValidos(), link, tela.Display());
  const QString janela =
      tela.XDoTool({"search", "--sync", "--onlyvisible", "--name", "Controle de inventário"})
          .section(u'\n', 0, 0);
  ASSERT_FALSE(janela.isEmpty()) << "the window did not show";
  tela.XDoTool({"windowfocus", "--sync", janela});
  // The date picker has the focus first; Tab twice reaches the supplier's code, where the letter
  // is refused. Each Tab that leaves a code field resolves it; Alt+I presses "&Imprimir". The keys
  // wait in the window's queue, in their order, while a resolution runs.
  for (const QStringList& passo :
       {QStringList{"key", "Tab", "Tab"}, QStringList{"type", "12a"}, QStringList{"key", "Tab"},
        QStringList{"type", "5"}, QStringList{"key", "Tab"}, QStringList{"key", "alt+i"}}) {
    tela.XDoTool(passo);
  }
  const QStringList argumentos = java.Argumentos();
  ASSERT_EQ(argumentos.size(), 20) << argumentos.join(u' ').toStdString();
  EXPECT_EQ(argumentos[0], "-jar");
  // The program folder is the real executable's, not the link's.
  EXPECT_EQ(argumentos[1], pasta + "/jasperviewer.jar");
  EXPECT_EQ(argumentos[3], pasta + "/relatorios/zl_trevalis_novo");
  EXPECT_EQ(argumentos[4], "VIS");
  EXPECT_EQ(
      argumentos.mid(6),
      (QStringList{"P_DTDE=" + QDate::currentDate().toString(Qt::ISODate), "P_USU=7", "P_EMP=0",
                   "P_FORN=12", "P_DEPP=5", "P_SECP=0", "P_MARCA=0", "P_FAM=0", "P_CAT=0",
                   "P_SCAT=0", "P_PRO=0", "P_SITEST=0", "P_AGRUP=0", "P_ORDEM=0"}));
  // Started with no locale, the viewer still gets a UTF-8 one: Java decodes its arguments and the
  // accented folder's name by it.
  EXPECT_EQ(java.Codificacao(), "UTF-8");
  EXPECT_TRUE(programa.EmExecucao());
}
}  // namespace
