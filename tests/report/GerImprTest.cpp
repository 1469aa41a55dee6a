/*
 * Drives the print dialog with simulated clicks and keys and checks what it leaves behind: the
 * modal result, the text in Parametro and the arguments the viewer was started with. A typical
 * test inserts layout rows and runs the dialog through the fixture, whose callback acts while the
 * window is open. The type of the chosen layout decides the path: J adds the user pair and starts
 * the viewer, while M turns the pairs into an SQL condition for the caller. The layout tables and
 * the logged employee outlive a single test, so they are reset around each one.
 */
#include "common/Eventos.h"
#include "report/EventosJasper.h"
#include "report/UnGerImpr.h"
#include "tests/support/ArquivosGerados.h"
#include "tests/support/CasaTemporaria.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/JavaGravador.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

namespace {
// Folder of the running executable, under which the viewer's jar and the reports are expected.
QString Pasta() {
  return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

// Layout rows of the test's own session: temporary tables shadow the demo's.
class GerImprTest : public BancoTest {
 protected:
  // Runs once for each suite built on this fixture, and "create temp table" fails on a name the
  // session already has, so each run needs a session without these tables. "including all" copies
  // defaults and indexes but no foreign keys. Operation 1 is ROMANEIO and 2 is PEDIDO, the codes
  // the layout rows refer to.
  static void SetUpTestSuite() {
    BancoTest::SetUpTestSuite();
    Conexao().Executar(
        "create temp table operacaogerimpr (like public.operacaogerimpr including all);"
        "create temp table gerimpr (like public.gerimpr including all);"
        "create temp table par (parcod integer primary key);"
        "insert into operacaogerimpr values (1, 'ROMANEIO'), (2, 'PEDIDO')");
  }

  // The tables last for the whole suite, so rows of the previous test are removed here; otherwise
  // a leftover layout would change which row the dialog selects. The dialog is new for each test
  // and starts with its default format and unchecked boxes.
  void SetUp() override {
    Conexao().Executar("truncate gerimpr, par");
    FuncionarioLogado = 0;
    fForm = std::make_unique<TFormGerImpr>();
  }
  // The form is destroyed before ProcessarEventos is called, so events delivered there can no
  // longer reach it. The employee is global and goes back to 0, or the next suite would see this
  // test's user.
  void TearDown() override {
    fForm.reset();
    FuncionarioLogado = 0;
    ProcessarEventos();
  }

  // A layout of ROMANEIO.
  static void Layout(int codigo, const QString& arquivo, const QString& tipo,
                     const QString& padrao = "N") {
    // The first arg call fills both places of %1 with the code; the second fills the three texts
    // in one pass, so a percent sign inside one of them is not taken for a placeholder. The fixed
    // 1 ties the row to ROMANEIO.
    Conexao().Executar(
        QStringLiteral("insert into gerimpr values (%1, 1, 'Layout %1', '%2', '%3', '%4')")
            .arg(codigo)
            .arg(arquivo, tipo, padrao));
  }

  // Opens the dialog for ROMANEIO; `noDialogo` acts on it once it shows.
  int Executar(const QString& parametro, std::function<void(TFormGerImpr*)> noDialogo) {
    // Registered before the dialog runs, because Executar does not return until the dialog has
    // closed. The assertion makes sure the window that appeared is the form and not a message box.
    AoAbrirModal([this, noDialogo](QWidget* modal) {
      ASSERT_EQ(modal, fForm.get());
      noDialogo(fForm.get());
    });
    return fForm->Executar("ROMANEIO", parametro);
  }

  static void Imprimir(TFormGerImpr* form) { QTest::mouseClick(form->bbImpr, Qt::LeftButton); }

  std::unique_ptr<TFormGerImpr> fForm;
};

TEST_F(GerImprTest, WindowControlsAndStartValues) {
  EXPECT_EQ(fForm->windowTitle(), "Gerenciador de Impressão - [v22.08.12.01]");
  EXPECT_EQ(fForm->size(), QSize(437, 246));
  EXPECT_FALSE(fForm->isVisible());
  EXPECT_EQ(fForm->GroupBox1->title(), "Opções de Layout");
  EXPECT_EQ(fForm->RGFormatoSaida->title(), "Formato de Saída");
  EXPECT_EQ(fForm->RGFormatoSaida->Items(),
            (QStringList{"Visualização", "Xls(Excel)", "PDF", "Texto", "CSV", "Html (Página Web)",
                         "Docx (Word)", "Impressora"}));
  EXPECT_EQ(fForm->RGFormatoSaida->ItemIndex(), 0);
  EXPECT_EQ(fForm->RGFormatoSaida->height(), 89);
  EXPECT_EQ(fForm->Panel1->height(), 30);
  EXPECT_EQ(fForm->CheckBox1->text(), "Não perguntar novamente");
  EXPECT_FALSE(fForm->CheckBox1->Checked());
  EXPECT_EQ(fForm->cbExibSQL->text(), "Exibe parametros");
  EXPECT_FALSE(fForm->cbExibSQL->Checked());
  EXPECT_EQ(fForm->bbImpr->text(), "&Imprimir");
  EXPECT_EQ(fForm->FDQueryLay.SQL(),
            "select gerimpr.*,opgerimprsigla\nfrom gerimpr\n"
            "join operacaogerimpr on gerimpropgerimprcodigo=opgerimprcodigo\n"
            "where opgerimprsigla=:0");
  // The grid gets its rows from the query through DsLay, so the query's current record and the
  // highlighted row are the same layout. Later tests rely on this to read the chosen layout from
  // the query.
  EXPECT_EQ(fForm->DsLay->DataSet(), &fForm->FDQueryLay);
  EXPECT_EQ(fForm->DBGrid1->DataSource(), fForm->DsLay);
  EXPECT_TRUE(fForm->DBGrid1->font().bold());
  EXPECT_EQ(fForm->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(fForm->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
  // A wrong count ends the test here, before the columns are indexed.
  ASSERT_EQ(fForm->DBGrid1->ColumnCount(), 2);
  EXPECT_EQ(fForm->DBGrid1->Columns(0)->FieldName, "gerimprrelatorio");
  EXPECT_EQ(fForm->DBGrid1->Columns(0)->Title.Caption, "Relatório");
  EXPECT_EQ(fForm->DBGrid1->Columns(0)->Width(), 230);
  EXPECT_EQ(fForm->DBGrid1->Columns(1)->FieldName, "gerimprarquivo");
  EXPECT_EQ(fForm->DBGrid1->Columns(1)->Title.Caption, "Arquivo");
  EXPECT_EQ(fForm->DBGrid1->Columns(1)->Width(), 181);
}

TEST_F(GerImprTest, FormatTextsByItem) {
  // In the order of the radio group's captions, since the item index alone selects the text: item
  // 7, "Impressora", gives IMPR.
  const char* const esperados[] = {"VIS", "XLS", "PDF", "TXT", "CSV", "HTML", "DOCX", "IMPR"};
  for (int item = 0; item < 8; ++item) {
    fForm->RGFormatoSaida->SetItemIndex(item);
    EXPECT_EQ(fForm->FormatoSaida(), esperados[item]) << item;
  }
}

struct Selecao {
  const char* descricao;
  const char* padroes;  // gerimprpadrao of the layouts 1, 2, 3
  int linha;            // the current row when the dialog shows
};

void PrintTo(const Selecao& caso, std::ostream* os) {
  *os << caso.descricao;
}

class SelecaoTest : public GerImprTest, public ::testing::WithParamInterface<Selecao> {};

// The query counts records from 1 and the grid counts rows from 0, so for NSN the current record
// is 2 and the grid row is 1. With NNN no layout is marked and record 3 is current.
TEST_P(SelecaoTest, ShowsTheOperationWithItsDefaultLayoutOrElseTheLast) {
  for (int codigo = 1; codigo <= 3; ++codigo) {
    // Layout n takes the letter at position n - 1: in NSN the S goes to layout 2.
    Layout(codigo, "rel" + QString::number(codigo), "J",
           QString(QChar(GetParam().padroes[codigo - 1])));
  }
  // None of these starting values meets the expectations below, so the test also fails if the
  // callback never runs.
  int linha = 0;
  int linhaDaGrade = -1;
  int linhasDaGrade = 0;
  bool gradeComFoco = false;
  QString titulo;
  const int resultado = Executar("P_PED=55", [&](TFormGerImpr* form) {
    linha = form->FDQueryLay.RecNo();
    linhaDaGrade = form->DBGrid1->currentIndex().row();
    linhasDaGrade = form->DBGrid1->model()->rowCount();
    gradeComFoco = form->ActiveControl() == form->DBGrid1;
    titulo = form->GroupBox1->title();
    form->close();
  });
  EXPECT_EQ(linha, GetParam().linha);
  EXPECT_EQ(linhaDaGrade, GetParam().linha - 1);
  EXPECT_EQ(linhasDaGrade, 3);
  EXPECT_TRUE(gradeComFoco);
  EXPECT_EQ(titulo, "Opções de Layout -> \"ROMANEIO\"");
  // The close box closes without printing.
  EXPECT_EQ(resultado, mrCancel);
  EXPECT_EQ(fForm->Parametro, "P_PED=55");
  EXPECT_FALSE(fForm->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Padrao, SelecaoTest,
                         ::testing::Values(Selecao{"second marked", "NSN", 2},
                                           Selecao{"none marked", "NNN", 3},
                                           Selecao{"first marked", "SNN", 1}));

TEST_F(GerImprTest, AnOperationWithoutLayoutOpensNothing) {
  // The table is not empty, but its one layout belongs to operation 2, so the query for ROMANEIO
  // finds no row.
  Conexao().Executar("insert into gerimpr values (1, 2, 'Pedido', 'pedido', 'J', 'S')");
  JavaGravador java;
  QTimer vigia;  // closes the dialog, should it open after all
  bool abriu = false;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      abriu = true;
      modal->close();
    }
  });
  // The timer can fire only while an event loop runs. If a dialog did open, its own loop would
  // deliver the tick and close it, which turns an endless wait into a failed expectation.
  vigia.start(50);
  EXPECT_EQ(fForm->Executar("ROMANEIO", "P_PED=55"), mrCancel);
  EXPECT_FALSE(abriu);
  EXPECT_FALSE(fForm->isVisible());
  // The filter is stored even though no dialog opened.
  EXPECT_EQ(fForm->Parametro, "P_PED=55");
  EXPECT_FALSE(java.Lancado());
}

struct ImpressaoJasper {
  const char* descricao;
  int32_t funcionario;
  const char* pares;  // rows of par
  // Value expected in the P_USU pair: the employee's code when par has a row for it, otherwise 0.
  // Employee 8 with only row 7 in the table therefore gives 0.
  const char* usuario;
};

void PrintTo(const ImpressaoJasper& caso, std::ostream* os) {
  *os << caso.descricao;
}

class ImpressaoJasperTest : public GerImprTest,
                            public ::testing::WithParamInterface<ImpressaoJasper> {};

TEST_P(ImpressaoJasperTest, ShowsTheParametersAndStartsTheViewer) {
  const ImpressaoJasper& caso = GetParam();
  // No insert for an empty text, because "values" without a row is not valid SQL; the table then
  // stays empty.
  if (*caso.pares) Conexao().Executar(QStringLiteral("insert into par values ") + caso.pares);
  FuncionarioLogado = caso.funcionario;
  Layout(1, "romaneio", "J", "S");
  JavaGravador java;
  // In the message a blank follows each pair, the last one too, so employee 7 gives "P_PED=55
  // P_USU=7 ".
  const QString parametros = QStringLiteral("P_PED=55 P_USU=%1 ").arg(caso.usuario);
  QString mensagem;
  QString titulo;
  const int resultado = Executar("P_PED=55", [&](TFormGerImpr* form) {
    // This box is what makes the dialog show the parameters before it prints.
    form->cbExibSQL->SetChecked(true);
    // The answer to the message is registered before the click, because the message is modal and
    // the click does not return until it is closed.
    AoAbrirModal([&](QWidget* modal) {
      auto* dialogo = qobject_cast<TFormMens*>(modal);
      ASSERT_NE(dialogo, nullptr);
      titulo = dialogo->windowTitle();
      mensagem = dialogo->Memo1->Text();
      QTest::mouseClick(dialogo->bbOk, Qt::LeftButton);
    });
    Imprimir(form);
  });
  EXPECT_EQ(resultado, mrOk);
  EXPECT_EQ(titulo, "Mensagem de Informação");
  EXPECT_EQ(mensagem, parametros);
  // The caller's text had no ampersand at its end, so one is put in before the user pair: P_PED=55
  // becomes P_PED=55&P_USU=7&. The final ampersand adds no empty argument to the launch below.
  EXPECT_EQ(fForm->Parametro, QStringLiteral("P_PED=55&P_USU=%1&").arg(caso.usuario));
  // The connection's name first, as in the main window's launch.
  EXPECT_EQ(java.Argumentos(),
            (QStringList{"-jar", Pasta() + "/jasperviewer.jar", "Zelmora",
                         Pasta() + "/relatorios/romaneio", "VIS", "N", "P_PED=55",
                         QStringLiteral("P_USU=%1").arg(caso.usuario)}));
}

INSTANTIATE_TEST_SUITE_P(
    FiltroDoUsuario, ImpressaoJasperTest,
    ::testing::Values(ImpressaoJasper{"no employee", 0, "", "0"},
                      ImpressaoJasper{"the employee's row", 7, "(5), (7)", "7"},
                      ImpressaoJasper{"an employee without row", 8, "(7)", "0"}));

// The launch passes an argument list: a value with blanks stays one argument.
TEST_F(GerImprTest, EachPairReachesTheViewerAsOneArgumentBlanksIncluded) {
  Layout(1, "romaneio", "J", "S");
  JavaGravador java;
  EXPECT_EQ(Executar("P_NOME=JOAO DA SILVA&P_PED=55", Imprimir), mrOk);
  // Skips the six fixed arguments: the jar option, the jar, the connection name, the report, the
  // format and the N. What remains are the pairs in the caller's order, with the user pair last.
  EXPECT_EQ(java.Argumentos().mid(6), (QStringList{"P_NOME=JOAO DA SILVA", "P_PED=55", "P_USU=0"}));
}

TEST_F(GerImprTest, PrinterFormatSendsIMPR) {
  Layout(1, "romaneio", "J", "S");
  JavaGravador java;
  Executar("", [](TFormGerImpr* form) {
    form->RGFormatoSaida->SetItemIndex(7);
    Imprimir(form);
  });
  const QStringList argumentos = java.Argumentos();
  // Guards the index below, since a QStringList may not be read past its end. Six arguments come
  // before the pairs even when the filter is empty.
  ASSERT_GE(argumentos.size(), 6);
  EXPECT_EQ(argumentos[4], "IMPR");
}

TEST_F(GerImprTest, OtherLayoutsHandTheCallerTheFilterAndStartNoViewer) {
  Layout(1, "romaneio", "J");
  Layout(2, "matricial", "M", "S");
  JavaGravador java;
  // Covers the kinds of pair in one filter: B=0 and junk add nothing, the list becomes an "in",
  // and the quotes in P_X are doubled so they stay inside the literal. No P_USU condition is added
  // on this path.
  const int resultado = Executar("A=1&B=0&C=2,3&junk&P_X=x' or '1'='1", Imprimir);
  EXPECT_EQ(resultado, mrOk);
  EXPECT_EQ(fForm->Parametro, " and A = 1  and C in (2,3) and P_X = 'x'' or ''1''=''1' ");
  // The caller reads the chosen layout from the current row.
  EXPECT_EQ(fForm->FDQueryLay.FieldByName("gerimprarquivo")->AsString(), "matricial");
  EXPECT_FALSE(java.Lancado());
}

// A pair the filter cannot hold as asked stops the print: the caller gets no filter that would
// cover every row.
TEST_F(GerImprTest, AFilterPairWithANameThatIsNoColumnIsAnErrorAndPrintsNothing) {
  Layout(1, "matricial", "M", "S");
  CaixaDeErro caixa;
  bool abertoDepois = false;
  const int resultado = Executar("P_PED=55&p-x=5", [&](TFormGerImpr* form) {
    // Arranged before the click, because the click is what raises the error.
    AceitarCaixaDeErro(caixa);
    Imprimir(form);
    // Read before close, which would hide the form in either case; this is what shows that the
    // error itself left the dialog open.
    abertoDepois = form->isVisible();
    form->close();
  });
  EXPECT_TRUE(caixa.mostrada);
  EXPECT_TRUE(caixa.texto.contains("\"p-x=5\"")) << caixa.texto.toStdString();
  EXPECT_TRUE(abertoDepois);
  EXPECT_EQ(resultado, mrCancel);
  // The failed translation leaves the original text in place, not a condition built from the pairs
  // before the bad one.
  EXPECT_EQ(fForm->Parametro, "P_PED=55&p-x=5");
}

TEST_F(GerImprTest, EnterInTheGridPrintsTheRowTheUserMovedTo) {
  // Layout 1 is marked, so the dialog opens on it and Down moves to layout 2. The two differ in
  // type and file, so both the filter and the report path tell which row was printed.
  Layout(1, "matricial", "M", "S");
  Layout(2, "romaneio", "J");
  JavaGravador java;
  const int resultado = Executar("P_PED=55", [](TFormGerImpr* form) {
    QTest::keyClick(form->DBGrid1, Qt::Key_Down);
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
  });
  EXPECT_EQ(resultado, mrOk);
  EXPECT_EQ(fForm->Parametro, "P_PED=55&P_USU=0&");
  const QStringList argumentos = java.Argumentos();
  ASSERT_GE(argumentos.size(), 4);
  EXPECT_EQ(argumentos[3], Pasta() + "/relatorios/romaneio");
}

// Input already queued when the print closes the dialog (Enter pressed twice, a double click on
// "&Imprimir") prints once: the caller's filter is not translated a second time into nothing.
struct ImpressaoDupla {
  const char* descricao;
  const char* tipo;
  bool clique;  // "&Imprimir" clicked twice; else Enter twice in the grid
  // Text expected in Parametro after exactly one print of A=1.
  const char* parametro;
};

void PrintTo(const ImpressaoDupla& caso, std::ostream* os) {
  *os << caso.descricao;
}

class ImpressaoDuplaTest : public GerImprTest,
                           public ::testing::WithParamInterface<ImpressaoDupla> {};

TEST_P(ImpressaoDuplaTest, InputQueuedBehindThePrintPrintsOnce) {
  const ImpressaoDupla& caso = GetParam();
  Layout(1, "romaneio", caso.tipo, "S");
  JavaGravador java;
  const int resultado = Executar("A=1", [&](TFormGerImpr* form) {
    // The first click has already printed and closed the dialog when the second one is sent to the
    // same button.
    if (caso.clique) {
      Imprimir(form);
      Imprimir(form);
      return;
    }
    // The four key events are posted, not sent, so they are all waiting when the first Enter is
    // handled and the second arrives after the print. Sending them one by one would not leave
    // anything in the queue.
    for (int vez = 0; vez < 2; ++vez) {
      for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // The event has to come from new: postEvent takes ownership and the queue deletes it after
        // delivery.
        QCoreApplication::postEvent(
            form->DBGrid1,
            new QKeyEvent(tipo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
      }
    }
  });
  EXPECT_EQ(resultado, mrOk);
  EXPECT_EQ(fForm->Parametro, QString::fromUtf8(caso.parametro));
}

INSTANTIATE_TEST_SUITE_P(
    Fila, ImpressaoDuplaTest,
    ::testing::Values(ImpressaoDupla{"filter, Enter twice", "M", false, " and A = 1 "},
                      ImpressaoDupla{"filter, two clicks", "M", true, " and A = 1 "},
                      ImpressaoDupla{"viewer, Enter twice", "J", false, "A=1&P_USU=0&"},
                      ImpressaoDupla{"viewer, two clicks", "J", true, "A=1&P_USU=0&"}));

TEST_F(GerImprTest, ALayoutCodeBelowOneWarnsAndTheDialogStaysOpen) {
  // The row exists, is marked and is current, so the warning comes from its code of 0 and not from
  // an empty grid.
  Layout(0, "romaneio", "J", "S");
  JavaGravador java;
  QString titulo;
  QString mensagem;
  bool abertoDepois = false;
  const int resultado = Executar("P_PED=55", [&](TFormGerImpr* form) {
    AoAbrirModal([&](QWidget* modal) {
      auto* dialogo = qobject_cast<TFormMens*>(modal);
      ASSERT_NE(dialogo, nullptr);
      titulo = dialogo->windowTitle();
      mensagem = dialogo->Memo1->Text();
      QTest::mouseClick(dialogo->bbOk, Qt::LeftButton);
    });
    Imprimir(form);
    // Taken before the test closes the form itself, to show that the warning did not close it.
    abertoDepois = form->isVisible();
    form->close();
  });
  EXPECT_EQ(titulo, "Mensagem de Advertência");
  EXPECT_EQ(mensagem, "Selecione um layout de impressão");
  EXPECT_TRUE(abertoDepois);
  EXPECT_EQ(resultado, mrCancel);
  EXPECT_EQ(fForm->Parametro, "P_PED=55");
  EXPECT_FALSE(java.Lancado());
}

// The caller must not take a print that never started for a printed one.
TEST_F(GerImprTest, AViewerThatCannotStartIsAWarningAndTheDialogClosesWithoutPrinting) {
  Layout(1, "romaneio", "J", "S");
  JavaGravador java;
  java.SemJava();
  QString titulo;
  const int resultado = Executar("P_PED=55", [&](TFormGerImpr* form) {
    AoAbrirModal([&](QWidget* modal) {
      titulo = modal->windowTitle();
      QTest::mouseClick(qobject_cast<TFormMens*>(modal)->bbOk, Qt::LeftButton);
    });
    Imprimir(form);
  });
  EXPECT_EQ(titulo, "Mensagem de Advertência");
  // The callback does not close the form, so the dialog ended by itself after the warning, and
  // with the cancel result where a started viewer gives mrOk. The warning about the layout code,
  // by contrast, leaves it open.
  EXPECT_EQ(resultado, mrCancel);
  EXPECT_FALSE(fForm->isVisible());
  EXPECT_FALSE(java.Lancado());
}

// Without the Java viewer, "Docx (Word)" reaches ours, which writes the Word document.
TEST_F(GerImprTest, WordWithoutJavaWritesTheDocumentThroughOurViewer) {
  // The presence of the jar decides which viewer is started, so the test has no meaning with one
  // in this folder.
  ASSERT_FALSE(QFile::exists(Pasta() + "/jasperviewer.jar"));
  Layout(1, "zl_trevalis_novo", "J", "S");
  // Constructed before HOME is read on the next line, so that the documents folder is looked for
  // in the temporary home.
  const CasaTemporaria casa;
  const QString pasta = qEnvironmentVariable("HOME") + "/Documents/Trevalis";
  // The viewer, started with this process's environment, runs without a screen.
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  qunsetenv("QT_QPA_PLATFORM");
  const int resultado = Executar("P_DTDE=2024-03-31&P_PRO=1", [](TFormGerImpr* form) {
    // Item 6 is "Docx (Word)".
    form->RGFormatoSaida->SetItemIndex(6);
    Imprimir(form);
  });
  // Put back only after the dialog has returned: by then the viewer has been started with its own
  // copy of the environment.
  qputenv("QT_QPA_PLATFORM", plataforma);
  EXPECT_EQ(resultado, mrOk);

  // The package's last record is written last.
  ASSERT_FALSE(
      ArquivoEscrito(pasta, "zl_trevalis_novo-*.docx", QByteArray("PK\x05\x06", 4)).isEmpty());
  // Part of the file name is not known beforehand, so the folder is listed. Exactly one document
  // may be there, which also shows that the print ran once.
  const QStringList documentos = QDir(pasta).entryList({"*.docx"}, QDir::Files);
  ASSERT_EQ(documentos.size(), 1);
  const QStringList linhas =
      LerDocx(pasta + u'/' + documentos[0]).filter(QRegularExpression("^linha "));
  // Product 1's line, then the overall total, which is its quantity.
  ASSERT_EQ(linhas.size(), 2) << linhas.join(u'\n').toStdString();
  EXPECT_TRUE(linhas[0].startsWith("linha >1|"));
  EXPECT_TRUE(linhas[1].startsWith("linha Total geral|>"));
  // Compares the text after the last bar of each line, the quantity column. The filter admits a
  // single product, so its quantity and the total must agree whatever the data holds.
  EXPECT_EQ(linhas[0].section(u'|', -1), linhas[1].section(u'|', -1));
}

TEST(EventosJasper, WithoutAConnectionTheNameIsEmpty) {
  // The connection name comes from DM, so a value left there by another test would change the
  // third argument.
  ASSERT_EQ(DM, nullptr);
  JavaGravador java;
  EXPECT_TRUE(abrirJasper("rel", {}, "PDF", "N"));
  // The missing name is passed as an empty argument and not dropped; otherwise the report, format
  // and N would each move one place forward. With no pairs the list ends at N.
  EXPECT_EQ(java.Argumentos(), (QStringList{"-jar", Pasta() + "/jasperviewer.jar", "",
                                            Pasta() + "/relatorios/rel", "PDF", "N"}));
}
}  // namespace
