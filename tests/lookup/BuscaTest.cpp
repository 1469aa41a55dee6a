#include "common/Eventos.h"
#include "common/UnMens.h"
#include "lookup/EventosLooKup.h"
#include "lookup/UnL.h"
#include "lookup/UnLAvanc.h"
#include "platform/Exception.h"
#include "platform/ui/DBControls.h"
#include "tests/support/Banco.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/ContadorConsultas.h"
#include "tests/support/Decompostas.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"
#include "tests/support/SqlSemAcentos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <ostream>

namespace {
constexpr const char* kListaFam =
    "select famcod, famdes from familias where famdes like :0 order by famdes;";
constexpr const char* kListaVazia =
    "select famcod, famdes from vazia where famdes like :0 order by famdes;";

// A shown form with a code edit, its description edit and a further edit after them in tab
// order, over a temporary table of families 4, 7, 12 and 15. Every test starts from the shared
// lookup state's start values.
class BuscaTest : public BancoTest {
 protected:
  void SetUp() override {
    ReiniciarEstadoLookup();
    Conexao().Executar(
        "drop table if exists familias, vazia;"
        "create temp table familias (famcod int, famdes varchar(40));"
        "insert into familias values (4, 'ARROZ'), (7, 'FEIJÃO'), (12, 'MACARRÃO'), (15, 'ÓLEO');"
        "create temp table vazia (famcod int, famdes varchar(40))");
    auto* layout = new QVBoxLayout(fForm.get());
    for (TEdit* edit : {fCodigo, fDescricao, fProximo}) layout->addWidget(edit);
    fCodigo->setObjectName("EditFam");
    fForm->show();
    QApplication::setActiveWindow(fForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fForm.get()));
    fForm->FocusControl(fCodigo);
  }
  void TearDown() override {
    ProcessarEventos();
    ReiniciarEstadoLookup();
  }

  bool Buscar(const QString& sql, bool proximo = false, bool limitar = true,
              bool dispEsqDir = true) {
    return OnClickDoBotaoLook(nullptr, {fCodigo}, {fDescricao}, sql, proximo, dispEsqDir, limitar);
  }
  // Answers the search window of kind TJanela, held in `global` while it runs: `acao` runs on it
  // once it is open.
  template <class TJanela>
  static void NaJanelaDe(TJanela* const& global, std::function<void(TJanela*)> acao) {
    AoAbrirModal([&global, acao](QWidget* janela) {
      auto* form = qobject_cast<TJanela*>(janela);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form, global);
      EXPECT_TRUE(BotaoAtivo);
      acao(form);
    });
  }
  static void NaJanela(std::function<void(TFormL*)> acao) { NaJanelaDe(FormL, std::move(acao)); }
  // Chooses the row at the position, from 1, with Enter.
  static void Escolher(TFormL* form, int linha) {
    form->QueryLoc.SetRecNo(linha);
    QTest::keyClick(form->DBGridB, Qt::Key_Return);
  }
  // Answers "Listagem vazia!" with OK; `antes` runs while it is shown.
  static void NaMensagemDeListaVazia(std::function<void()> antes = {}) {
    AoAbrirModal([antes](QWidget* janela) {
      auto* mensagem = qobject_cast<TFormMens*>(janela);
      ASSERT_NE(mensagem, nullptr);
      EXPECT_EQ(mensagem->Memo1->Text(), "Listagem vazia!");
      if (antes) antes();
      mensagem->SetModalResult(mrOk);
    });
  }
  // The invocation's end: the flag down, the window gone.
  static void EsperarFim(const QPointer<QWidget>& janela) {
    EXPECT_FALSE(BotaoAtivo);
    EXPECT_EQ(FormL, nullptr);
    EXPECT_EQ(FormLAvanc, nullptr);
    ProcessarEventos();
    EXPECT_TRUE(janela.isNull());
  }

  std::unique_ptr<TForm> fForm = std::make_unique<TForm>();
  TEdit* fCodigo = new TEdit;
  TEdit* fDescricao = new TEdit;
  TEdit* fProximo = new TEdit;
};

TEST_F(BuscaTest, AChosenRowIsCopiedBackAndTheWindowIsReleased) {
  QPointer<QWidget> janela;
  NaJanela([&](TFormL* form) {
    janela = form;
    EXPECT_EQ(form->QueryLoc.RecordCount(), 4);
    Escolher(form, 2);  // shown sorted on the first column, descending: 15, 12, 7, 4
  });
  EXPECT_TRUE(Buscar(kListaFam));
  EXPECT_EQ(fCodigo->Text(), "12");
  EXPECT_EQ(fDescricao->Text(), "MACARRÃO");
  EXPECT_TRUE(NaoPassouOnEnter);
  EXPECT_EQ(fForm->ActiveControl(), fCodigo);
  EsperarFim(janela);
}

TEST_F(BuscaTest, AHighlightRuleIsHandedToTheWindow) {
  const TLookupDestaque destaque("famdes", "ARROZ", 0x0000FF);
  bool usaDestaque = false;
  QString campo;
  QString condicao;
  TColor cor = 0;
  NaJanela([&](TFormL* form) {
    usaDestaque = form->usaDestaque;
    campo = form->campo;
    condicao = form->condicaoCampo;
    cor = form->corDeDestaque;
    form->close();
  });
  OnClickDoBotaoLook(nullptr, {fCodigo}, {fDescricao}, kListaFam, false, true, true, &destaque);
  EXPECT_TRUE(usaDestaque);
  EXPECT_EQ(campo, "famdes");
  EXPECT_EQ(condicao, "ARROZ");
  EXPECT_EQ(cor, 0x0000FFu);
  NaJanela([&](TFormL* form) {
    usaDestaque = form->usaDestaque;
    form->close();
  });
  Buscar(kListaFam);
  EXPECT_FALSE(usaDestaque);
}

TEST_F(BuscaTest, ChoosingTheCodeAlreadyShownRefreshesTheDescriptionsAndReturnsFalse) {
  fCodigo->SetText("7");
  fDescricao->SetText("velha");
  NaJanela([](TFormL* form) { Escolher(form, 3); });
  EXPECT_FALSE(Buscar(kListaFam));
  EXPECT_EQ(fDescricao->Text(), "FEIJÃO");
  EXPECT_TRUE(NaoPassouOnEnter);
}

TEST_F(BuscaTest, ACancelChangesNothingAndPutsTheFocusOnTheCode) {
  fCodigo->SetText("7");
  fDescricao->SetText("FEIJÃO");
  fForm->FocusControl(fProximo);
  QPointer<QWidget> janela;
  NaJanela([&](TFormL* form) {
    janela = form;
    QTest::keyClick(form->DBGridB, Qt::Key_Escape);
  });
  EXPECT_FALSE(Buscar(kListaFam, true));
  EXPECT_EQ(fCodigo->Text(), "7");
  EXPECT_EQ(fDescricao->Text(), "FEIJÃO");
  EXPECT_FALSE(NaoPassouOnEnter);
  EXPECT_EQ(fForm->ActiveControl(), fCodigo);
  EsperarFim(janela);
}

TEST_F(BuscaTest, ProximoMovesTheFocusOneControlForwardAfterAChoice) {
  NaJanela([](TFormL* form) { Escolher(form, 1); });
  EXPECT_TRUE(Buscar(kListaFam, true));
  EXPECT_EQ(fForm->ActiveControl(), fDescricao);
}

TEST_F(BuscaTest, AListOfOneRowStillShowsTheWindow) {
  Conexao().Executar("delete from familias where famcod <> 12");
  bool mostrada = false;
  NaJanela([&](TFormL* form) {
    mostrada = true;
    Escolher(form, 1);
  });
  EXPECT_TRUE(Buscar(kListaFam));
  EXPECT_TRUE(mostrada);
  EXPECT_EQ(fCodigo->Text(), "12");
}

TEST_F(BuscaTest, TheListIsCappedAtFiftyRows) {
  Conexao().Executar("insert into familias select g, 'F' || g from generate_series(100, 159) g");
  int linhas = 0;
  NaJanela([&](TFormL* form) {
    linhas = form->QueryLoc.RecordCount();
    form->close();
  });
  EXPECT_FALSE(Buscar(kListaFam));
  EXPECT_EQ(linhas, 50);
}

TEST_F(BuscaTest, TheRightEndLayoutTakesTheCodeBeforeTheLastColumn) {
  NaJanela([](TFormL* form) { Escolher(form, 1); });
  EXPECT_TRUE(
      Buscar("select famdes as nome, famcod, famdes from familias where famdes like :0 "
             "order by famdes",
             false, true, false));
  EXPECT_EQ(fCodigo->Text(), "15");
  EXPECT_EQ(fDescricao->Text(), "ÓLEO");
}

struct SqlDaLista {
  const char* sql;
  bool limitar;
  const char* enviada;  // the query's SQL as the invocation set it
};
void PrintTo(const SqlDaLista& caso, std::ostream* os) {
  *os << caso.sql << (caso.limitar ? " (limitar)" : "");
}

class SqlDaListaTest : public BuscaTest, public ::testing::WithParamInterface<SqlDaLista> {};

TEST_P(SqlDaListaTest, TheFinalSemicolonGoesAndTheCapComesUnlessTheSqlHasItsOwnLimit) {
  QString enviada;
  NaMensagemDeListaVazia([&] { enviada = FormL->QueryLoc.SQL(); });
  EXPECT_FALSE(Buscar(GetParam().sql, false, GetParam().limitar));
  EXPECT_EQ(enviada, GetParam().enviada);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SqlDaListaTest,
    ::testing::Values(
        SqlDaLista{kListaVazia, true,
                   "select famcod, famdes from vazia where famdes like :0 order by famdes limit "
                   "50;"},
        SqlDaLista{kListaVazia, false,
                   "select famcod, famdes from vazia where famdes like :0 order by famdes"},
        SqlDaLista{"select famcod, famdes from vazia where famdes like :0 order by famdes limit 5;",
                   true,
                   "select famcod, famdes from vazia where famdes like :0 order by famdes limit "
                   "5"}));

TEST_F(BuscaTest, ALimitInCapitalsStillGetsTheCapAndTheServerRefusesBoth) {
  try {
    Buscar("select famcod, famdes from familias where famdes like :0 order by famdes LIMIT 5");
    FAIL() << "the SQL with two limits opened";
  } catch (const EDatabaseError& erro) {
    EXPECT_TRUE(erro.Message().startsWith("Erro na abertura da tabela"));
    EXPECT_TRUE(erro.Message().endsWith("LIMIT 5 limit 50;")) << erro.Message().toStdString();
  }
  EsperarFim(nullptr);
}

TEST_F(BuscaTest, AnEmptyListShowsTheMessageFirstThenEmptiesTheEdits) {
  fCodigo->SetText("99");
  fDescricao->SetText("antiga");
  fForm->FocusControl(fProximo);
  NaMensagemDeListaVazia([&] {
    EXPECT_EQ(fCodigo->Text(), "99");
    EXPECT_EQ(fDescricao->Text(), "antiga");
  });
  EXPECT_FALSE(Buscar(kListaVazia));
  EXPECT_EQ(fCodigo->Text(), "");
  EXPECT_EQ(fDescricao->Text(), "");
  EXPECT_EQ(fForm->ActiveControl(), fCodigo);
  EXPECT_FALSE(NaoPassouOnEnter);
  EsperarFim(nullptr);
}

TEST_F(BuscaTest, AnEmptyListSetsADataAwareCodeToNullAndFocusesItsControl) {
  TFDQuery dados(&Conexao().Conexao());
  dados.SetSQL("select famcod from familias where famcod = 7");
  dados.CachedUpdates = true;
  dados.Open();
  TDataSource fonte;
  fonte.SetDataSet(&dados);
  auto* codigoDB = new TDBEdit;
  fForm->layout()->addWidget(codigoDB);
  codigoDB->SetDataSource(&fonte);
  codigoDB->SetDataField("famcod");
  dados.Edit();
  NaMensagemDeListaVazia();
  EXPECT_FALSE(
      OnClickDoBotaoLook(nullptr, {codigoDB}, {fDescricao}, kListaVazia, false, true, true));
  EXPECT_TRUE(dados.FieldByName("famcod")->IsNull());
  EXPECT_EQ(codigoDB->Text(), "");
  EXPECT_EQ(fForm->ActiveControl(), codigoDB);
}

TEST_F(BuscaTest, ADataAwareCodeTakesTheChosenCodeThroughItsField) {
  TFDQuery dados(&Conexao().Conexao());
  dados.SetSQL("select famcod from familias where famcod = 7");
  dados.CachedUpdates = true;
  dados.Open();
  TDataSource fonte;
  fonte.SetDataSet(&dados);
  TDBEdit codigoDB;
  codigoDB.SetDataSource(&fonte);
  codigoDB.SetDataField("famcod");
  // Browsing, the field takes no value: the error reaches the caller and the window is gone.
  NaJanela([](TFormL* form) { Escolher(form, 2); });
  EXPECT_THROW(OnClickDoBotaoLook(nullptr, {&codigoDB}, {fDescricao}, kListaFam, false, true, true),
               EDatabaseError);
  EsperarFim(nullptr);
  dados.Edit();
  NaJanela([](TFormL* form) { Escolher(form, 2); });
  EXPECT_TRUE(OnClickDoBotaoLook(nullptr, {&codigoDB}, {fDescricao}, kListaFam, false, true, true));
  EXPECT_EQ(dados.FieldByName("famcod")->Value(), Variant(12));
  EXPECT_EQ(codigoDB.Text(), "12");
  EXPECT_EQ(fDescricao->Text(), "MACARRÃO");
}

TEST_F(BuscaTest, ListsOutsideTheLimitsAreRefusedBeforeAnyQuery) {
  EXPECT_THROW(OnClickDoBotaoLook(nullptr, {}, {fDescricao}, kListaFam, false, true, true),
               ERangeError);
  EXPECT_THROW(OnClickDoBotaoLook(nullptr, TControlesCodigo(257, fCodigo), {fDescricao}, kListaFam,
                                  false, true, true),
               ERangeError);
  EXPECT_THROW(Buscar(""), ERangeError);
  EXPECT_FALSE(BotaoAtivo);
}

// --- Grid columns ---

struct Larguras {
  const char* sql;
  std::vector<int> pixels;
};
void PrintTo(const Larguras& caso, std::ostream* os) {
  *os << caso.sql;
}

class LargurasTest : public BuscaTest, public ::testing::WithParamInterface<Larguras> {};

TEST_P(LargurasTest, ColumnsAreSevenPixelsPerCharacterAndTheLastFillsTheGrid) {
  Conexao().Executar(
      "drop table if exists larguras; create temp table larguras (v10 varchar(10), v60 "
      "varchar(60), ts timestamp, b boolean, n numeric(10,2));"
      "insert into larguras values ('a', 'b', now(), true, 1)");
  std::vector<int> pixels;
  int grade = 0;
  NaJanela([&](TFormL* form) {
    grade = form->DBGridB->width();
    for (int i = 0; i < form->DBGridB->ColumnCount(); ++i) {
      pixels.push_back(form->DBGridB->Columns(i)->Width());
    }
    form->close();
  });
  Buscar(GetParam().sql);
  EXPECT_EQ(grade, 670);
  EXPECT_EQ(pixels, GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LargurasTest,
    ::testing::Values(
        Larguras{"select v10, v60, ts, b, n, v60 from larguras where v10 like :0 order by v10",
                 {70, 245, 154, 35, 14, 245}},
        Larguras{"select v10, v60 from larguras where v10 like :0 order by v10", {70, 578}}));

TEST_F(BuscaTest, TitlesAndWidthsComeFromTheDataSourceWhenItHasTheField) {
  TFDQuery dados(&Conexao().Conexao());
  dados.SetSQL("select 1 as famcod");
  dados.Open();
  dados.FieldByName("famcod")->DisplayLabel = "Código";
  dados.FieldByName("famcod")->DisplayWidth = 6;
  TDataSource fonte;
  fonte.SetDataSet(&dados);
  QStringList titulos;
  int largura = 0;
  NaJanela([&](TFormL* form) {
    for (int i = 0; i < form->DBGridB->ColumnCount(); ++i) {
      titulos << form->DBGridB->Columns(i)->Title.Caption;
    }
    largura = form->DBGridB->Columns(0)->Width();
    form->close();
  });
  OnClickDoBotaoLook(&fonte, {fCodigo}, {fDescricao},
                     "select famcod, famdes as descrição from familias where famdes like :0 "
                     "order by famdes",
                     false, true, true);
  EXPECT_EQ(titulos, (QStringList{"Código", "Descrição"}));
  EXPECT_EQ(largura, 42);
}

// --- The multi-select search ---

class BuscaAvancadaTest : public BuscaTest {
 protected:
  bool BuscarVarios(const QString& sql, bool limitar = true) {
    return OnClickDoBotaoLookAvancado(nullptr, {fCodigo}, {fDescricao}, sql, false, true, limitar);
  }
  static void NaJanelaAvancada(std::function<void(TFormLAvanc*)> acao) {
    NaJanelaDe(FormLAvanc, std::move(acao));
  }
  // Marks the rows at the positions, from 1, with Space on the check column.
  static void Marcar(TFormLAvanc* form, std::initializer_list<int> linhas) {
    for (int linha : linhas) {
      form->QueryLoc.SetRecNo(linha);
      QTest::keyClick(form->DBGridB, Qt::Key_Space);
    }
  }
};

TEST_F(BuscaAvancadaTest, SeveralMarkedRowsGiveTheMultiValueForm) {
  QPointer<QWidget> janela;
  NaJanelaAvancada([&](TFormLAvanc* form) {
    janela = form;
    // The SQL's own descending order makes the sort on show ascending: 4, 7, 12, 15.
    Marcar(form, {1, 2, 3});
    QTest::keyClick(form->DBGridB, Qt::Key_Return);
  });
  EXPECT_TRUE(BuscarVarios(
      "select famcod, famdes from familias where famdes like :0 order by famdes desc;"));
  EXPECT_EQ(fCodigo->Text(), "VÁRIOS");
  EXPECT_EQ(fDescricao->Text(), "4,7,12");
  EXPECT_FALSE(NaoPassouOnEnter);
  EsperarFim(janela);
}

TEST_F(BuscaAvancadaTest, OneMarkedRowIsASingleChoice) {
  NaJanelaAvancada([](TFormLAvanc* form) {
    Marcar(form, {2});
    QTest::keyClick(form->DBGridB, Qt::Key_Return);
  });
  EXPECT_TRUE(BuscarVarios(kListaFam));
  EXPECT_EQ(fCodigo->Text(), "12");  // listed descending by famcod on show: 15, 12, 7, 4
  EXPECT_EQ(fDescricao->Text(), "MACARRÃO");
}

TEST_F(BuscaAvancadaTest, ACancelReturnsFalseWithTheFocusOnTheCode) {
  fForm->FocusControl(fProximo);
  NaJanelaAvancada([](TFormLAvanc* form) {
    Marcar(form, {1});
    QTest::keyClick(form->DBGridB, Qt::Key_Escape);
  });
  EXPECT_FALSE(BuscarVarios(kListaFam));
  EXPECT_EQ(fCodigo->Text(), "");
  EXPECT_EQ(fForm->ActiveControl(), fCodigo);
}

// What the window holds once shown: its SQL, the searched column and its kind, the status bar,
// the selected column, the check column's title and the rows in list order.
struct EstadoMostrado {
  QString sql;
  int colunaBuscada;
  int tipoCampo;
  QString busca;
  QString textoBuscado;
  int larguraDoTexto;
  int colunaSelecionada;
  QString tituloDaMarca;
  QStringList linhas;

  static EstadoMostrado De(TFormLAvanc* form) {
    QStringList linhas;
    TFDQuery& query = form->QueryLoc;
    for (query.First(); !query.Eof(); query.Next()) {
      linhas << query.Fields(0)->AsString() + u'|' + query.Fields(1)->AsString();
    }
    query.First();
    return {query.SQL(),
            ColAntDBGridBL,
            UnLAvanc::TipoCampo,
            form->StatusBar1->Panel(0)->Text(),
            form->StatusBar1->Panel(1)->Text(),
            form->StatusBar1->Panel(1)->Width(),
            form->DBGridB->SelectedIndex(),
            form->DBGridB->Columns(0)->Title.Caption,
            linhas};
  }
  bool operator==(const EstadoMostrado&) const = default;
};
void PrintTo(const EstadoMostrado& e, std::ostream* os) {
  *os << e.sql.toStdString() << " / col " << e.colunaBuscada << " tipo " << e.tipoCampo << " / "
      << e.busca.toStdString() << " [" << e.textoBuscado.toStdString() << "] " << e.larguraDoTexto
      << " / sel " << e.colunaSelecionada << " marca [" << e.tituloDaMarca.toStdString() << "] / "
      << e.linhas.join(u' ').toStdString();
}

struct SqlComMarca {
  const char* sql;
  // The column the last multi-select window searched.
  int colunaAnterior;
  EstadoMostrado mostrado;
  // Statements sent from the invocation until the window is shown.
  int consultas;
};
void PrintTo(const SqlComMarca& caso, std::ostream* os) {
  *os << caso.sql << " (column " << caso.colunaAnterior << ")";
}

class SqlComMarcaTest : public BuscaAvancadaTest,
                        public ::testing::WithParamInterface<SqlComMarca> {};

// The list opens with its check column in front, already in the order showing the window gives
// it, so the server answers once; a title click afterwards still sorts again.
TEST_P(SqlComMarcaTest, TheListOpensWithItsCheckColumnInTheOrderItIsShownIn) {
  ColAntDBGridBL = GetParam().colunaAnterior;
  ContadorConsultas contador(Conexao().Conexao().Handle());
  EstadoMostrado mostrado;
  qsizetype consultas = 0;
  QStringList depoisDoClique;
  NaJanelaAvancada([&](TFormLAvanc* form) {
    consultas = contador.Total();
    mostrado = EstadoMostrado::De(form);
    form->DBGridBTitleClick(form->DBGridB->Columns(1));
    depoisDoClique = EstadoMostrado::De(form).linhas;
    QTest::keyClick(form->DBGridB, Qt::Key_Escape);
  });
  EXPECT_FALSE(BuscarVarios(GetParam().sql, false));
  EXPECT_EQ(mostrado, GetParam().mostrado);
  EXPECT_EQ(consultas, GetParam().consultas);
  EXPECT_EQ(contador.Total(), consultas + 1);
  EXPECT_NE(depoisDoClique, mostrado.linhas);
}

// Once shown the window searches the sorted column's field, then selects the check column, whose
// kind and width the status bar takes; no row is marked.
EstadoMostrado Mostrado(const char* sql, int coluna) {
  return {sql, coluna, 1, "Busca por :", "", 14, 0, "", {"|15", "|12", "|7", "|4"}};
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SqlComMarcaTest,
    ::testing::Values(
        SqlComMarca{
            kListaFam, 0,
            Mostrado("SELECT CAST('' AS VARCHAR(1)) AS CHECK, FAMCOD, FAMDES FROM FAMILIAS "
                     "WHERE translate(upper(normalize(cast(FAMCOD as varchar(254))" FIM_SEM_ACENTOS
                     " LIKE :0 ORDER BY FAMCOD "
                     "DESC ",
                     1),
            1},
        SqlComMarca{"SELECT famcod, famdes FROM familias WHERE famdes LIKE :0 ORDER BY famdes", 0,
                    // Keywords in capitals: the check column still goes in front of the first item.
                    Mostrado("SELECT CAST('' AS VARCHAR(1)) AS CHECK, FAMCOD, FAMDES FROM "
                             "FAMILIAS WHERE translate(upper(normalize(cast(FAMCOD as "
                             "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 ORDER BY "
                             "FAMCOD DESC ",
                             1),
                    1},
        SqlComMarca{"select f.famcod as codigo, f.famdes from familias f where f.famdes like :0 "
                    "order by f.famdes",
                    0,
                    Mostrado("SELECT CAST('' AS VARCHAR(1)) AS CHECK, F.FAMCOD AS CODIGO, F.FAMDES "
                             "FROM FAMILIAS F WHERE translate(upper(normalize(cast(F.FAMCOD as "
                             "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 "
                             "ORDER BY F.FAMCOD DESC ",
                             1),
                    1},
        // The column the last window searched; past the list's columns, the first data column.
        // A text column, whose type the list tells once open, is read again as read.
        SqlComMarca{kListaFam, 2,
                    Mostrado("SELECT CAST('' AS VARCHAR(1)) AS CHECK, FAMCOD, FAMDES FROM FAMILIAS "
                             "WHERE " DOBRADA("FAMDES") " LIKE :0 ORDER BY " DOBRADA(
                                 "FAMDES") " DESC , FAMDES DESC ",
                             2),
                    2},
        SqlComMarca{
            kListaFam, 7,
            Mostrado("SELECT CAST('' AS VARCHAR(1)) AS CHECK, FAMCOD, FAMDES FROM FAMILIAS "
                     "WHERE translate(upper(normalize(cast(FAMCOD as varchar(254))" FIM_SEM_ACENTOS
                     " LIKE :0 ORDER BY FAMCOD "
                     "DESC ",
                     1),
            1},
        // An expression without an alias: its name is the server's, so the window sorts when
        // shown, as it always did.
        SqlComMarca{"select cast(famcod as int), famdes from familias where famdes like :0 order "
                    "by famdes",
                    0,
                    Mostrado("SELECT CAST('' AS VARCHAR(1)) AS CHECK, CAST(FAMCOD AS INT), FAMDES "
                             "FROM FAMILIAS WHERE translate(upper(normalize(cast(FAMCOD as "
                             "varchar(254))" FIM_SEM_ACENTOS " LIKE :0 "
                             "ORDER BY FAMCOD DESC ",
                             1),
                    2},
        // The list's text hides a column, so the one it was opened on is not the one shown
        // first: showing sorts the caller's list again.
        SqlComMarca{"select f.*, f.famcod as x from familias f where f.famdes like :0 order by "
                    "f.famdes",
                    2,
                    Mostrado("SELECT CAST('' AS VARCHAR(1)) AS CHECK, F.*, F.FAMCOD AS X FROM "
                             "FAMILIAS F WHERE " DOBRADA("FAMDES") " LIKE :0 ORDER BY " DOBRADA(
                                 "FAMDES") " DESC , FAMDES DESC ",
                             2),
                    2}));

// --- The filtered search ---

}  // namespace

// The binder's filtered search, reached as its friend.
struct LookupFiltradoTeste {
  static bool Buscar(TEdit* codigo, TEdit* descricao, const QString& sql) {
    // The binder installs its handlers on its own code field, which must not outlive it.
    TEdit campoDoLookup;
    TBitBtn botao;
    TCriadorLookup lookup(&campoDoLookup, {descricao}, &botao,
                          [](QObject*, uint8_t) { return QString(); });
    return lookup.OnClickDoBotaoLookFiltrado({codigo}, {descricao}, sql);
  }
};

namespace {
// Closes any modal window that opens within a second and counts it.
class GuardaDeJanela {
 public:
  GuardaDeJanela() {
    QObject::connect(&fTimer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ++abertas;
        modal->close();
      }
    });
    fTimer.start(20);
    QTimer::singleShot(1000, &fTimer, &QTimer::stop);
  }
  int abertas = 0;

 private:
  QTimer fTimer;
};

TEST_F(BuscaTest, FilteredASingleMatchIsTakenWithoutAWindow) {
  fCodigo->SetText("15");
  GuardaDeJanela guarda;
  EXPECT_TRUE(LookupFiltradoTeste::Buscar(fCodigo, fDescricao, kListaFam));
  EXPECT_EQ(guarda.abertas, 0);
  EXPECT_EQ(fCodigo->Text(), "15");
  EXPECT_EQ(fDescricao->Text(), "ÓLEO");
  EXPECT_TRUE(NaoPassouOnEnter);
  EsperarFim(nullptr);
}

// The first column is found whatever the case of "select" and past "distinct".
class FiltradoSqlTest : public BuscaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FiltradoSqlTest, SearchesTheCodeInTheFirstColumn) {
  fCodigo->SetText("15");
  GuardaDeJanela guarda;
  EXPECT_TRUE(LookupFiltradoTeste::Buscar(fCodigo, fDescricao, GetParam()));
  EXPECT_EQ(guarda.abertas, 0);
  EXPECT_EQ(fCodigo->Text(), "15");
  EXPECT_EQ(fDescricao->Text(), "ÓLEO");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FiltradoSqlTest,
    ::testing::Values("Select famcod,famdes as Descrição from familias where famdes like :0 "
                      "Order By famdes",
                      "select distinct famcod as CodFam,famdes from familias where famdes like :0 "
                      "order by famdes",
                      "SELECT DISTINCT famcod, famdes FROM familias WHERE famdes LIKE :0 ORDER BY "
                      "famdes"));

// The typed text matches the first column folded as the search folds it: the demo's brand
// registered twice, with and without its accent, and once more with the accent as a combining
// mark, is found whichever way it is typed (or pasted, mark and all).
class FiltradoSemAcentosTest : public BuscaTest, public ::testing::WithParamInterface<const char*> {
 protected:
  static void SetUpTestSuite() {
    BuscaTest::SetUpTestSuite();
    banco::ExecutarComoAdmin(decompostas::kInserir);
  }
  static void TearDownTestSuite() {
    banco::ExecutarComoAdmin(decompostas::kApagar);
    BuscaTest::TearDownTestSuite();
  }
};

TEST_P(FiltradoSemAcentosTest, FindsTheTextWrittenWithOrWithoutAccents) {
  fCodigo->SetText(QString::fromUtf8(GetParam()));
  QStringList listadas;
  NaJanela([&](TFormL* form) {
    for (form->QueryLoc.First(); !form->QueryLoc.Eof(); form->QueryLoc.Next()) {
      listadas << form->QueryLoc.Fields(0)->AsString();
    }
    QTest::keyClick(form->DBGridB, Qt::Key_Escape);
  });
  EXPECT_FALSE(LookupFiltradoTeste::Buscar(
      fCodigo, fDescricao,
      "select marcasdes as Descrição, marcascod as Código from marcas where marcasdes like :0 "
      "order by marcasdes"));
  QStringList esperadas{"Uniao", "União", "Unia\u0303o"};
  for (QStringList* lista : {&listadas, &esperadas}) lista->sort();
  EXPECT_EQ(listadas, esperadas);
}

INSTANTIATE_TEST_SUITE_P(Casos, FiltradoSemAcentosTest,
                         ::testing::Values("uniao", "UNIÃO", "união", "Uniao", "uNiÃo",
                                           "Unia\u0303o", "UNIA\u0303O"));

TEST_F(BuscaTest, FilteredACodeThatMatchesNothingOffersTheWholeList) {
  fCodigo->SetText("99");
  int linhas = 0;
  NaJanela([&](TFormL* form) {
    linhas = form->QueryLoc.RecordCount();
    EXPECT_EQ(form->DBGridB->ColumnCount(), 2);
    Escolher(form, 2);
  });
  EXPECT_TRUE(LookupFiltradoTeste::Buscar(fCodigo, fDescricao, kListaFam));
  EXPECT_EQ(linhas, 4);
  EXPECT_EQ(fCodigo->Text(), "7");  // listed by famcod
  EXPECT_EQ(fDescricao->Text(), "FEIJÃO");
}

// The typed code matches itself only: LIKE's wildcards and escape character typed into the
// code field are text, so no other code is taken in its place and no pattern error is raised;
// matching no code, the window offers the whole list.
class FiltradoLiteralTest : public BuscaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FiltradoLiteralTest, TheTypedCodeIsNotAPattern) {
  fCodigo->SetText(GetParam());
  int linhas = 0;
  NaJanela([&](TFormL* form) {
    linhas = form->QueryLoc.RecordCount();
    QTest::keyClick(form->DBGridB, Qt::Key_Escape);
  });
  EXPECT_FALSE(LookupFiltradoTeste::Buscar(fCodigo, fDescricao, kListaFam));
  EXPECT_EQ(linhas, 4);
  EXPECT_EQ(fCodigo->Text(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Casos, FiltradoLiteralTest, ::testing::Values("1_", "1%", "1\\"));

TEST_F(BuscaTest, FilteredAWholeListOfOneRowIsTakenWithoutAWindow) {
  Conexao().Executar("delete from familias where famcod <> 4");
  fCodigo->SetText("99");
  GuardaDeJanela guarda;
  EXPECT_TRUE(LookupFiltradoTeste::Buscar(fCodigo, fDescricao, kListaFam));
  EXPECT_EQ(guarda.abertas, 0);
  EXPECT_EQ(fCodigo->Text(), "4");
}

TEST_F(BuscaTest, FilteredAnEmptyTableShowsTheMessageAndEmptiesTheEdits) {
  fCodigo->SetText("15");
  fDescricao->SetText("antiga");
  fForm->FocusControl(fProximo);
  NaMensagemDeListaVazia();
  EXPECT_FALSE(LookupFiltradoTeste::Buscar(fCodigo, fDescricao, kListaVazia));
  EXPECT_EQ(fCodigo->Text(), "");
  EXPECT_EQ(fDescricao->Text(), "");
  EXPECT_EQ(fForm->ActiveControl(), fCodigo);
}

TEST_F(BuscaTest, FilteredDoesNothingWithoutACodeOrWhileASearchRuns) {
  GuardaDeJanela guarda;
  EXPECT_FALSE(LookupFiltradoTeste::Buscar(fCodigo, fDescricao, kListaVazia));
  fCodigo->SetText("15");
  BotaoAtivo = true;
  EXPECT_FALSE(LookupFiltradoTeste::Buscar(fCodigo, fDescricao, kListaVazia));
  EXPECT_EQ(guarda.abertas, 0);
  EXPECT_EQ(fCodigo->Text(), "15");
  EXPECT_FALSE(NaoPassouOnEnter);
}

struct PrimeiroCampo {
  const char* sql;
  const char* campo;
};
void PrintTo(const PrimeiroCampo& caso, std::ostream* os) {
  *os << caso.sql;
}

class PrimeiroCampoTest : public ::testing::TestWithParam<PrimeiroCampo> {};

TEST_P(PrimeiroCampoTest, IsTheFirstSelectItemWithoutItsAlias) {
  EXPECT_EQ(retornaPrimeiroCampo(GetParam().sql), GetParam().campo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PrimeiroCampoTest,
    ::testing::Values(
        PrimeiroCampo{"select secpcod as Codigo        ,secpdes as Descrição from secp where "
                      "secpdes like :0",
                      "secpcod"},
        PrimeiroCampo{"select famcod,famdes from fam where famdes like :0 order by famdes",
                      "famcod"},
        PrimeiroCampo{"select famcod from fam where famcod like :0", ""},
        PrimeiroCampo{"SELECT famcod, famdes FROM fam", "famcod"},
        PrimeiroCampo{"Select parcod,pardes as Descrição from par", "parcod"},
        PrimeiroCampo{"select distinct famcod as CodFam,famdes as Descrição from fam", "famcod"},
        PrimeiroCampo{"SELECT DISTINCT famcod AS Codigo, famdes FROM fam", "famcod"},
        // A comma, a FROM or an apostrophe inside a quoted name or an escape string ends nothing;
        // a quoted alias may hold blanks.
        PrimeiroCampo{"select \"a,b\" as cod, c from t", "\"a,b\""},
        PrimeiroCampo{"select \"it's\" as cod, c from t", "\"it's\""},
        PrimeiroCampo{"select \"x from y\", c from t", "\"x from y\""},
        PrimeiroCampo{"select E'x\\', from' as cod, c from t", "E'x\\', from'"},
        PrimeiroCampo{"select parcod as \"Código do parceiro\", pardes from par", "parcod"}));
}  // namespace
