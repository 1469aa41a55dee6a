// The nine lookups of the stock position window against the demo database.
#include "app/UnPrincipal.h"
#include "common/Eventos.h"
#include "common/UnDM.h"
#include "common/UnMens.h"
#include "lookup/UnL.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "tests/support/Banco.h"
#include "tests/support/ContadorConsultas.h"
#include "tests/support/Modal.h"
#include "tests/support/PgBouncer.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <optional>

namespace {
// The window on a session of the demo's read-only login, as the parent application opens it.
class LookupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReiniciarEstadoLookup();
    DM = fDM.get();
    SetCommandLine(QStringList{"trevalis"} + Argumentos());
    fForm = std::make_unique<TFormControleInventario>();
    ASSERT_TRUE(DM->FDConnection1.Connected());
  }
  // The command line after the program's name.
  virtual QStringList Argumentos() const { return banco::ArgumentosValidos(); }
  void TearDown() override {
    fForm.reset();
    ProcessarEventos();
    DM = nullptr;
    SetCommandLine({});
  }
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
    QApplication::setActiveWindow(fForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fForm.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  ContadorConsultas Contador() { return ContadorConsultas(DM->FDConnection1.Handle()); }
  // The rows of a search-list SQL for a pattern, code and description joined by "=".
  QStringList Linhas(const QString& sql, const QString& padrao) {
    TFDQuery query(&DM->FDConnection1);
    query.SetSQL(sql);
    query.Params()[0].Value = padrao;
    query.Open();
    QStringList linhas;
    for (query.First(); !query.Eof(); query.Next()) {
      linhas << query.Fields(0)->AsString() + "=" + query.Fields(1)->AsString();
    }
    return linhas;
  }

  std::unique_ptr<TDM> fDM = std::make_unique<TDM>();
  std::unique_ptr<TFormControleInventario> fForm;
};

TEST_F(LookupsTest, EveryCodeFieldIsBoundAndAnswersBothEvents) {
  for (TEdit* codigo :
       {fForm->EditEmp, fForm->EditForn, fForm->EditDep, fForm->EditSecp, fForm->EditMarca,
        fForm->EditFam, fForm->EditCat, fForm->EditSCat, fForm->EditPro}) {
    SCOPED_TRACE(codigo->objectName().toStdString());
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
  EXPECT_EQ(fForm->ELookUP(fForm->EditFam, kSQLListaBusca),
            "select distinct famcod as CodFam,famdes as Descrição from fam      join pro on famcod "
            "= profamcod where cast(famdes as varchar(40)) like :0 order by famdes");
}

TEST_F(LookupsTest, OtherObjectsAndEventsGetNoSql) {
  EXPECT_EQ(fForm->ELookUP(fForm->EditEmpDes, kSQLDescricao), "");
  EXPECT_EQ(fForm->ELookUP(fForm->bbEmp, kSQLListaBusca), "");
  EXPECT_EQ(fForm->ELookUP(nullptr, kSQLDescricao), "");
  for (uint8_t evento : {0, 3, 255}) {
    EXPECT_EQ(fForm->ELookUP(fForm->EditSecp, evento), "") << int(evento);
    EXPECT_EQ(fForm->ELookUP(fForm->EditEmp, evento), "") << int(evento);
  }
}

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
    const QString esperadas = banco::ConsultarComoAdmin(
        QStringLiteral("select count(*) from %1 where %2").arg(tabela, condicao));
    const QString lista = fForm->ELookUP(d.codigo, kSQLListaBusca);
    EXPECT_EQ(QString::number(Linhas(lista, "%").size()), esperadas);
    const QString descricao = fForm->ELookUP(d.codigo, kSQLDescricao);
    // Only digits ever reach the SQL text.
    if (SomenteNumeros(d.pai->Text()) != d.pai->Text()) {
      EXPECT_FALSE(lista.contains(d.pai->Text()));
      EXPECT_FALSE(descricao.contains(d.pai->Text()));
    }
    // The first code of the list resolves under the same condition.
    const QString primeiro = banco::ConsultarComoAdmin(
        QStringLiteral("select min(%1cod) from %1 where %2").arg(tabela, condicao));
    if (!primeiro.isEmpty()) {
      EXPECT_FALSE(
          FormataValorEmString(EncontraValor(descricao, Variant(primeiro.toInt()))).isEmpty());
    }
  }
}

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
  ASSERT_FALSE(esperada.isEmpty());
  Digitar(fForm->EditForn, "12");
  auto contador = Contador();
  Tab();
  EXPECT_EQ(fForm->EditFornDes->Text(), esperada);
  EXPECT_EQ(contador.Total(), 1);
  EXPECT_EQ(fForm->ActiveControl(), fForm->EditDep);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The same through a connection pooler (Debian's pgbouncer) in each of its pooling modes, with its
// default settings: the program starts with no error box and resolves a code.
class LookupsNoPoolerTest : public LookupsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (banco::PgBouncer::Programa().isEmpty()) {
      GTEST_SKIP() << "pgbouncer is not installed (Debian's package pgbouncer)";
    }
    fPooler.emplace(QString::fromLatin1(GetParam()));
    LookupsTest::SetUp();
  }
  QStringList Argumentos() const override {
    QStringList argumentos = banco::ArgumentosValidos();
    argumentos[0] = QStringLiteral("127.0.0.1");
    argumentos[1] = fPooler->Porta();
    return argumentos;
  }
  std::optional<banco::PgBouncer> fPooler;
};

TEST_P(LookupsNoPoolerTest, StartsWithoutAnErrorBoxAndResolvesASuppliersCode) {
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
  auto contador = Contador();
  Tab();
  fForm->FocusControl(fForm->EditDep);
  // A digit typed and erased is a change: the description goes, and leaving resolves again.
  QTest::keyClicks(fForm->EditDep, "0");
  QTest::keyClick(fForm->EditDep, Qt::Key_Backspace);
  EXPECT_EQ(contador.Total(), 0);
  Tab();
  EXPECT_EQ(contador.Total(), 1) << "the description was emptied by the change";
  EXPECT_EQ(fForm->EditDepDes->Text(), departamento);
}

TEST_F(LookupsTest, ACommaInACodeGivesTheConversionErrorAndClearsTheField) {
  Mostrar();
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

TEST_F(LookupsTest, TypingALetterChangesNothing) {
  Mostrar();
  Digitar(fForm->EditMarca, "1a2");
  EXPECT_EQ(fForm->EditMarca->Text(), "12");
}
// The search window that a lookup opened.
TFormL* Busca(QWidget* modal) {
  auto* busca = qobject_cast<TFormL*>(modal);
  EXPECT_NE(busca, nullptr) << "expected the search window";
  return busca;
}

void ClicarTitulo(TFormL* busca, int coluna) {
  QHeaderView* titulos = busca->DBGridB->horizontalHeader();
  QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                    QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
}

// Answers with OK, and records, every default error box shown while it lives.
class CaixasDeErro {
 public:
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
  QTimer fTimer;
};

TEST_F(LookupsTest, EverySearchListSearchesAndSortsOnEveryColumnItShows) {
  Mostrar();
  CaixasDeErro erros;
  for (TBitBtn* botao : {fForm->bbEmp, fForm->bbForn, fForm->bbDep, fForm->bbSecp, fForm->bbMarca,
                         fForm->bbFam, fForm->bbCat, fForm->bbSCat, fForm->bbPro}) {
    SCOPED_TRACE(botao->objectName().toStdString());
    int colunas = 0;
    AoAbrirModal([&](QWidget* modal) {
      TFormL* busca = Busca(modal);
      colunas = busca->DBGridB->ColumnCount();
      for (int coluna = 0; coluna < colunas; ++coluna) {
        ClicarTitulo(busca, coluna);
        EXPECT_TRUE(busca->QueryLoc.Active()) << "title " << coluna;
        EXPECT_EQ(busca->DBGridB->SelectedIndex(), coluna);
        QTest::keyClick(busca->DBGridB, 's');
        EXPECT_TRUE(busca->QueryLoc.Active()) << "typing in " << coluna;
        QTest::keyClick(busca->DBGridB, Qt::Key_Backspace);
      }
      QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_GE(colunas, 2);
  }
  EXPECT_TRUE(erros.textos.isEmpty()) << erros.textos.join(u'\n').toStdString();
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
    EXPECT_TRUE(busca->QueryLoc.SQL().contains("UPPER(cast(MARCASDES as varchar(254))) LIKE"))
        << busca->QueryLoc.SQL().toStdString();
    for (busca->QueryLoc.First(); !busca->QueryLoc.Eof(); busca->QueryLoc.Next()) {
      EXPECT_TRUE(busca->QueryLoc.Fields(1)->AsString().toUpper().contains("AB"));
    }
    // Once it reopens, the click moves the search.
    ClicarTitulo(busca, 0);
    EXPECT_EQ(busca->DBGridB->SelectedIndex(), 0);
    EXPECT_EQ(busca->StatusBar1->Panel(0)->Text(), "Busca por CÓDIGO:");
    EXPECT_TRUE(busca->QueryLoc.SQL().contains("UPPER(cast(MARCASCOD as varchar(254))) LIKE"));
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
  EXPECT_EQ(linhas, std::min(50, fornecedores));
  EXPECT_EQ(fForm->EditForn->Text(), "999999");
  EXPECT_EQ(fForm->EditFornDes->Text(), "");
  EXPECT_EQ(fForm->ActiveControl(), fForm->EditForn);
}

// A click on "..." leaves the code field first, and an unknown code opens the search window from
// that exit, while the press is on its way to the button: the user lets go of the mouse over the
// blocked window, so the button never gets the release and must not be left drawn pressed.
TEST_F(LookupsTest, AClickOnTheSearchButtonAfterAnUnknownCodeLeavesTheButtonUp) {
  Mostrar();
  Digitar(fForm->EditForn, "999999");
  QWindow* janela = fForm->windowHandle();
  const QPoint botao = fForm->bbForn->mapTo(fForm.get(), fForm->bbForn->rect().center());
  bool buscou = false;
  AoAbrirModal([&](QWidget* modal) {
    buscou = Busca(modal) != nullptr;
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
  ASSERT_EQ(letras.size(), 3);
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
    QTest::keyClicks(busca->DBGridB, letras.toLower());
    filtradas = busca->QueryLoc.RecordCount();
    codigo = busca->QueryLoc.Fields(0)->AsString();
    descricao = busca->QueryLoc.Fields(1)->AsString();
    QTest::keyClick(busca->DBGridB, Qt::Key_Return);
  });
  auto contador = Contador();
  QTest::keyClick(fForm->EditMarca, Qt::Key_Space);
  EXPECT_EQ(filtradas, esperadas);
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
  codigos.sort();
  EXPECT_EQ(codigos.join(u','),
            banco::ConsultarComoAdmin("select string_agg(cast(secpcod as text), ',' order by "
                                      "cast(secpcod as text)) from secp where secpdeppcod = 5"));
}

TEST_F(LookupsTest, AnEmptyListSaysSoAndEmptiesTheField) {
  Mostrar();
  fForm->EditDep->SetText("999999");  // no such department, so no section
  fForm->EditSecp->SetText("3");
  QString mensagem;
  AoAbrirModal([&](QWidget* modal) {
    auto* dialogo = qobject_cast<TFormMens*>(modal);
    ASSERT_NE(dialogo, nullptr);
    mensagem = dialogo->Memo1->Text();
    dialogo->bbOk->click();
  });
  QTest::mouseClick(fForm->bbSecp, Qt::LeftButton);
  EXPECT_EQ(mensagem, "Listagem vazia!");
  EXPECT_EQ(fForm->EditSecp->Text(), "");
  EXPECT_EQ(fForm->ActiveControl(), fForm->EditSecp);
}
}  // namespace
