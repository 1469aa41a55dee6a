// The nine lookups of the stock position window against the demo database.
#include "app/UnPrincipal.h"
#include "common/Eventos.h"
#include "common/UnDM.h"
#include "common/UnMens.h"
#include "lookup/EventosLooKup.h"
#include "lookup/EventosString.h"
#include "lookup/UnL.h"
#include "lookup/UnLAvanc.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "tests/support/Banco.h"
#include "tests/support/ContadorConsultas.h"
#include "tests/support/Decompostas.h"
#include "tests/support/JavaGravador.h"
#include "tests/support/Modal.h"
#include "tests/support/PgBouncer.h"
#include "tests/support/QtGTest.h"
#include "tests/support/SqlSemAcentos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

namespace {
// The window on a session of the demo's read-only login, as the parent application opens it.
class LookupsTest : public ::testing::Test {
 protected:
  // The order matters: the window's constructor reads the command line and opens the session on
  // DM, so both must be set before it is built. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    ReiniciarEstadoLookup();
    DM = fDM.get();
    SetCommandLine(QStringList{"trevalis"} + Argumentos());
    fForm = std::make_unique<TFormControleInventario>();
    ASSERT_TRUE(DM->FDConnection1.Connected());
  }
  // The command line after the program's name.
  virtual QStringList Argumentos() const { return banco::ArgumentosValidos(); }
  // The window goes first, then the events it left pending are processed while DM still points to
  // a live data module, and only then is the pointer cleared.
  void TearDown() override {
    fForm.reset();
    ProcessarEventos();
    DM = nullptr;
    SetCommandLine({});
  }
  // Key presses and focus changes depend on an active window. A failed ASSERT leaves only this
  // helper; the test itself goes on.
  void Mostrar() {
    fForm->show();
    QApplication::setActiveWindow(fForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fForm.get()));
  }
  // Types into a code field as a user would: the field is entered first.
  void Digitar(TEdit* edit, const QString& texto) {
    fForm->FocusControl(edit);
    QTest::keyClicks(edit, texto);
  }
  // Tab in the window, active again after any message it showed.
  void Tab() {
    // A message box or search window may have taken the activation, and without it there may be no
    // focus widget to receive the key. The key goes to whatever has the focus, so the caller must
    // have entered the right field.
    QApplication::setActiveWindow(fForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fForm.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // Counting starts when the object is made, so a test takes it right before the step it measures;
  // what ran earlier on the session is not included.
  ContadorConsultas Contador() { return ContadorConsultas(DM->FDConnection1.Handle()); }
  // The rows of a search-list SQL for a pattern, code and description joined by "=".
  QStringList Linhas(const QString& sql, const QString& padrao) {
    TFDQuery query(&DM->FDConnection1);
    query.SetSQL(sql);
    // The SQL must have a parameter :0, which takes the LIKE pattern; "%" lists every row that has
    // a description.
    query.Params()[0].Value = padrao;
    query.Open();
    QStringList linhas;
    for (query.First(); !query.Eof(); query.Next()) {
      linhas << query.Fields(0)->AsString() + "=" + query.Fields(1)->AsString();
    }
    return linhas;
  }

  // Declared before the window, so that C++ destroys it after the window even when TearDown did
  // not reset it.
  std::unique_ptr<TDM> fDM = std::make_unique<TDM>();
  std::unique_ptr<TFormControleInventario> fForm;
};

TEST_F(LookupsTest, EveryCodeFieldIsBoundAndAnswersBothEvents) {
  for (TEdit* codigo :
       {fForm->EditEmp, fForm->EditForn, fForm->EditDep, fForm->EditSecp, fForm->EditMarca,
        fForm->EditFam, fForm->EditCat, fForm->EditSCat, fForm->EditPro}) {
    SCOPED_TRACE(codigo->objectName().toStdString());
    // The four handlers are tested for being assigned, not called: a field missing one of them
    // would still look normal on screen.
    EXPECT_TRUE(codigo->OnEnter && codigo->OnChange && codigo->OnExit && codigo->OnKeyPress);
    // Code 1 exists in every table of the demo; its description is the first row's.
    const Variant des = EncontraValor(fForm->ELookUP(codigo, kSQLDescricao), Variant(int32_t(1)));
    EXPECT_FALSE(FormataValorEmString(des).isEmpty());
    const QStringList linhas = Linhas(fForm->ELookUP(codigo, kSQLListaBusca), "%");
    EXPECT_FALSE(linhas.isEmpty());
  }
  for (TBitBtn* botao : {fForm->bbEmp, fForm->bbForn, fForm->bbDep, fForm->bbSecp, fForm->bbMarca,
                         fForm->bbFam, fForm->bbCat, fForm->bbSCat, fForm->bbPro}) {
    EXPECT_TRUE(botao->OnClick) << botao->objectName().toStdString();
  }
}

TEST_F(LookupsTest, TheSqlTextsKeepTheirBlanks) {
  EXPECT_EQ(fForm->ELookUP(fForm->EditEmp, kSQLDescricao),
            "select pardes as Descrição from emp join par on parcod = empparcod where parcod =:0 ");
  // Listed as read: the folded description first, then the description itself.
  EXPECT_EQ(
      fForm->ELookUP(fForm->EditFam, kSQLListaBusca),
      QString::fromUtf8(
          "select famcod as CodFam,famdes as Descrição from fam      join pro on famcod "
          "= profamcod where cast(famdes as varchar(40)) like :0 group by famcod, famdes order "
          "by " DOBRADA("famdes") ", famdes"));
}

TEST_F(LookupsTest, OtherObjectsAndEventsGetNoSql) {
  EXPECT_EQ(fForm->ELookUP(fForm->EditEmpDes, kSQLDescricao), "");
  EXPECT_EQ(fForm->ELookUP(fForm->bbEmp, kSQLListaBusca), "");
  EXPECT_EQ(fForm->ELookUP(nullptr, kSQLDescricao), "");
  // Two kinds of field are tried, one whose SQL depends on a parent code and one without a parent.
  // 255 is the largest event number a uint8_t can hold.
  for (uint8_t evento : {0, 3, 255}) {
    EXPECT_EQ(fForm->ELookUP(fForm->EditSecp, evento), "") << int(evento);
    EXPECT_EQ(fForm->ELookUP(fForm->EditEmp, evento), "") << int(evento);
  }
}

// A text in the parent field and the rows it must let through. In the condition %1 stands for the
// parent column, so "%1 = 7" becomes "secpdeppcod = 7" for sections and "catsecpcod = 7" for
// categories.
struct Pai {
  const char* descricao;
  const char* texto;     // the parent code field's text
  const char* condicao;  // the rows expected, as a condition on the parent column; "false": none
};
void PrintTo(const Pai& p, std::ostream* os) {
  *os << p.descricao;
}

class PaiTest : public LookupsTest, public ::testing::WithParamInterface<Pai> {};

TEST_P(PaiTest, TheParentCodeRestrictsSectionsCategoriesAndSubcategories) {
  const Pai& caso = GetParam();
  // The three parent and child pairs. The table name also gives the code column further down:
  // "secp" makes secpcod.
  const struct {
    TEdit* pai;
    TEdit* codigo;
    const char* tabela;
    const char* colunaPai;
  } dependentes[] = {{fForm->EditDep, fForm->EditSecp, "secp", "secpdeppcod"},
                     {fForm->EditSecp, fForm->EditCat, "cat", "catsecpcod"},
                     {fForm->EditCat, fForm->EditSCat, "scat", "scatcatcod"}};
  for (const auto& d : dependentes) {
    SCOPED_TRACE(d.tabela);
    d.pai->SetText(QString::fromUtf8(caso.texto));
    const QString tabela = QString::fromLatin1(d.tabela);
    const QString condicao =
        QString::fromUtf8(caso.condicao).replace("%1", QString::fromLatin1(d.colunaPai));
    // The expected number comes straight from the table over the administrator's session, so it
    // does not depend on the SQL under test.
    const QString esperadas = banco::ConsultarComoAdmin(
        QStringLiteral("select count(*) from %1 where %2").arg(tabela, condicao));
    const QString lista = fForm->ELookUP(d.codigo, kSQLListaBusca);
    EXPECT_EQ(QString::number(Linhas(lista, "%").size()), esperadas);
    const QString descricao = fForm->ELookUP(d.codigo, kSQLDescricao);
    // Only digits ever reach the SQL text.
    if (SomenteNumeros(d.pai->Text()) != d.pai->Text()) {
      // Checked only when the text holds something besides digits, since plain digits may rightly
      // appear in the SQL. For "+7" the SQL may contain 7 but not "+7".
      EXPECT_FALSE(lista.contains(d.pai->Text()));
      EXPECT_FALSE(descricao.contains(d.pai->Text()));
    }
    // The first code of the list resolves under the same condition.
    const QString primeiro = banco::ConsultarComoAdmin(
        QStringLiteral("select min(%1cod) from %1 where %2").arg(tabela, condicao));
    // min over no rows is null and arrives as an empty string, so where the condition lets nothing
    // through there is no code to resolve.
    if (!primeiro.isEmpty()) {
      EXPECT_FALSE(
          FormataValorEmString(EncontraValor(descricao, Variant(primeiro.toInt()))).isEmpty());
    }
  }
}

// The expected conditions are equalities: "1" must give the children of code 1 and not those of 10
// to 12. The tests are named by index because the descriptions hold blanks and punctuation that a
// test name cannot carry.
INSTANTIATE_TEST_SUITE_P(
    Condicoes, PaiTest,
    ::testing::Values(Pai{"empty: every row", "", "true"},
                      Pai{"digits: that code, not 50", "5", "cast(%1 as text) = '5'"},
                      Pai{"digits: that code, not 10 to 12", "1", "cast(%1 as text) = '1'"},
                      Pai{"leading zero: code 7", "07", "%1 = 7"},
                      Pai{"leading zeros: code 7", "007", "%1 = 7"},
                      Pai{"zeros: code 0", "00", "%1 = 0"},
                      Pai{"a plus sign: code 7, as the field resolves it", "+7", "%1 = 7"},
                      Pai{"beyond any code", "99999999999999999999", "false"},
                      Pai{"a blank", "5 ", "false"}, Pai{"SQL pasted in", "5' or '1'='1", "false"},
                      Pai{"other digits than 0 to 9", "٥", "false"}),
    [](const auto& info) { return "Caso" + std::to_string(info.index); });

TEST_F(LookupsTest, ASupplierCodeAndTabFillItsDescriptionWithoutAWindow) {
  Mostrar();
  const QString esperada = banco::ConsultarComoAdmin(
      "select pardes from par join forn on forparcod = parcod where parcod = 12");
  // Guards the comparison below: with an empty expected text, a description that was never filled
  // would pass.
  ASSERT_FALSE(esperada.isEmpty());
  Digitar(fForm->EditForn, "12");
  auto contador = Contador();
  Tab();
  EXPECT_EQ(fForm->EditFornDes->Text(), esperada);
  // One statement is the whole cost of resolving a code; a second one would mean that the exit
  // resolves twice or also runs the search list.
  EXPECT_EQ(contador.Total(), 1);
  // The focus has moved on to the next code field, as it does when the code was found.
  EXPECT_EQ(fForm->ActiveControl(), fForm->EditDep);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The same through a connection pooler (Debian's pgbouncer) in each of its pooling modes, with its
// default settings: the program starts with no error box and resolves a code.
class LookupsNoPoolerTest : public LookupsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The skip returns before the base SetUp, and TearDown then runs with no window, which it
  // tolerates. The pooler must be up before the base SetUp, because that calls Argumentos, which
  // asks it for its port.
  void SetUp() override {
    if (banco::PgBouncer::Programa().isEmpty()) {
      GTEST_SKIP() << "pgbouncer is not installed (Debian's package pgbouncer)";
    }
    fPooler.emplace(QString::fromLatin1(GetParam()));
    LookupsTest::SetUp();
  }
  // Only the server and the port are replaced; login, database, company and employee stay the
  // valid ones, so a difference in the result comes from the pooler.
  QStringList Argumentos() const override {
    QStringList argumentos = banco::ArgumentosValidos();
    argumentos[0] = QStringLiteral("127.0.0.1");
    argumentos[1] = fPooler->Porta();
    return argumentos;
  }
  // Optional because it can be built only in SetUp, once the program is known to be installed and
  // the mode is known.
  std::optional<banco::PgBouncer> fPooler;
};

TEST_P(LookupsNoPoolerTest, StartsWithoutAnErrorBoxAndResolvesASuppliersCode) {
  // The start-up already ran in SetUp, so an error box still open would show here.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  Mostrar();
  const QString esperada = banco::ConsultarComoAdmin(
      "select pardes from par join forn on forparcod = parcod where parcod = 12");
  Digitar(fForm->EditForn, "12");
  Tab();
  EXPECT_EQ(fForm->EditFornDes->Text(), esperada);
  EXPECT_EQ(fForm->ActiveControl(), fForm->EditDep);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modos, LookupsNoPoolerTest, ::testing::Values("transaction", "session"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(LookupsTest, LeavingAnUnchangedFieldWithItsDescriptionRunsNoQuery) {
  Mostrar();
  Digitar(fForm->EditDep, "5");
  Tab();
  const QString departamento = fForm->EditDepDes->Text();
  ASSERT_FALSE(departamento.isEmpty());
  fForm->FocusControl(fForm->EditDep);
  // Taken with the field already entered, so the count covers leaving it unchanged, coming back,
  // and the two key presses that follow.
  auto contador = Contador();
  Tab();
  fForm->FocusControl(fForm->EditDep);
  // A digit typed and erased is a change: the description goes, and leaving resolves again.
  QTest::keyClicks(fForm->EditDep, "0");
  QTest::keyClick(fForm->EditDep, Qt::Key_Backspace);
  // Still none: neither the unchanged exit nor the typing asks the server. Only the exit after the
  // change does.
  EXPECT_EQ(contador.Total(), 0);
  Tab();
  EXPECT_EQ(contador.Total(), 1) << "the description was emptied by the change";
  EXPECT_EQ(fForm->EditDepDes->Text(), departamento);
}

TEST_F(LookupsTest, ACommaInACodeGivesTheConversionErrorAndClearsTheField) {
  Mostrar();
  // The comma gets past the key filter, unlike the letter in TypingALetterChangesNothing, so the
  // text reaches the integer conversion when the field is left.
  Digitar(fForm->EditForn, "1,2");
  CaixaDeErro caixa;
  AceitarCaixaDeErro(caixa);
  Tab();
  EXPECT_TRUE(caixa.mostrada);
  EXPECT_EQ(caixa.texto, "'1,2' não é um valor inteiro válido.");
  EXPECT_EQ(fForm->EditForn->Text(), "");
  EXPECT_EQ(fForm->EditFornDes->Text(), "");
  // The window works on.
  Digitar(fForm->EditForn, "12");
  Tab();
  EXPECT_FALSE(fForm->EditFornDes->Text().isEmpty());
}

// Typed, not yet left, and printed at once: the viewer must not get a report of every supplier.
TEST_F(LookupsTest, ASupplierCodeBeyond32BitsStopsAltIBeforeTheFieldIsLeft) {
  // Must exist before the key press: it records the arguments a started Java viewer would get, and
  // the test needs that list to stay empty.
  JavaGravador java;
  Mostrar();
  // Eleven digits, well above 2147483647, the largest value of a 32-bit signed integer.
  Digitar(fForm->EditForn, "99999999999");
  CaixaDeErro caixa;
  AceitarCaixaDeErro(caixa);
  QTest::keyClick(fForm.get(), Qt::Key_I, Qt::AltModifier);
  // The box may open after the key press has returned, so the test keeps the event loop running
  // for up to five seconds.
  QDeadlineTimer prazo(5000);
  while (!caixa.mostrada && !prazo.hasExpired()) QTest::qWait(20);
  ASSERT_TRUE(caixa.mostrada);
  EXPECT_TRUE(caixa.texto.contains("Fornecedor")) << caixa.texto.toStdString();
  EXPECT_TRUE(caixa.texto.contains("99999999999")) << caixa.texto.toStdString();
  EXPECT_TRUE(java.Argumentos().isEmpty());
  // The text stays for the user to correct, whereas the comma above clears the field.
  EXPECT_EQ(fForm->EditForn->Text(), "99999999999");
}

// Leaving the field, the same number is a code that is not found: the search opens over the whole
// list.
TEST_F(LookupsTest, ASupplierCodeBeyond32BitsIsNotFoundOnLeaving) {
  Mostrar();
  Digitar(fForm->EditForn, "99999999999");
  // -1 marks a window that never opened, so the check after Tab also fails when the handler did
  // not run.
  int linhas = -1;
  // Registered before Tab because the search window runs its own modal loop inside that key press.
  // The handler must close the window, here with Esc, or Tab would not return.
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = qobject_cast<TFormL*>(modal);
    ASSERT_NE(busca, nullptr) << "expected the search window";
    linhas = busca->QueryLoc.RecordCount();
    QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
  });
  Tab();
  EXPECT_GT(linhas, 0);
  EXPECT_EQ(fForm->EditForn->Text(), "99999999999");
  EXPECT_EQ(fForm->EditFornDes->Text(), "");
}

TEST_F(LookupsTest, TypingALetterChangesNothing) {
  Mostrar();
  Digitar(fForm->EditMarca, "1a2");
  EXPECT_EQ(fForm->EditMarca->Text(), "12");
}
// The search window that a lookup opened.
TFormL* Busca(QWidget* modal) {
  // For another kind of window the failure is recorded and null is returned; the check cannot end
  // the calling test from here.
  auto* busca = qobject_cast<TFormL*>(modal);
  EXPECT_NE(busca, nullptr) << "expected the search window";
  return busca;
}

// The click goes to the header's viewport, which receives its mouse events, 5 pixels inside the
// column's left edge and at half height. sectionViewportPosition takes horizontal scrolling into
// account.
void ClicarTitulo(TFormL* busca, int coluna) {
  QHeaderView* titulos = busca->DBGridB->horizontalHeader();
  QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                    QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
}

// Answers with OK, and records, every default error box shown while it lives.
class CaixasDeErro {
 public:
  // Looks every 10 ms for a message box on top and closes it with OK. Search windows are no
  // QMessageBox and are left alone. Unlike AceitarCaixaDeErro in the tests above, one object
  // serves for a whole series of boxes.
  CaixasDeErro() {
    QObject::connect(&fTimer, &QTimer::timeout, [this] {
      if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        textos << caixa->text();
        caixa->button(QMessageBox::Ok)->click();
      }
    });
    fTimer.start(10);
  }
  QStringList textos;

 private:
  // A member, so the timer and its connection to this object end together with the object.
  QTimer fTimer;
};

// Walks the nine search windows and, in each, clicks every title, types a letter and erases it.
// Both a title click and a key reopen the query with new SQL, so a column that cannot be sorted or
// searched closes the query or raises an error box.
TEST_F(LookupsTest, EverySearchListSearchesAndSortsOnEveryColumnItShows) {
  Mostrar();
  CaixasDeErro erros;
  for (TBitBtn* botao : {fForm->bbEmp, fForm->bbForn, fForm->bbDep, fForm->bbSecp, fForm->bbMarca,
                         fForm->bbFam, fForm->bbCat, fForm->bbSCat, fForm->bbPro}) {
    SCOPED_TRACE(botao->objectName().toStdString());
    // Stays 0 when no window opens, which the minimum of two columns below then reports.
    int colunas = 0;
    AoAbrirModal([&](QWidget* modal) {
      TFormL* busca = Busca(modal);
      colunas = busca->DBGridB->ColumnCount();
      for (int coluna = 0; coluna < colunas; ++coluna) {
        ClicarTitulo(busca, coluna);
        EXPECT_TRUE(busca->QueryLoc.Active()) << "title " << coluna;
        EXPECT_EQ(busca->DBGridB->SelectedIndex(), coluna);
        // A letter is typed in the code columns too, where it may match nothing: the query has to
        // stay open, not return rows.
        QTest::keyClick(busca->DBGridB, 's');
        EXPECT_TRUE(busca->QueryLoc.Active()) << "typing in " << coluna;
        QTest::keyClick(busca->DBGridB, Qt::Key_Backspace);
      }
      QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
    });
    // Does not return until the handler above has closed the window with Esc.
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_GE(colunas, 2);
  }
  EXPECT_TRUE(erros.textos.isEmpty()) << erros.textos.join(u'\n').toStdString();
}

// Types the text into the widget, a key press for each character; an accented letter comes as the
// text of a key of its own, as a keyboard with dead keys delivers it.
void Teclar(QWidget* widget, const QString& texto) {
  // Each character is sent as the text of an unknown key, which works for letters that have no key
  // code of their own. Only the press is sent, since that is the event that carries the text.
  for (QChar c : texto) {
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &tecla);
  }
}

// The codes (column 0 after any check column) and descriptions a search window lists.
struct Listadas {
  QStringList codigos;
  QStringList descricoes;
};
// The parameter is the column of the code: 0 in the single-choice window, 1 where a check column
// comes first. The description is taken from the column after it. The query is left at its end.
Listadas LerListadas(TFDQuery& query, int primeira) {
  Listadas listadas;
  for (query.First(); !query.Eof(); query.Next()) {
    listadas.codigos << query.Fields(primeira)->AsString();
    listadas.descricoes << query.Fields(primeira + 1)->AsString();
  }
  // Sorted as text, like the expected codes. The descriptions keep the query's order, so the two
  // lists no longer match by index afterwards.
  listadas.codigos.sort();
  return listadas;
}

// A clerk's typing, with or without accents, in either case, and the rows it must find: those
// whose description matches a regular expression that spells out every form of each letter
// (plain, accented, and as the letter and its combining mark; in the case the demo writes them:
// the server's regular expressions fold no accented letter's case under the C locale).
struct Digitada {
  const char* teclas;
  // Pointers to members, because the cases are made before any window exists; a test applies them
  // to its own window with ->*.
  TEdit* TFormControleInventario::*codigo;
  TBitBtn* TFormControleInventario::*botao;
  const char* esperadas;  // the SQL of the codes expected
  QStringList grafias;    // each spelling must be among the rows listed
};
void PrintTo(const Digitada& d, std::ostream* os) {
  *os << d.teclas;
}

class BuscaSemAcentosTest : public LookupsTest, public ::testing::WithParamInterface<Digitada> {
 protected:
  // Beside the demo's spellings, the same names with their accents as combining marks.
  static void SetUpTestSuite() { banco::ExecutarComoAdmin(decompostas::kInserir); }
  static void TearDownTestSuite() { banco::ExecutarComoAdmin(decompostas::kApagar); }

  // The SQL is wrapped as t(c), so its one column can be aggregated whatever its name. When no row
  // matches, the text is empty, and skipping empty parts gives an empty list and not a list with
  // one empty code.
  QStringList Esperadas() {
    QStringList codigos =
        banco::ConsultarComoAdmin(
            QStringLiteral("select string_agg(cast(c as text), ',') from (%1) as t(c)")
                .arg(QString::fromUtf8(GetParam().esperadas)))
            .split(u',', Qt::SkipEmptyParts);
    codigos.sort();
    return codigos;
  }
  void ConferirListadas(const Listadas& listadas, const QString& status) {
    const Digitada& d = GetParam();
    const QStringList esperadas = Esperadas();
    // At least two rows are needed for the list to hold more than one spelling; a demo database
    // without them would make the case meaningless.
    EXPECT_GE(esperadas.size(), 2);
    EXPECT_LT(esperadas.size(), 50) << "the window lists 50 rows at most";
    EXPECT_EQ(listadas.codigos, esperadas);
    for (const QString& grafia : d.grafias) {
      // The descriptions are joined with "|" so that a spelling cannot match across the end of one
      // and the start of the next.
      EXPECT_TRUE(listadas.descricoes.join(u'|').contains(grafia, Qt::CaseInsensitive))
          << grafia.toStdString() << " in " << listadas.descricoes.join(u'|').toStdString();
    }
    // The search text shows what was typed, letters in capitals, accents kept.
    EXPECT_EQ(status, QString::fromUtf8(d.teclas).toUpper());
  }
};

TEST_P(BuscaSemAcentosTest, TheSingleChoiceWindowFindsEverySpelling) {
  Mostrar();
  Listadas listadas;
  QString status;
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = Busca(modal);
    QTest::keyClick(busca->DBGridB, Qt::Key_Tab);  // onto the description column
    Teclar(busca->DBGridB, QString::fromUtf8(GetParam().teclas));
    // Read while the window is open, like the rows below: Esc closes it, and the checks run only
    // after the click has returned.
    status = busca->StatusBar1->Panel(1)->Text();
    listadas = LerListadas(busca->QueryLoc, 0);
    QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
  });
  QTest::mouseClick(fForm.get()->*GetParam().botao, Qt::LeftButton);
  ConferirListadas(listadas, status);
}

TEST_P(BuscaSemAcentosTest, TheMultiSelectWindowFindsEverySpelling) {
  Mostrar();
  TEdit* codigo = fForm.get()->*GetParam().codigo;
  Listadas listadas;
  QString status;
  AoAbrirModal([&](QWidget* modal) {
    auto* busca = qobject_cast<TFormLAvanc*>(modal);
    ASSERT_NE(busca, nullptr);
    // From the check column past the code onto the description.
    QTest::keyClick(busca->DBGridB, Qt::Key_Tab);
    QTest::keyClick(busca->DBGridB, Qt::Key_Tab);
    Teclar(busca->DBGridB, QString::fromUtf8(GetParam().teclas));
    status = busca->StatusBar1->Panel(1)->Text();
    listadas = LerListadas(busca->QueryLoc, 1);
    QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
  });
  // The multi-select search is opened by calling its function with the field's own list SQL, so
  // both windows are tested on the same rows. The checks read only the list and the status text,
  // so the same description field serves for every case.
  OnClickDoBotaoLookAvancado(nullptr, {codigo}, {fForm->EditProDes},
                             fForm->ELookUP(codigo, kSQLListaBusca), false, true, true);
  ConferirListadas(listadas, status);
}

constexpr const char* kFeijao =
    "select procod from pro where prodes ~ 'FEIJ(A|Ã|A\u0303)O CARIOCA TIPO 1 KICALDO'";
constexpr const char* kAcucar =
    "select procod from pro where prodes ~ 'A(C|Ç|C\u0327)(U|Ú|U\u0301)CAR CRISTAL'";
constexpr const char* kUniao =
    "select marcascod from marcas where marcasdes ~ '^Uni(a|ã|a\u0303)o$'";
constexpr const char* kFornecedores =
    "select parcod from par join forn on forparcod = parcod where pardes ~ 'P(a|ã|a\u0303)o de "
    "A(c|ç|c\u0327)(u|ú|u\u0301)car'";
constexpr const char* kPaes = "select secpcod from secp where secpdes ~ '^P(a|ã|a\u0303)es$'";

INSTANTIATE_TEST_SUITE_P(
    Casos, BuscaSemAcentosTest,
    ::testing::Values(Digitada{"feijao carioca tipo 1 kicaldo",
                               &TFormControleInventario::EditPro,
                               &TFormControleInventario::bbPro,
                               kFeijao,
                               {"FEIJÃO", "FEIJAO", "FEIJA\u0303O"}},
                      Digitada{"feijão carioca tipo 1 kicaldo",
                               &TFormControleInventario::EditPro,
                               &TFormControleInventario::bbPro,
                               kFeijao,
                               {"FEIJÃO", "FEIJAO", "FEIJA\u0303O"}},
                      Digitada{"FEIJAO CARIOCA TIPO 1 KICALDO",
                               &TFormControleInventario::EditPro,
                               &TFormControleInventario::bbPro,
                               kFeijao,
                               {"FEIJÃO", "FEIJAO", "FEIJA\u0303O"}},
                      Digitada{"FEIJÃO CARIOCA TIPO 1 KICALDO",
                               &TFormControleInventario::EditPro,
                               &TFormControleInventario::bbPro,
                               kFeijao,
                               {"FEIJÃO", "FEIJAO", "FEIJA\u0303O"}},
                      Digitada{"acucar cristal",
                               &TFormControleInventario::EditPro,
                               &TFormControleInventario::bbPro,
                               kAcucar,
                               {"AÇÚCAR", "ACUCAR", "AC\u0327U\u0301CAR"}},
                      Digitada{"aÇúcar cristal",
                               &TFormControleInventario::EditPro,
                               &TFormControleInventario::bbPro,
                               kAcucar,
                               {"AÇÚCAR", "ACUCAR", "AC\u0327U\u0301CAR"}},
                      Digitada{"pão de açúcar",
                               &TFormControleInventario::EditForn,
                               &TFormControleInventario::bbForn,
                               kFornecedores,
                               {"Pão de Açúcar", "Pa\u0303o de Ac\u0327u\u0301car"}},
                      Digitada{"pao de acucar",
                               &TFormControleInventario::EditForn,
                               &TFormControleInventario::bbForn,
                               kFornecedores,
                               {"Pão de Açúcar", "Pa\u0303o de Ac\u0327u\u0301car"}},
                      Digitada{"uniao",
                               &TFormControleInventario::EditMarca,
                               &TFormControleInventario::bbMarca,
                               kUniao,
                               {"União", "Uniao", "Unia\u0303o"}},
                      Digitada{"união",
                               &TFormControleInventario::EditMarca,
                               &TFormControleInventario::bbMarca,
                               kUniao,
                               {"União", "Uniao", "Unia\u0303o"}},
                      Digitada{"paes",
                               &TFormControleInventario::EditSecp,
                               &TFormControleInventario::bbSecp,
                               kPaes,
                               {"Pães", "Pa\u0303es"}},
                      Digitada{"PÃES",
                               &TFormControleInventario::EditSecp,
                               &TFormControleInventario::bbSecp,
                               kPaes,
                               {"Pães", "Pa\u0303es"}}),
    [](const auto& info) { return "Caso" + std::to_string(info.index); });

// The demo's indexes serve every search list as the window writes it once typed in the
// description column: their expressions are the searched one to the byte, or the server could not
// use them and would read every row. With every other way made dear: the trigram index for the
// condition, and where the demo has one, the reading-order index for the list's order (no sort).
struct IndicesDaLista {
  TEdit* TFormControleInventario::*codigo;
  const char* trigramas;
  const char* ordem;  // none: the list sorts its few rows
};

TEST_F(LookupsTest, EverySearchListIsServedByTheDemosIndexes) {
  const IndicesDaLista listas[] = {
      {&TFormControleInventario::EditEmp, "par_pardes_trgm", "par_pardes_busca"},
      {&TFormControleInventario::EditForn, "par_pardes_trgm", "par_pardes_busca"},
      {&TFormControleInventario::EditDep, "depp_deppdes_trgm", "depp_deppdes"},
      {&TFormControleInventario::EditSecp, "secp_secpdes_trgm", nullptr},
      {&TFormControleInventario::EditCat, "cat_catdes_trgm", nullptr},
      {&TFormControleInventario::EditSCat, "scat_scatdes_trgm", nullptr},
      {&TFormControleInventario::EditMarca, "marcas_des_trgm", "marcas_marcasdes"},
      {&TFormControleInventario::EditFam, "fam_famdes_trgm", nullptr},
      {&TFormControleInventario::EditPro, "pro_prodes_trgm", "pro_prodes_busca"}};
  for (const IndicesDaLista& lista : listas) {
    TEdit* codigo = fForm.get()->*lista.codigo;
    SCOPED_TRACE(codigo->objectName().toStdString());
    const QString sql = ReescreverSQLBusca(fForm->ELookUP(codigo, kSQLListaBusca) + " limit 50",
                                           QStringLiteral("descrição"), kReescritaTeclado, false,
                                           TOrdemDaColuna::Leitura);
    const auto plano = [&](const char* ajustes, const char* padrao) {
      return banco::ConsultarComoAdmin(
          QStringLiteral("%1; explain (format json) %2")
              .arg(QString::fromLatin1(ajustes), QString(sql).replace(":0", padrao)));
    };
    const QString condicao = plano(
        "set enable_seqscan = off; set enable_indexscan = off; set enable_indexonlyscan = off",
        "'%FEIJAO%'");
    EXPECT_TRUE(condicao.contains(QStringLiteral("\"Index Name\": \"%1\"").arg(lista.trigramas)))
        << condicao.toStdString();
    if (!lista.ordem) continue;
    const QString ordem = plano(
        "set enable_seqscan = off; set enable_bitmapscan = off; set enable_sort = off", "'%A%'");
    EXPECT_TRUE(ordem.contains(QStringLiteral("\"Index Name\": \"%1\"").arg(lista.ordem)))
        << ordem.toStdString();
    EXPECT_FALSE(ordem.contains(QStringLiteral("\"Node Type\": \"Sort\""))) << ordem.toStdString();
  }
}

// What the product search must list for a typed text, worked out apart from the program and the
// server (tests/support/ordem_de_leitura.py) from every product's description: the first 50 that
// hold it, as a Brazilian reads them.
QStringList ProdutosComoSeLe(const QString& digitado) {
  QProcess oraculo;
  oraculo.start("/usr/bin/python3",
                {QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ordem_de_leitura.py"), digitado,
                 QStringLiteral("50")});
  oraculo.write(banco::ConsultarComoAdmin("select string_agg(prodes, E'\\n') from pro").toUtf8());
  oraculo.closeWriteChannel();
  EXPECT_TRUE(oraculo.waitForFinished(30000));
  EXPECT_EQ(oraculo.exitCode(), 0) << oraculo.readAllStandardError().toStdString();
  return QString::fromUtf8(oraculo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class ListaComoSeLeTest : public LookupsTest, public ::testing::WithParamInterface<const char*> {};

// On the demo's database (collation C.UTF-8, where the bytes put ACÉM after ACUCAR and every
// AÇÚCAR after AZEITE), sorted by its description and searched, the product list shows ACÉM,
// ACHOCOLATADO, AÇÚCAR and ACUCAR in one order, every spelling of a word together.
TEST_P(ListaComoSeLeTest, TheProductSearchListsAsABrazilianReads) {
  Mostrar();
  QStringList listadas;
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = Busca(modal);
    ClicarTitulo(busca, 1);
    Teclar(busca->DBGridB, QString::fromUtf8(GetParam()));
    for (busca->QueryLoc.First(); !busca->QueryLoc.Eof(); busca->QueryLoc.Next()) {
      listadas << busca->QueryLoc.Fields(1)->AsString();
    }
    QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
  });
  QTest::mouseClick(fForm->bbPro, Qt::LeftButton);
  const QStringList esperadas = ProdutosComoSeLe(QString::fromUtf8(GetParam()));
  EXPECT_GE(esperadas.size(), 10);
  EXPECT_EQ(listadas, esperadas);
}

INSTANTIATE_TEST_SUITE_P(Casos, ListaComoSeLeTest,
                         ::testing::Values("ac", "acucar", "achocolatado em po", "a"));

// Tab walks the supplier search's seven columns one at a time, across the end of a row onto the
// next record and back: the grid's current cell, the searched column and the record agree.
TEST_F(LookupsTest, TabAndShiftTabInTheSearchGridMoveOneColumnAcrossTheWrap) {
  Mostrar();
  // Records count from 1 and columns from 0.
  struct Passo {
    Qt::Key tecla;
    int vezes;
    int registro;
    int coluna;
  };
  // The steps build on each other. From record 1, column 0, six Tabs reach column 6 and the
  // seventh wraps to record 2, column 0; Shift+Tab undoes the wrap. At the end, two Tabs from
  // column 5 reach record 2 again, and seven more cross a whole row to record 3.
  const Passo passos[] = {{Qt::Key_Tab, 6, 1, 6},     {Qt::Key_Tab, 1, 2, 0},
                          {Qt::Key_Tab, 1, 2, 1},     {Qt::Key_Backtab, 1, 2, 0},
                          {Qt::Key_Backtab, 1, 1, 6}, {Qt::Key_Backtab, 1, 1, 5},
                          {Qt::Key_Tab, 2, 2, 0},     {Qt::Key_Tab, 7, 3, 0}};
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = Busca(modal);
    // The table of steps is valid only for seven columns and at least three records.
    ASSERT_EQ(busca->DBGridB->ColumnCount(), 7);
    ASSERT_GE(busca->QueryLoc.RecordCount(), 3);
    busca->QueryLoc.First();
    busca->DBGridB->SetSelectedIndex(0);
    for (const Passo& p : passos) {
      for (int i = 0; i < p.vezes; ++i) QTest::keyClick(busca->DBGridB, p.tecla);
      SCOPED_TRACE(testing::Message() << "to record " << p.registro << ", column " << p.coluna);
      EXPECT_EQ(busca->QueryLoc.RecNo(), p.registro);
      // The grid's rows count from 0, so record 2 is row 1.
      EXPECT_EQ(busca->DBGridB->currentIndex().row(), p.registro - 1);
      EXPECT_EQ(busca->DBGridB->currentIndex().column(), p.coluna);
      EXPECT_EQ(busca->DBGridB->SelectedIndex(), p.coluna);
    }
    QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
  });
  QTest::mouseClick(fForm->bbForn, Qt::LeftButton);
}

TEST_F(LookupsTest, ATitleClickThatCannotReopenLeavesTheSearchOnItsColumn) {
  Mostrar();
  CaixasDeErro erros;
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = Busca(modal);
    QTest::keyClick(busca->DBGridB, Qt::Key_Tab);  // onto the description column
    QTest::keyClick(busca->DBGridB, 'a');
    {
      const banco::ServidorParado parado;
      ClicarTitulo(busca, 0);
    }
    EXPECT_EQ(erros.textos.size(), 1);
    QTest::keyClick(busca->DBGridB, 'b');
    EXPECT_EQ(busca->DBGridB->SelectedIndex(), 1);
    EXPECT_EQ(busca->StatusBar1->Panel(0)->Text(), "Busca por DESCRIÇÃO:");
    EXPECT_EQ(busca->StatusBar1->Panel(1)->Text(), "AB");
    EXPECT_TRUE(busca->QueryLoc.SQL().contains(
        "translate(upper(normalize(cast(MARCASDES as varchar(254))" FIM_SEM_ACENTOS " LIKE"))
        << busca->QueryLoc.SQL().toStdString();
    for (busca->QueryLoc.First(); !busca->QueryLoc.Eof(); busca->QueryLoc.Next()) {
      EXPECT_TRUE(busca->QueryLoc.Fields(1)->AsString().toUpper().contains("AB"));
    }
    // Once it reopens, the click moves the search.
    ClicarTitulo(busca, 0);
    EXPECT_EQ(busca->DBGridB->SelectedIndex(), 0);
    EXPECT_EQ(busca->StatusBar1->Panel(0)->Text(), "Busca por CÓDIGO:");
    EXPECT_TRUE(busca->QueryLoc.SQL().contains(
        "translate(upper(normalize(cast(MARCASCOD as varchar(254))" FIM_SEM_ACENTOS " LIKE"));
    QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
  });
  QTest::mouseClick(fForm->bbMarca, Qt::LeftButton);
  ASSERT_EQ(erros.textos.size(), 1);
  EXPECT_TRUE(erros.textos.first().startsWith("Erro na abertura da tabela"))
      << erros.textos.first().toStdString();
}

TEST_F(LookupsTest, AnUnknownCodeOpensTheSearchOverTheWholeListAndEscKeepsTheFields) {
  Mostrar();
  const int fornecedores = banco::ConsultarComoAdmin("select count(*) from forn").toInt();
  // A valid integer that no supplier has, so the lookup runs and finds nothing instead of failing
  // on the conversion.
  Digitar(fForm->EditForn, "999999");
  QString titulo;
  int linhas = -1;
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = Busca(modal);
    titulo = busca->windowTitle();
    linhas = busca->QueryLoc.RecordCount();
    QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
  });
  Tab();
  EXPECT_EQ(titulo, "Localização");
  // The window lists at most 50 rows, so the whole list shows as 50 when there are more suppliers
  // than that.
  EXPECT_EQ(linhas, std::min(50, fornecedores));
  EXPECT_EQ(fForm->EditForn->Text(), "999999");
  EXPECT_EQ(fForm->EditFornDes->Text(), "");
  // The focus stays on the unresolved code, where a code that is found would have moved it on to
  // the department.
  EXPECT_EQ(fForm->ActiveControl(), fForm->EditForn);
}

// Alt+I in the window, active again after any window it showed, and the events run until `feito`
// (the access key clicks the button a moment later, from the event loop); false when it never is.
bool AltIAte(QWidget* janela, const std::function<bool()>& feito) {
  QApplication::setActiveWindow(janela);
  if (!QTest::qWaitForWindowActive(janela)) return false;
  QTest::keyClick(janela, Qt::Key_I, Qt::AltModifier);
  QDeadlineTimer prazo(5000);
  while (!feito() && !prazo.hasExpired()) QTest::qWait(20);
  return feito();
}

// Alt+I, and the error box it shows, answered; false when none showed.
bool ImprimirComErro(QWidget* janela, CaixaDeErro& caixa) {
  AceitarCaixaDeErro(caixa);
  return AltIAte(janela, [&caixa] { return caixa.mostrada; });
}

// The report reads 0 as every row: a code field that reads 0 where no row 0 exists stops the
// print, naming the field, whether the field was left (the search opened and was closed) or not.
TEST_F(LookupsTest, AZeroThatFindsNoRowStopsThePrintNamingItsField) {
  ASSERT_EQ(banco::ConsultarComoAdmin("select count(*) from forn where forparcod = 0"), "0");
  ASSERT_EQ(banco::ConsultarComoAdmin("select count(*) from depp where deppcod = 0"), "0");
  JavaGravador java;
  Mostrar();
  Digitar(fForm->EditForn, "00");
  CaixaDeErro fornecedor;
  ASSERT_TRUE(ImprimirComErro(fForm.get(), fornecedor));
  EXPECT_TRUE(fornecedor.texto.contains("00 em Fornecedor")) << fornecedor.texto.toStdString();
  EXPECT_EQ(fForm->EditForn->Text(), "00");
  fForm->EditForn->SetText(QString());

  Digitar(fForm->EditDep, "0");
  bool buscou = false;
  AoAbrirModal([&](QWidget* modal) {
    buscou = Busca(modal) != nullptr;
    QTest::keyClick(Busca(modal)->DBGridB, Qt::Key_Escape);
  });
  Tab();
  ASSERT_TRUE(buscou);
  ASSERT_EQ(fForm->EditDep->Text(), "0");
  CaixaDeErro departamento;
  ASSERT_TRUE(ImprimirComErro(fForm.get(), departamento));
  EXPECT_TRUE(departamento.texto.contains("0 em Departamento")) << departamento.texto.toStdString();
  EXPECT_EQ(fForm->EditDep->Text(), "0");
  EXPECT_TRUE(java.Argumentos().isEmpty());
}

// A row 0 that exists still cannot be printed alone (the report reads 0 as every row): the print
// stops, saying so; a section 0 is looked for under the department typed.
TEST_F(LookupsTest, AZeroThatFindsItsRowStopsThePrintSayingWhy) {
  // In this session only, in place of the demo's tables.
  banco::ExecutarEm(DM->FDConnection1.Handle(),
                    "create temp table depp (deppcod int, deppdes varchar(40));"
                    "insert into depp values (0, 'DEPARTAMENTO ZERO');"
                    "create temp table secp (secpcod int, secpdes varchar(40), secpdeppcod int);"
                    "insert into secp values (0, 'SEÇÃO ZERO', 0)");
  Mostrar();
  Digitar(fForm->EditDep, "0");
  Tab();
  EXPECT_EQ(fForm->EditDepDes->Text(), "DEPARTAMENTO ZERO");
  JavaGravador java;
  CaixaDeErro departamento;
  ASSERT_TRUE(ImprimirComErro(fForm.get(), departamento));
  EXPECT_TRUE(departamento.texto.contains("0 em Departamento existe"))
      << departamento.texto.toStdString();
  EXPECT_EQ(fForm->EditDep->Text(), "0");

  fForm->EditDep->SetText(QString());
  Digitar(fForm->EditSecp, "00");  // printed before it is left
  CaixaDeErro secao;
  ASSERT_TRUE(ImprimirComErro(fForm.get(), secao));
  EXPECT_TRUE(secao.texto.contains("00 em Seção existe")) << secao.texto.toStdString();

  fForm->EditDep->SetText("5");
  fForm->EditSecp->SetText("00");
  CaixaDeErro outra;
  ASSERT_TRUE(ImprimirComErro(fForm.get(), outra));
  EXPECT_TRUE(outra.texto.contains("00 em Seção não foi encontrado")) << outra.texto.toStdString();
  EXPECT_TRUE(java.Argumentos().isEmpty());
}

// A click on "..." leaves the code field first, and an unknown code opens the search window from
// that exit, while the press is on its way to the button: the user lets go of the mouse over the
// blocked window, so the button never gets the release and must not be left drawn pressed.
TEST_F(LookupsTest, AClickOnTheSearchButtonAfterAnUnknownCodeLeavesTheButtonUp) {
  Mostrar();
  Digitar(fForm->EditForn, "999999");
  QWindow* janela = fForm->windowHandle();
  // The press and the release go to the window and not to the button, so the button's centre is
  // needed in window coordinates.
  const QPoint botao = fForm->bbForn->mapTo(fForm.get(), fForm->bbForn->rect().center());
  bool buscou = false;
  AoAbrirModal([&](QWidget* modal) {
    buscou = Busca(modal) != nullptr;
    // The release arrives while the search window blocks the main one, so the button does not see
    // it.
    QTest::mouseRelease(janela, Qt::LeftButton, Qt::NoModifier, botao);
    QTest::keyClick(Busca(modal)->DBGridB, Qt::Key_Escape);
  });
  // Through the window, as the display server delivers it.
  QTest::mousePress(janela, Qt::LeftButton, Qt::NoModifier, botao);
  EXPECT_TRUE(buscou);
  EXPECT_FALSE(fForm->bbForn->isDown());
}

TEST_F(LookupsTest, TheSpaceBarOpensTheSearchTypingNarrowsItAndEnterCopiesTheRowBack) {
  Mostrar();
  // Three letters that begin a brand's name.
  const QString letras = banco::ConsultarComoAdmin(
      "select upper(substr(marcasdes, 1, 3)) from marcas where marcasdes ~ '^[A-Za-z]{3}' order "
      "by marcascod limit 1");
  // The pattern admits only plain A to Z letters, which keyClicks can type. Stops here when no
  // brand begins with three of them.
  ASSERT_EQ(letras.size(), 3);
  // The typed letters may stand anywhere in the name, not just at its start, and the window's
  // limit of 50 rows applies here too.
  const int esperadas = std::min(50, banco::ConsultarComoAdmin("select count(*) from marcas where "
                                                               "upper(marcasdes) like '%" +
                                                               letras + "%'")
                                         .toInt());
  fForm->FocusControl(fForm->EditMarca);
  int todas = -1;
  int filtradas = -1;
  QString codigo;
  QString descricao;
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = Busca(modal);
    todas = busca->QueryLoc.RecordCount();
    QTest::keyClick(busca->DBGridB, Qt::Key_Tab);  // onto the description column
    // Typed in small letters while the expected count compares capitals, so the search must ignore
    // case.
    QTest::keyClicks(busca->DBGridB, letras.toLower());
    filtradas = busca->QueryLoc.RecordCount();
    // Read before Enter, which takes the current row and closes the window.
    codigo = busca->QueryLoc.Fields(0)->AsString();
    descricao = busca->QueryLoc.Fields(1)->AsString();
    QTest::keyClick(busca->DBGridB, Qt::Key_Return);
  });
  // Made before the space bar, so that it sees every statement from the opening of the search to
  // the move of the focus.
  auto contador = Contador();
  QTest::keyClick(fForm->EditMarca, Qt::Key_Space);
  EXPECT_EQ(filtradas, esperadas);
  // Needs a list that typing really shortens: if both counts reached the limit of 50, this would
  // fail although the search works.
  EXPECT_LT(filtradas, todas);
  EXPECT_EQ(fForm->EditMarca->Text(), codigo);
  EXPECT_EQ(fForm->EditMarcaDes->Text(), descricao.toUpper());  // the edit shows capitals
  EXPECT_EQ(fForm->ActiveControl(), fForm->EditFam);
  // The search moved the focus on while its window was still in charge: the brand code was not
  // looked up again.
  for (const QString& comando : contador.Comandos()) {
    EXPECT_FALSE(comando.contains("marcascod =")) << comando.toStdString();
  }
}

TEST_F(LookupsTest, Department5RestrictsTheSectionSearchToItsSections) {
  Mostrar();
  Digitar(fForm->EditDep, "5");
  // Leaving the field resolves the department first, so the section search starts from a valid
  // parent code.
  Tab();
  QStringList codigos;
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = Busca(modal);
    for (busca->QueryLoc.First(); !busca->QueryLoc.Eof(); busca->QueryLoc.Next()) {
      codigos << busca->QueryLoc.Fields(0)->AsString();
    }
    QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
  });
  QTest::mouseClick(fForm->bbSecp, Qt::LeftButton);
  // Sorted as text, as the expected SQL orders them, so that 10 comes before 9 on both sides.
  codigos.sort();
  EXPECT_EQ(codigos.join(u','),
            banco::ConsultarComoAdmin("select string_agg(cast(secpcod as text), ',' order by "
                                      "cast(secpcod as text)) from secp where secpdeppcod = 5"));
}

TEST_F(LookupsTest, AnEmptyListSaysSoAndEmptiesTheField) {
  Mostrar();
  fForm->EditDep->SetText("999999");  // no such department, so no section
  // A leftover code of another department; the empty list must remove it.
  fForm->EditSecp->SetText("3");
  QString mensagem;
  // The window that opens here is the message dialog, not a search window, and it has to be closed
  // for the click to return.
  AoAbrirModal([&](QWidget* modal) {
    auto* dialogo = qobject_cast<TFormMens*>(modal);
    ASSERT_NE(dialogo, nullptr);
    mensagem = dialogo->Memo1->Text();
    dialogo->bbOk->click();
  });
  QTest::mouseClick(fForm->bbSecp, Qt::LeftButton);
  EXPECT_EQ(mensagem, "Listagem vazia!");
  EXPECT_EQ(fForm->EditSecp->Text(), "");
  // The user is put back on the field that was emptied, ready for another code.
  EXPECT_EQ(fForm->ActiveControl(), fForm->EditSecp);
}
}  // namespace
