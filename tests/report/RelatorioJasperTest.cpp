/*
 * Follows a report from its typed parameters to a running viewer process. The parameters become
 * NAME=value texts in the order they were added, go behind a fixed head of arguments and are
 * handed to java, or to our own viewer when the jar is not beside the executable. A failed start
 * or a path outside the reports folder ends in a modal warning, so those tests register their
 * answer before the call. The last test replaces the global DM and some environment variables for
 * the launch and then puts them back.
 */
#include "report/UnRelatorioJasper.h"
#include "tests/support/JavaGravador.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include "common/UnDM.h"
#include "common/UnMens.h"
#include "tests/support/ArquivosGerados.h"
#include "tests/support/Banco.h"

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <ostream>

namespace {
QString Pasta() {
  return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

// A null text is written as 0, a date loses its time of day, and a repeated name adds a second
// entry and does not replace the first.
TEST(TRelatorioJasper, ParametersKeepTheirOrderAndFormatByKind) {
  TRelatorioVisualizador relatorio("rel");
  relatorio.addParametro("P_TEXTO", QString());
  relatorio.addParametro("P_NEG", -5);
  relatorio.addParametro("P_DATA", QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
  relatorio.addParametro("P_DUP", "a");
  relatorio.addParametro("P_DUP", "b");
  EXPECT_EQ(relatorio.ListaParametros(),
            (QStringList{"P_TEXTO=0", "P_NEG=-5", "P_DATA=2024-03-05", "P_DUP=a", "P_DUP=b"}));
}

TEST(TRelatorioVisualizador, FormatTexts) {
  EXPECT_EQ(TRelatorioVisualizador::TFormatoSaidaToStr(tsVisualizacao), "VIS");
  EXPECT_EQ(TRelatorioVisualizador::TFormatoSaidaToStr(tsPDF), "PDF");
  EXPECT_EQ(TRelatorioVisualizador::TFormatoSaidaToStr(tsXLS), "XLS");
  EXPECT_EQ(TRelatorioVisualizador::TFormatoSaidaToStr(tsHTML), "HTML");
}

TEST(TRelatorioVisualizador, ExecutarStartsJavaWithTheViewerArgumentsAndDoesNotWait) {
  JavaGravador java;
  java.Segurar();  // the stand-in stays running until the end of the test
  TRelatorioVisualizador relatorio("zl_trevalis_novo");
  relatorio.addParametro("P_DTDE", QDateTime(QDate(2024, 3, 31), QTime(23, 59)));
  relatorio.addParametro("P_USU", 7);
  relatorio.addParametro("P_NOME", "JOAO DA SILVA");
  relatorio.executar(tsPDF);

  // The folder of this executable and the name hold blanks: each stays one argument.
  const QStringList esperados{"-jar",
                              Pasta() + "/jasperviewer.jar",
                              "Zelmora",
                              Pasta() + "/relatorios/zl_trevalis_novo",
                              "PDF",
                              "N",
                              "P_DTDE=2024-03-31",
                              "P_USU=7",
                              "P_NOME=JOAO DA SILVA"};
  EXPECT_EQ(java.Argumentos(), esperados);
  EXPECT_TRUE(java.EmExecucao());
  // executar returned while the viewer still runs, and no child of ours is left to reap.
  int status = 0;
  // With -1 waitpid asks about any child: it would give 0 for one still running and a process id
  // for one that ended unreaped. Only a process with no children gets -1 with ECHILD, so the
  // viewer must have been started detached.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(TRelatorioVisualizador, StartFailureIsShownAsAWarningAndNotRaised) {
  JavaGravador java;
  java.SemJava();
  QString titulo;
  QString texto;
  // The warning is modal and holds up executar until it is closed, so the click on its button has
  // to be arranged first.
  AoAbrirModal([&](QWidget* modal) {
    auto* form = qobject_cast<TFormMens*>(modal);
    ASSERT_NE(form, nullptr);
    titulo = form->windowTitle();
    texto = form->Memo1->toPlainText();
    EXPECT_TRUE(form->bbOk->isVisible());
    QTest::mouseClick(form->bbOk, Qt::LeftButton);
  });
  TRelatorioVisualizador relatorio("zl_trevalis_novo");
  EXPECT_NO_THROW(relatorio.executar(tsVisualizacao));
  EXPECT_EQ(titulo, "Mensagem de Advertência");
  EXPECT_TRUE(texto.contains("java")) << texto.toStdString();
  EXPECT_FALSE(java.Lancado());
}
// A report path that leaves relatorios/, by ".." or by a link inside it, starts neither viewer.
struct CasoForaDaPasta {
  // Also serves as the suffix of the test's name, where GoogleTest accepts only letters, digits
  // and underscores.
  const char* nome;
  const char* relatorio;
  bool comJava;
};
void PrintTo(const CasoForaDaPasta& caso, std::ostream* os) {
  *os << caso.nome;
}

class ForaDaPastaTest : public ::testing::TestWithParam<CasoForaDaPasta> {
 protected:
  // The cases name the report without .json, so "teste_fora" leads to this file.
  static QString Link() { return Pasta() + "/relatorios/teste_fora.json"; }
  static void SetUpTestSuite() {
    // The link lies inside the reports folder but its target is in the source tree, so a check of
    // the path's text alone would accept it.
    QFile::link(TREVALIS_SOURCE_DIR "/relatorios/zl_trevalis_novo.json", Link());
  }
  // Removing a link deletes the link itself and leaves the report it points to.
  static void TearDownTestSuite() { QFile::remove(Link()); }
};

TEST_P(ForaDaPastaTest, IsRefusedWithTheWarningAndItsReason) {
  const CasoForaDaPasta& caso = GetParam();
  std::optional<JavaGravador> java;
  if (caso.comJava) java.emplace();
  QString texto;
  AoAbrirModal([&](QWidget* modal) {
    auto* form = qobject_cast<TFormMens*>(modal);
    ASSERT_NE(form, nullptr);
    texto = form->Memo1->toPlainText();
    QTest::mouseClick(form->bbOk, Qt::LeftButton);
  });
  TRelatorioVisualizador::abrirJasper(caso.relatorio, QStringList{"P_DTDE=2024-03-31"}, "CSV", "N");
  // The warning shows the path as it was asked for, with its dots or the link's name, not the
  // place it resolves to.
  EXPECT_TRUE(texto.startsWith("Não foi possível iniciar o visualizador: o relatório " + Pasta() +
                               "/relatorios/" + caso.relatorio +
                               " não está na pasta de relatórios " + Pasta() + "/relatorios"))
      << texto.toStdString();
  if (java) {
    EXPECT_FALSE(java->Lancado());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ForaDaPastaTest,
    ::testing::Values(CasoForaDaPasta{"dots_java", "../../../../../../srv/elsewhere/evil", true},
                      CasoForaDaPasta{"dots_ours", "../../../../../../srv/elsewhere/evil", false},
                      CasoForaDaPasta{"link_java", "teste_fora", true},
                      CasoForaDaPasta{"link_ours", "teste_fora", false}),
    [](const auto& info) { return std::string(info.param.nome); });

// Without jasperviewer.jar our viewer starts instead, with the same arguments; the session it
// needs reaches it through its environment only.
TEST(TRelatorioVisualizador, WithoutTheJarOurViewerStartsWithTheSessionInItsEnvironment) {
  // A jar in this folder would be preferred, and our viewer would not be started.
  ASSERT_FALSE(QFile::exists(Pasta() + "/jasperviewer.jar"));
  TDM sessao;
  sessao.FDConnection1.SetParam("server", banco::Host());
  sessao.FDConnection1.SetParam("port", banco::Porta());
  sessao.FDConnection1.SetParam("user_name", banco::UsuarioLeitura());
  sessao.FDConnection1.SetParam("password", banco::SenhaLeitura());
  sessao.FDConnection1.SetParam("database", banco::Banco());
  TDM* anterior = DM;
  // DM points to a local object from here on, so it must be set back before the test returns.
  DM = &sessao;
  // The viewers write into this home and run without a screen.
  QTemporaryDir casa;
  const QByteArray homeAnterior = qgetenv("HOME");
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  qputenv("HOME", casa.path().toLocal8Bit());
  qunsetenv("QT_QPA_PLATFORM");
  // Built while DM points to the session above, since the user and password are taken from there.
  const QProcessEnvironment ambiente = TRelatorioVisualizador::AmbienteDaSessao();
  const QStringList argumentos =
      TRelatorioVisualizador::ArgumentosVisualizador("teste_sessao", {}, "CSV", "N");
  TRelatorioVisualizador::IniciarVisualizador(argumentos);
  TRelatorioVisualizador relatorio("zl_trevalis_novo");
  relatorio.addParametro("P_DTDE", QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
  relatorio.addParametro("P_PRO", 1);
  relatorio.executar(tsXLS);
  // Both viewers have been started by now and hold their own copies of the environment, so the
  // process can have its values back.
  qputenv("HOME", homeAnterior);
  qputenv("QT_QPA_PLATFORM", plataforma);
  DM = anterior;

  EXPECT_EQ(ambiente.value("PGUSER"), banco::UsuarioLeitura());
  EXPECT_EQ(ambiente.value("PGPASSWORD"), banco::SenhaLeitura());
  for (const QString& argumento : argumentos) {
    // Command lines can be read by other processes on the machine, so the password may not appear
    // in one.
    EXPECT_FALSE(argumento.contains(banco::SenhaLeitura()));
  }
  // The viewer connected as the session's user, not as this process's PGUSER.
  const QString pasta = casa.path() + "/Documents/Trevalis";
  // The user name is matched together with the line breaks around it, so a longer name that
  // contains it does not count.
  EXPECT_TRUE(ArquivoEscrito(pasta, "teste_sessao-*.csv", "Total geral")
                  .contains("\r\n" + banco::UsuarioLeitura().toUtf8() + "\r\n"));
  // The main window's request gives a workbook (a zip file).
  EXPECT_TRUE(ArquivoEscrito(pasta, "zl_trevalis_novo-*.xlsx", "xl/worksheets/sheet1.xml")
                  .startsWith("PK"));
}
}  // namespace
