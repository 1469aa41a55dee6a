#include "common/Eventos.h"
#include "lookup/EventosLooKup.h"
#include "lookup/UnL.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"
#include "tests/support/SqlSemAcentos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <functional>
#include <ostream>

namespace {
constexpr const char* kListaPar =
    "select parcod as Código, pardes as Descrição, pardes as mundes, parsit as Situação "
    "from pesquisa where cast(pardes as varchar(254)) like :0 order by pardes";

// A search window loaded as the lookup framework loads it, over four rows of a temporary table.
// Every test starts from the shared lookup state's start values.
class FormLTest : public BancoTest {
 protected:
  void SetUp() override {
    ReiniciarEstadoLookup();
    ColunasBuscadasPeloInicio = {"mundes"};
    CriarTabela();
    FormL = new TFormL();
    FormL->QueryLoc.SetSQL(kListaPar);
    FormL->QueryLoc.Params()[0].Value = "%";
    sql_OpenQuery(FormL->QueryLoc);
    for (int i = 0; i < FormL->QueryLoc.FieldCount(); ++i) {
      TColumn* coluna = FormL->DBGridB->AddColumn();
      coluna->FieldName = FormL->QueryLoc.Fields(i)->FieldName();
      coluna->Title.Caption = FormL->QueryLoc.Fields(i)->FieldName();
      coluna->SetWidth(120);
    }
  }
  void TearDown() override {
    delete FormL;
    ReiniciarEstadoLookup();
    ColunasBuscadasPeloInicio.clear();
  }
  void CriarTabela() {
    Conexao().Executar(
        "drop table if exists pesquisa; create temp table pesquisa (parcod int, pardes "
        "varchar(60), "
        "parsit varchar(1)); insert into pesquisa values (1, 'ALFA', 'A'), (2, 'Beta', 'I'), "
        "(3, 'ALFABETO', 'i'), (12, 'GAMA DELTA', 'A')");
  }
  void Mostrar() {
    FormL->show();
    QApplication::setActiveWindow(FormL);
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormL));
    FormL->FocusControl(FormL->DBGridB);
  }
  // Each character as a key press that types it; accented ones come from no key of their own.
  void Digitar(const QString& teclas) {
    for (QChar c : teclas) {
      if (c.unicode() < 128) {
        QTest::keyClick(FormL->DBGridB, char(c.unicode()));
      } else {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(FormL->DBGridB, &tecla);
      }
    }
  }
  void Tecla(Qt::Key tecla) { QTest::keyClick(FormL->DBGridB, tecla); }
  QString Padrao() { return FormL->QueryLoc.Params()[0].Value.AsText(); }
  QString Status(int painel) { return FormL->StatusBar1->Panel(painel)->Text(); }
  // A column's cells as the grid shows them.
  QStringList Coluna(int coluna) {
    QStringList valores;
    const QAbstractItemModel* modelo = FormL->DBGridB->model();
    for (int linha = 0; linha < modelo->rowCount(); ++linha) {
      valores << modelo->index(linha, coluna).data().toString();
    }
    return valores;
  }
  void ClicarTitulo(int coluna) {
    QHeaderView* titulos = FormL->DBGridB->horizontalHeader();
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(coluna) + 10, titulos->height() / 2));
  }
};

TEST_F(FormLTest, IsTheLocalizacaoWindowWithItsComponents) {
  EXPECT_EQ(FormL->windowTitle(), "Localização");
  EXPECT_EQ(FormL->size(), QSize(674, 449));
  // A window of its own with a task-bar button: no parent and not a tool window.
  EXPECT_EQ(FormL->parentWidget(), nullptr);
  EXPECT_EQ(FormL->windowType(), Qt::Window);
  EXPECT_TRUE(FormL->KeyPreview);
  EXPECT_EQ(FormL->Timer1->interval(), 300);
  EXPECT_TRUE(FormL->Timer1->isActive());
  EXPECT_EQ(FormL->StatusBar1->Panel(0)->Width(), 125);
  EXPECT_EQ(FormL->StatusBar1->Panel(1)->Width(), 90);
  EXPECT_EQ(FormL->StatusBar1->Panel(2)->Width(), 50);
  EXPECT_EQ(Status(0), "Busca por CÓDIGO:");
  EXPECT_TRUE(FormL->DBGridB->tabKeyNavigation());
  EXPECT_EQ(FormL->DsLoc->DataSet(), &FormL->QueryLoc);
  EXPECT_EQ(FormL->DBGridB->DataSource(), FormL->DsLoc);
  EXPECT_FALSE(FormL->usaDestaque);
  EXPECT_TRUE(FormL->buscaNovamenteOnShow);
  EXPECT_FALSE(Escolheu);
}

struct AoMostrar {
  int colAnt;
  int coluna;  // the column searched and sorted on
  const char* status;
  int tipoCampo;
  QStringList codigos;  // in the order listed
};
void PrintTo(const AoMostrar& c, std::ostream* os) {
  *os << "ColAntDBGridBL " << c.colAnt;
}

class FormLMostrarTest : public FormLTest, public ::testing::WithParamInterface<AoMostrar> {};

TEST_P(FormLMostrarTest, ShowingSortsAndListsOnTheRememberedColumn) {
  ColAntDBGridBL = GetParam().colAnt;
  Mostrar();
  EXPECT_EQ(ColAntDBGridBL, GetParam().coluna);
  EXPECT_EQ(FormL->DBGridB->SelectedIndex(), GetParam().coluna);
  EXPECT_EQ(Status(0), GetParam().status);
  EXPECT_EQ(TipoCampo, GetParam().tipoCampo);
  EXPECT_EQ(Coluna(0), GetParam().codigos);
  EXPECT_EQ(Padrao(), "%");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FormLMostrarTest,
    ::testing::Values(
        // Index 0 is also the new window's own last searched column: the first click descends.
        AoMostrar{0, 0, "Busca por CÓDIGO:", 0, {"12", "3", "2", "1"}},
        AoMostrar{1, 1, "Busca por DESCRIÇÃO:", 1, {"1", "3", "2", "12"}},
        AoMostrar{7, 0, "Busca por CÓDIGO:", 0, {"12", "3", "2", "1"}}));

TEST_F(FormLTest, ShowingCanKeepTheSqlTheCallerPrepared) {
  FormL->TrocaTextoDaSQL("parcod", TOrdemDaColuna::Propria);
  EXPECT_FALSE(FormL->QueryLoc.Active());
  EXPECT_TRUE(FormL->QueryLoc.SQL().contains(
      "WHERE translate(upper(normalize(cast(parcod as varchar(254))" FIM_SEM_ACENTOS " LIKE :0"));
  EXPECT_TRUE(FormL->QueryLoc.SQL().endsWith("ORDER BY parcod"));
  FormL->QueryLoc.Params()[0].Value = "1%";
  sql_OpenQuery(FormL->QueryLoc);
  const QString sql = FormL->QueryLoc.SQL();
  FormL->buscaNovamenteOnShow = false;
  Mostrar();
  EXPECT_EQ(FormL->QueryLoc.SQL(), sql);
  EXPECT_EQ(Coluna(0), (QStringList{"1", "12"}));
}

TEST_F(FormLTest, TitleClicksToggleTheOrderAndAnotherColumnSortsAscending) {
  Mostrar();
  ClicarTitulo(0);
  EXPECT_EQ(Coluna(0), (QStringList{"1", "2", "3", "12"}));
  ClicarTitulo(0);
  EXPECT_EQ(Coluna(0), (QStringList{"12", "3", "2", "1"}));
  Digitar("a");
  ClicarTitulo(1);
  EXPECT_EQ(Coluna(1), (QStringList{"ALFA", "ALFABETO", "Beta", "GAMA DELTA"}));
  EXPECT_EQ(Padrao(), "%");
  EXPECT_EQ(Status(0), "Busca por DESCRIÇÃO:");
  // The caption is wide enough for all of its text.
  const TStatusPanel* legenda = FormL->StatusBar1->Panel(0);
  EXPECT_GE(legenda->contentsRect().width(),
            legenda->fontMetrics().horizontalAdvance(legenda->text()));
  EXPECT_EQ(Status(1), "");
  EXPECT_EQ(FormL->StatusBar1->Panel(1)->Width(),
            FormL->QueryLoc.FieldByName("descrição")->DisplayWidth * 14);
  EXPECT_EQ(FormL->DBGridB->SelectedIndex(), 1);
  EXPECT_EQ(TipoCampo, 1);
}

struct Digitacao {
  const char* nome;
  int coluna;
  const char* teclas;
  const char* padrao;
  const char* status;
  int linhas;
};
void PrintTo(const Digitacao& c, std::ostream* os) {
  *os << c.nome;
}

class FormLDigitacaoTest : public FormLTest, public ::testing::WithParamInterface<Digitacao> {};

TEST_P(FormLDigitacaoTest, KeysBuildTheBoundPattern) {
  const Digitacao& c = GetParam();
  Mostrar();
  FormL->DBGridB->SetSelectedIndex(c.coluna);
  Digitar(QString::fromUtf8(c.teclas));
  EXPECT_EQ(Padrao(), QString::fromUtf8(c.padrao));
  EXPECT_EQ(Status(1), QString::fromUtf8(c.status));
  EXPECT_EQ(FormL->QueryLoc.RecordCount(), c.linhas);
  EXPECT_TRUE(FormL->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FormLDigitacaoTest,
    ::testing::Values(Digitacao{"TextoEmQualquerPosicao", 1, "ab", "%AB%", "AB", 1},
                      Digitacao{"EspacosViramCuringas", 1, "a b", "%A%B%", "A B", 1},
                      Digitacao{"EspacoInicialIgnorado", 1, " a", "%A%", "A", 4},
                      Digitacao{"MundesBuscaNoInicio", 2, "ab", "AB%", "AB", 0},
                      Digitacao{"NumeroComVirgula", 0, "1,5", "1.5%", "1.5", 0},
                      Digitacao{"NumeroAceitaLetras", 0, "a", "A%", "A", 0},
                      Digitacao{"NumeroRecusaEspacoEHifen", 0, " -1", "1%", "1", 2},
                      Digitacao{"TextoRecusaSimbolos", 1, "#ý1", "%1%", "1", 0},
                      // An accented letter is typed as shown and searched as its base letter.
                      Digitacao{"TextoAceitaAcentos", 1, "çã ó", "%CA%O%", "ÇÃ Ó", 0},
                      Digitacao{"NumeroRecusaAcentos", 0, "ã1", "1%", "1", 2},
                      // Quotes and backslashes travel as data, never as SQL; the pattern's
                      // own wildcards and escape character match themselves.
                      Digitacao{"SinaisDoTexto", 1, "\"&-./\\_'", "%\"&-./\\\\\\_%", "\"&-./\\_",
                                0}),
    [](const ::testing::TestParamInfo<Digitacao>& info) { return info.param.nome; });

struct Literal {
  const char* teclas;
  QStringList descricoes;  // listed, in any order
};
void PrintTo(const Literal& c, std::ostream* os) {
  *os << c.teclas;
}

class FormLLiteralTest : public FormLTest, public ::testing::WithParamInterface<Literal> {};

TEST_P(FormLLiteralTest, EachTypedCharacterMatchesItselfAndBlanksStillMatchAnything) {
  Conexao().Executar(
      "delete from pesquisa; insert into pesquisa values (1, 'A_B', 'A'), (2, 'AXB', 'A'), "
      "(3, 'A\\B', 'A'), (4, 'AB', 'A'), (5, 'A%B', 'A')");
  Mostrar();
  FormL->DBGridB->SetSelectedIndex(1);
  Digitar(QString::fromUtf8(GetParam().teclas));
  QStringList listadas = Coluna(1);
  listadas.sort();
  EXPECT_EQ(listadas, GetParam().descricoes);
}

INSTANTIATE_TEST_SUITE_P(Casos, FormLLiteralTest,
                         ::testing::Values(Literal{"a_b", {"A_B"}}, Literal{"a\\b", {"A\\B"}},
                                           Literal{"ab", {"AB"}},
                                           Literal{"a b", {"A%B", "AB", "AXB", "A\\B", "A_B"}}));

struct TabSemLinhas {
  int coluna;
  Qt::Key tecla;
  int destino;
  const char* status;
  const char* expressao;  // the column's select-list expression
};
void PrintTo(const TabSemLinhas& c, std::ostream* os) {
  *os << "column " << c.coluna << (c.tecla == Qt::Key_Tab ? " Tab" : " Shift+Tab");
}

class FormLTabSemLinhasTest : public FormLTest,
                              public ::testing::WithParamInterface<TabSemLinhas> {};

TEST_P(FormLTabSemLinhasTest, TabAndShiftTabMoveTheSearchedColumnOfAnEmptyList) {
  const TabSemLinhas& c = GetParam();
  Mostrar();
  FormL->DBGridB->SetSelectedIndex(c.coluna);
  Digitar("qqq");
  ASSERT_EQ(FormL->QueryLoc.RecordCount(), 0);
  Tecla(c.tecla);
  EXPECT_EQ(FormL->DBGridB->SelectedIndex(), c.destino);
  EXPECT_EQ(Status(0), QString::fromUtf8(c.status));
  EXPECT_EQ(Status(1), "");
  // The next key searches the column moved to, from its own first key.
  Digitar("1");
  EXPECT_EQ(Status(1), "1");
  EXPECT_TRUE(FormL->QueryLoc.Active());
  const QString condicao =
      QStringLiteral("translate(upper(normalize(cast(%1 as varchar(254))" FIM_SEM_ACENTOS " LIKE")
          .arg(c.expressao);
  EXPECT_TRUE(FormL->QueryLoc.SQL().contains(condicao)) << FormL->QueryLoc.SQL().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FormLTabSemLinhasTest,
    ::testing::Values(TabSemLinhas{1, Qt::Key_Tab, 2, "Busca por MUNDES:", "PARDES"},
                      TabSemLinhas{1, Qt::Key_Backtab, 0, "Busca por CÓDIGO:", "PARCOD"},
                      TabSemLinhas{2, Qt::Key_Backtab, 1, "Busca por DESCRIÇÃO:", "PARDES"},
                      // Past either end it goes round, as with rows.
                      TabSemLinhas{3, Qt::Key_Tab, 0, "Busca por CÓDIGO:", "PARCOD"},
                      TabSemLinhas{0, Qt::Key_Backtab, 3, "Busca por SITUAÇÃO:", "PARSIT"}));

TEST_F(FormLTest, BackspaceShortensTheTextAndSearchesAgain) {
  Mostrar();
  FormL->DBGridB->SetSelectedIndex(1);
  Digitar("x");
  EXPECT_EQ(FormL->QueryLoc.RecordCount(), 0);
  Tecla(Qt::Key_Backspace);
  EXPECT_EQ(Status(1), "");
  EXPECT_EQ(Padrao(), "%%");
  EXPECT_EQ(FormL->QueryLoc.RecordCount(), 4);
  Tecla(Qt::Key_Backspace);
  EXPECT_EQ(Status(1), "");
  EXPECT_EQ(FormL->QueryLoc.RecordCount(), 4);
}

// Descriptions list as a Brazilian reads them, whatever the column's collation: in C, whose bytes
// put ACÉM after ACUCAR and AÇÚCAR after AZEITE, and with an accent stored as a combining mark.
TEST_F(FormLTest, DescriptionsListAsReadInTheCCollation) {
  Conexao().Executar(
      "drop table pesquisa; create temp table pesquisa (parcod int, pardes varchar(60) collate "
      "\"C\", parsit varchar(1)); insert into pesquisa values (1, 'AZEITE DE OLIVA', 'A'), "
      "(2, 'ACUCAR REFINADO', 'A'), (3, 'AÇÚCAR CRISTAL', 'A'), (4, 'ACHOCOLATADO EM PÓ', 'A'), "
      "(5, 'ACÉM BOVINO', 'A'), (6, 'ACE\u0301M MOÍDO', 'A')");
  const QStringList comoSeLe{"5", "6", "4", "3", "2", "1"};
  QStringList deTrasParaFrente = comoSeLe;
  std::reverse(deTrasParaFrente.begin(), deTrasParaFrente.end());
  Mostrar();
  ClicarTitulo(1);
  EXPECT_EQ(Coluna(0), comoSeLe);
  ClicarTitulo(1);
  EXPECT_EQ(Coluna(0), deTrasParaFrente);
  // Typed in another column, the descending order carries over, as read.
  FormL->DBGridB->SetSelectedIndex(2);
  Digitar("ac");
  EXPECT_EQ(Coluna(0), deTrasParaFrente.mid(1));
}

TEST_F(FormLTest, AnotherColumnKeepsTheFilterUntilItsFirstKey) {
  Mostrar();
  FormL->DBGridB->SetSelectedIndex(1);
  Digitar("alfa");
  EXPECT_EQ(FormL->QueryLoc.RecordCount(), 2);
  Tecla(Qt::Key_Backtab);
  EXPECT_EQ(FormL->DBGridB->SelectedIndex(), 0);
  EXPECT_EQ(Status(0), "Busca por CÓDIGO:");
  EXPECT_EQ(Status(1), "");
  EXPECT_EQ(TipoCampo, 0);
  EXPECT_EQ(FormL->QueryLoc.RecordCount(), 2);
  Digitar("1");
  EXPECT_TRUE(FormL->QueryLoc.SQL().contains(
      "translate(upper(normalize(cast(PARCOD as varchar(254))" FIM_SEM_ACENTOS " LIKE :0"));
  // The descending order the window came up with carries over to each column typed in.
  EXPECT_EQ(Coluna(0), (QStringList{"12", "1"}));
}

TEST_F(FormLTest, AFailedSearchShowsTheErrorAndTheGridKeepsFollowingTheQuery) {
  Mostrar();
  FormL->DBGridB->SetSelectedIndex(1);
  Conexao().Executar("drop table pesquisa");
  CaixaDeErro caixa;
  AceitarCaixaDeErro(caixa);
  Digitar("a");
  EXPECT_TRUE(caixa.mostrada);
  EXPECT_TRUE(caixa.texto.startsWith("Erro na abertura da tabela")) << caixa.texto.toStdString();
  EXPECT_FALSE(FormL->QueryLoc.ControlsDisabled());
  EXPECT_EQ(FormL->DBGridB->model()->rowCount(), 0);
  CriarTabela();
  // The closed query has no field to say the column is text: the pattern matches the start.
  Tecla(Qt::Key_Backspace);
  EXPECT_EQ(Padrao(), "%");
  EXPECT_EQ(Coluna(1), (QStringList{"GAMA DELTA", "Beta", "ALFABETO", "ALFA"}));
}

TEST_F(FormLTest, EnterOnAnEmptyListNeitherChoosesNorCloses) {
  Mostrar();
  FormL->DBGridB->SetSelectedIndex(1);
  Digitar("zz");
  Tecla(Qt::Key_Return);
  EXPECT_TRUE(FormL->isVisible());
  EXPECT_FALSE(Escolheu);
  EXPECT_EQ(Status(1), "ZZ");
}

struct Fechamento {
  const char* nome;
  std::function<void(TFormL*)> acao;
  bool escolheu;
};
void PrintTo(const Fechamento& c, std::ostream* os) {
  *os << c.nome;
}

class FormLFechamentoTest : public FormLTest, public ::testing::WithParamInterface<Fechamento> {};

TEST_P(FormLFechamentoTest, TheCallerSeesAChoiceAsAnOpenQuery) {
  AoAbrirModal([](QWidget* janela) {
    auto* form = qobject_cast<TFormL*>(janela);
    ASSERT_NE(form, nullptr);
    form->QueryLoc.SetRecNo(2);
    GetParam().acao(form);
  });
  FormL->ShowModal();
  EXPECT_FALSE(FormL->isVisible());
  EXPECT_EQ(Escolheu, GetParam().escolheu);
  EXPECT_EQ(FormL->QueryLoc.Active(), GetParam().escolheu);
  if (GetParam().escolheu) {
    EXPECT_EQ(FormL->QueryLoc.FieldByName("código")->AsString(), "3");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FormLFechamentoTest,
    ::testing::Values(
        Fechamento{"Enter", [](TFormL* f) { QTest::keyClick(f->DBGridB, Qt::Key_Return); }, true},
        Fechamento{"DuploClique",
                   [](TFormL* f) {
                     const QRect celula = f->DBGridB->visualRect(f->DBGridB->model()->index(1, 1));
                     QTest::mouseDClick(f->DBGridB->viewport(), Qt::LeftButton, {},
                                        celula.center());
                   },
                   true},
        Fechamento{"Esc", [](TFormL* f) { QTest::keyClick(f->DBGridB, Qt::Key_Escape); }, false},
        Fechamento{"BotaoFechar", [](TFormL* f) { f->close(); }, false}),
    [](const ::testing::TestParamInfo<Fechamento>& info) { return info.param.nome; });

// True when the cell holds pixels of the highlight colour; `aDireita` tells whether they all lie
// in its right half.
struct Destaque {
  bool pintado = false;
  bool aDireita = true;
};

Destaque DestaqueNaCelula(const QImage& imagem, const QRect& celula) {
  Destaque destaque;
  for (int x = celula.left(); x <= celula.right(); ++x) {
    for (int y = celula.top(); y <= celula.bottom(); ++y) {
      const QColor cor = imagem.pixelColor(x, y);
      if (cor.red() > 180 && cor.green() < 80 && cor.blue() < 80) {
        destaque.pintado = true;
        destaque.aDireita = destaque.aDireita && x > celula.center().x();
      }
    }
  }
  return destaque;
}

TEST_F(FormLTest, RowsMatchingTheRuleExactlyAreDrawnInTheHighlightColour) {
  FormL->campo = "situação";
  FormL->condicaoCampo = "I";
  FormL->corDeDestaque = 0x0000FF;  // red
  FormL->usaDestaque = true;
  Mostrar();
  // Listed as 12, 3 (situation "i"), 2 (situation "I"), 1.
  ASSERT_EQ(Coluna(0), (QStringList{"12", "3", "2", "1"}));
  TDBGrid* grid = FormL->DBGridB;
  const QImage imagem = grid->viewport()->grab().toImage();
  auto celula = [&](int linha, int coluna) {
    return grid->visualRect(grid->model()->index(linha, coluna));
  };
  const Destaque codigo = DestaqueNaCelula(imagem, celula(2, 0));
  EXPECT_TRUE(codigo.pintado);
  EXPECT_TRUE(codigo.aDireita);
  const Destaque descricao = DestaqueNaCelula(imagem, celula(2, 1));
  EXPECT_TRUE(descricao.pintado);
  EXPECT_FALSE(descricao.aDireita);
  for (int coluna = 0; coluna < 4; ++coluna) {
    EXPECT_FALSE(DestaqueNaCelula(imagem, celula(1, coluna)).pintado) << coluna;
    EXPECT_FALSE(DestaqueNaCelula(imagem, celula(3, coluna)).pintado) << coluna;
  }
}

TEST(OnShowDoFormLTest, AGridWithoutColumnsIsLeftAlone) {
  ReiniciarEstadoLookup();
  TDBGrid grid;
  int cliques = 0;
  grid.OnTitleClick = [&](TColumn*) { ++cliques; };
  ColAntDBGridBL = 3;
  OnShowDoFormL(&grid);
  EXPECT_EQ(cliques, 0);
  EXPECT_EQ(ColAntDBGridBL, 0);
  grid.AddColumn();
  grid.AddColumn();
  ColAntDBGridBL = 3;
  OnShowDoFormL(&grid);
  EXPECT_EQ(cliques, 1);
  EXPECT_EQ(ColAntDBGridBL, 0);
  ReiniciarEstadoLookup();
}
}  // namespace
