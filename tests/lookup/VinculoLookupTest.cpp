// The binder on a form of its own: entering, typing, changing and leaving the code field, the
// description snapshot, resolution of a code that is found, and the errors of leaving.
#include "common/Eventos.h"
#include "lookup/EventosLooKup.h"
#include "lookup/UnL.h"
#include "platform/Exception.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Forms.h"
#include "tests/support/Banco.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/ContadorConsultas.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {
// Codes 12 and 7 exist.
constexpr const char* kDescricaoPorCodigo =
    "select d from (values (12, 'DOZE'), (7, 'SETE')) v(c, d) where c = :0";

// The search list over the same rows.
constexpr const char* kListaBusca =
    "select c, d from (values (12, 'DOZE'), (7, 'SETE')) v(c, d) where d like :0 order by d";

// A form with two code fields, each with its button and description, on which the tests build
// binders. The second code field also serves as the place the focus goes to when the first is
// left.
class VinculoTest : public BancoTest {
 protected:
  void SetUp() override {
    ReiniciarEstadoLookup();
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* w :
         std::initializer_list<QWidget*>{codigo, botao, descricao, descricao2, descricao3,
                                         outroCodigo, outraDescricao, outroBotao}) {
      layout->addWidget(w);
    }
    for (TEdit* d : {descricao, descricao2, descricao3, outraDescricao}) d->setReadOnly(true);
  }
  // Runs the pending events while the form and the binder still exist; the fixture's members are
  // destroyed only after TearDown.
  void TearDown() override { ProcessarEventos(); }

  // The binder of the first code field with one to three description edits.
  TCriadorLookup& Vincular(int descricoes = 1) {
    // The mid call takes the leading edits of the list: with 2 the binder gets descricao and
    // descricao2.
    lookup = std::make_unique<TCriadorLookup>(
        codigo, QList<TEdit*>{descricao, descricao2, descricao3}.mid(0, descricoes), botao, sql);
    return *lookup;
  }
  void Mostrar() {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  // Moving the focus through the form is enough to run the enter and exit handlers, so many tests
  // never show the window.
  void Entrar(TEdit* edit) { form.FocusControl(edit); }
  // Leaves the code field for the other code field.
  void Sair() { form.FocusControl(outroCodigo); }
  // Tests create the counter just before the step they measure, so that earlier queries do not
  // count.
  ContadorConsultas Contador() { return ContadorConsultas(Conexao().Conexao().Handle()); }

  // Members are destroyed in reverse order, so the binder goes before the SQL callback and before
  // the form that owns the controls it is bound to.
  TForm form;
  TEdit* codigo = Nomeado(new TEdit(&form), "EditCodigo");
  TBitBtn* botao = Nomeado(new TBitBtn("...", &form), "bbCodigo");
  TEdit* descricao = Nomeado(new TEdit(&form), "EditCodigoDes");
  TEdit* descricao2 = Nomeado(new TEdit(&form), "EditCodigoDes2");
  TEdit* descricao3 = Nomeado(new TEdit(&form), "EditCodigoDes3");
  TEdit* outroCodigo = Nomeado(new TEdit(&form), "EditOutro");
  TEdit* outraDescricao = Nomeado(new TEdit(&form), "EditOutroDes");
  TBitBtn* outroBotao = Nomeado(new TBitBtn("...", &form), "bbOutro");
  // The callback below reads this at each request, so a test can change the SQL after the binder
  // has been built.
  QString sqlDescricao = QString::fromUtf8(kDescricaoPorCodigo);
  // The requests the binder made, by event.
  QMap<uint8_t, int> pedidos;
  // Stands in for the form's SQL provider. It checks that requests name the first code field,
  // counts them by event before answering, and gives the search list for any event other than
  // kSQLDescricao.
  TELookUpSQL sql = [this](QObject* objeto, uint8_t evento) {
    EXPECT_EQ(objeto, codigo);
    ++pedidos[evento];
    return evento == kSQLDescricao ? sqlDescricao : QString::fromUtf8(kListaBusca);
  };
  std::unique_ptr<TCriadorLookup> lookup;

 private:
  template <typename T>
  static T* Nomeado(T* w, const char* nome) {
    w->setObjectName(nome);
    return w;
  }
};

// OnClickAtual gives the click handler the button had before binding, which is none here, although
// the button now has the binder's own.
TEST_F(VinculoTest, InstallsItsHandlersWhereTheControlsHaveNone) {
  Vincular();
  EXPECT_TRUE(codigo->OnEnter);
  EXPECT_TRUE(codigo->OnChange);
  EXPECT_TRUE(codigo->OnExit);
  EXPECT_TRUE(codigo->OnKeyPress);
  EXPECT_TRUE(botao->OnClick);
  EXPECT_FALSE(lookup->OnClickAtual());
  EXPECT_EQ(lookup->criarLookUp(), lookup.get());
}

// The data set passed in is not adopted: codigo is not data-aware, so DataSet() stays null.
// Numbers-only input is on without being asked for.
TEST_F(VinculoTest, TheFiveArgumentFormIsTheSameBinder) {
  TFDQuery naoUsado;
  TCriadorLookup outro(codigo, {descricao}, botao, &naoUsado, sql);
  EXPECT_EQ(outro.DataSet(), nullptr);
  EXPECT_TRUE(codigo->OnExit);
  EXPECT_TRUE(outro.PermiteSomenteNumeros());
}

TEST_F(VinculoTest, AnExitHandlerTheFieldHadRunsAloneOnLeaving) {
  QStringList saidas;
  // Must be assigned before Vincular(), since the binder looks for existing handlers when it is
  // built. It then leaves this one in place, so leaving the field asks for no description.
  codigo->OnExit = [&](QObject* s) { saidas << s->objectName(); };
  Vincular();
  Entrar(codigo);
  QTest::keyClicks(codigo, "12");
  Sair();
  EXPECT_EQ(saidas, QStringList{"EditCodigo"});
  EXPECT_EQ(descricao->Text(), "");
  EXPECT_EQ(pedidos.value(kSQLDescricao), 0);
}

// The button's earlier handler takes over both roles. A click calls it with the button as sender,
// and leaving the changed code field calls it with the field as sender, in place of the
// description query.
TEST_F(VinculoTest, AClickHandlerTheButtonHadRunsOnClickAndInPlaceOfResolution) {
  QStringList cliques;
  botao->OnClick = [&](QObject* s) { cliques << s->objectName(); };
  Vincular();
  Mostrar();
  QTest::mouseClick(botao, Qt::LeftButton);
  Entrar(codigo);
  QTest::keyClicks(codigo, "12");
  Sair();
  EXPECT_EQ(cliques, (QStringList{"bbCodigo", "EditCodigo"}));
  EXPECT_EQ(pedidos.value(kSQLDescricao), 0);
  ASSERT_TRUE(lookup->OnClickAtual());
}

// Keys typed into a field that already holds 5, under one setting of the two switches.
struct Digitacao {
  const char* descricao;
  bool somenteNumeros;
  bool somenteLeitura;
  const char* teclas;
  const char* texto;  // the code field's text afterwards, from "5"
  int buscasAbertas;  // space bars that reached the button's click handler
};
void PrintTo(const Digitacao& d, std::ostream* os) {
  *os << d.descricao;
}

class DigitacaoTest : public VinculoTest, public ::testing::WithParamInterface<Digitacao> {};

TEST_P(DigitacaoTest, TheSpaceBarOpensTheSearchAndOnlyCodeCharactersPass) {
  const Digitacao& caso = GetParam();
  int buscas = 0;
  // Set before binding, so an opened search is merely counted here and no window comes up.
  botao->OnClick = [&](QObject* s) {
    EXPECT_EQ(s, botao);
    ++buscas;
  };
  // Typed characters go after the 5, so "1,2" gives 51,2. The space never enters the text, even
  // when any character is allowed; each press asks for one search, except in a read-only field,
  // where it does nothing.
  Vincular().SetPermiteSomenteNumeros(caso.somenteNumeros);
  codigo->SetText("5");
  codigo->setReadOnly(caso.somenteLeitura);
  Mostrar();
  Entrar(codigo);
  QTest::keyClicks(codigo, caso.teclas);
  EXPECT_EQ(codigo->Text(), caso.texto);
  EXPECT_EQ(buscas, caso.buscasAbertas);
}

// Test names may hold only letters, digits and underscores, so the cases are named by index and
// PrintTo supplies the readable description.
INSTANTIATE_TEST_SUITE_P(
    Teclas, DigitacaoTest,
    ::testing::Values(Digitacao{"digits and a comma", true, false, "1,2", "51,2", 0},
                      Digitacao{"a letter, a full stop, a minus sign", true, false, "a.-", "5", 0},
                      Digitacao{"the space bar", true, false, " ", "5", 1},
                      Digitacao{"a letter with any character allowed", false, false, "a", "5a", 0},
                      Digitacao{"the space bar with any character allowed", false, false, "  ", "5",
                                2},
                      Digitacao{"the space bar in a read-only field", true, true, " ", "5", 0}),
    [](const auto& info) { return "Caso" + std::to_string(info.index); });

// Backspace passes through the same key filter as the characters, so the numbers-only rule has to
// let it by.
TEST_F(VinculoTest, BackspaceIsAccepted) {
  Vincular();
  codigo->SetText("123");
  Entrar(codigo);
  // Puts the cursor after the 3 without selecting, so that one character is removed and not the
  // whole text.
  codigo->end(false);
  QTest::keyClick(codigo, Qt::Key_Backspace);
  EXPECT_EQ(codigo->Text(), "12");
}

TEST_F(VinculoTest, TheSpaceBarInADataAwareFieldOpensTheSearchOnlyWhileItsDataSetEdits) {
  Conexao().Executar("drop table if exists linha; create temp table linha (cod int)");
  Conexao().Executar("insert into linha values (5)");
  TFDQuery query(&Conexao().Conexao());
  query.CachedUpdates = true;
  query.SetSQL("select cod from linha");
  query.Open();
  TDataSource fonte;
  fonte.SetDataSet(&query);
  auto* codigoDB = new TDBEdit(&form);
  codigoDB->SetDataSource(&fonte);
  codigoDB->SetDataField("cod");
  int buscas = 0;
  botao->OnClick = [&](QObject*) { ++buscas; };
  TCriadorLookup vinculo(codigoDB, {descricao}, botao, sql);
  // Given a data-aware field, the binder takes its data set from the field's data source, and
  // reads the code, 5, from there.
  EXPECT_EQ(vinculo.DataSet(), &query);
  EXPECT_EQ(vinculo.EditCodigoTexto(), "5");
  QTest::keyClick(codigoDB, Qt::Key_Space);
  EXPECT_EQ(buscas, 0);
  // The same key that did nothing a moment ago opens the search once the data set is in edit mode,
  // since only then could a choice be written to the field.
  query.Edit();
  QTest::keyClick(codigoDB, Qt::Key_Space);
  EXPECT_EQ(buscas, 1);
  EXPECT_EQ(codigoDB->Text(), "5");
}

// The first description decides for all: when it holds text, a change of code empties every
// description and the auxiliary edits too. When it is already empty nothing is touched, so the
// text put into the second one alone survives the next change.
TEST_F(VinculoTest, AChangeEmptiesTheDescriptionsOnlyWhenTheFirstHoldsText) {
  Vincular(2);
  TEdit auxiliar;
  lookup->setEditDesAux({&auxiliar});
  descricao->SetText("DOZE");
  descricao2->SetText("SEGUNDA");
  auxiliar.SetText("AUXILIAR");
  codigo->SetText("1");
  EXPECT_EQ(descricao->Text(), "");
  EXPECT_EQ(descricao2->Text(), "");
  EXPECT_EQ(auxiliar.Text(), "");

  descricao2->SetText("SEGUNDA");
  codigo->SetText("2");
  EXPECT_EQ(descricao2->Text(), "SEGUNDA");
}

// Calls the change handler directly, without a binder. A text equal to the bound field's value
// comes from the data and keeps the descriptions; a different text is a change by the user and
// empties them.
TEST_F(VinculoTest, ADataAwareFieldShowingItsFieldsValueKeepsTheDescriptions) {
  // The column is text so that the leading zeros of 007 are kept; the handler must still see 7 as
  // the same code.
  Conexao().Executar("drop table if exists linha; create temp table linha (cod text)");
  Conexao().Executar("insert into linha values ('007')");
  TFDQuery query(&Conexao().Conexao());
  query.SetSQL("select cod from linha");
  query.Open();
  TDataSource fonte;
  fonte.SetDataSet(&query);
  TDBEdit codigoDB;
  codigoDB.SetDataSource(&fonte);
  descricao->SetText("SETE");
  const QList<TEdit*> descricoes{descricao};
  codigoDB.setText("7");
  OnChangeLookUp(&codigoDB, descricoes);
  EXPECT_EQ(descricao->Text(), "") << "no field bound: changed by the user";
  codigoDB.SetDataField("cod");
  descricao->SetText("SETE");
  codigoDB.setText("7");
  OnChangeLookUp(&codigoDB, descricoes);
  EXPECT_EQ(descricao->Text(), "SETE");
  codigoDB.setText("8");
  OnChangeLookUp(&codigoDB, descricoes);
  EXPECT_EQ(descricao->Text(), "");
}

// One query in all: the description is looked up by code and, as it is found, the list is never
// requested. The focus stays where the user took it.
TEST_F(VinculoTest, ACodeThatIsFoundFillsTheDescriptionWithoutAWindow) {
  Vincular();
  Entrar(codigo);
  QTest::keyClicks(codigo, "12");
  auto contador = Contador();
  Sair();
  EXPECT_EQ(descricao->Text(), "DOZE");
  EXPECT_EQ(contador.Total(), 1);
  EXPECT_TRUE(NaoPassouOnEnter);
  EXPECT_EQ(form.ActiveControl(), outroCodigo);
}

// Leaving runs the lookup when the code was altered or the description is empty. The first leaving
// resolves 007 as 7 because the description is empty; the second finds it filled and the code
// unaltered, and runs nothing.
TEST_F(VinculoTest, LeadingZerosDoNotMatterAndAnUnchangedFieldRunsNoQuery) {
  Vincular();
  codigo->SetText("007");
  Entrar(codigo);
  EXPECT_FALSE(lookup->houveAlteracao());
  Sair();
  EXPECT_EQ(descricao->Text(), "SETE") << "an empty description resolves again";
  Entrar(codigo);
  EXPECT_FALSE(lookup->houveAlteracao());
  auto contador = Contador();
  Sair();
  EXPECT_EQ(contador.Total(), 0);
  EXPECT_EQ(descricao->Text(), "SETE");
  EXPECT_EQ(pedidos.value(kSQLDescricao), 1);
  Entrar(codigo);
  // Typing, unlike entering, makes the field count as altered.
  QTest::keyClick(codigo, Qt::Key_0);
  EXPECT_TRUE(lookup->houveAlteracao());
}

// Entering a field stores its descriptions in ConteudoEditDes, and leaving it with the code
// unaltered puts them back.
TEST_F(VinculoTest, TheDescriptionsComeBackAsTheyWereAtEntry) {
  Vincular(2);
  sqlDescricao = "select d, 'DOIS' from (values (12, 'DOZE')) v(c, d) where c = :0";
  Entrar(codigo);
  QTest::keyClicks(codigo, "12");
  Sair();
  ASSERT_EQ(descricao->Text(), "DOZE");
  Entrar(codigo);
  EXPECT_EQ(ConteudoEditDes, (QStringList{"DOZE", "DOIS"}));
  // Something else writes a description while the field has the focus.
  descricao2->SetText("OUTRA");
  // The code was not altered, so the stored DOIS overwrites the OUTRA written meanwhile.
  Sair();
  EXPECT_EQ(descricao->Text(), "DOZE");
  EXPECT_EQ(descricao2->Text(), "DOIS");
}

// Both binders share the one snapshot, ConteudoEditDes. The steps leave it holding the first
// field's DOZE while the second field has the focus, and leaving that field must not write DOZE
// into its description.
TEST_F(VinculoTest, ASnapshotTakenFromOneFieldNeverReachesAnother) {
  Vincular();
  TCriadorLookup outro(outroCodigo, {outraDescricao}, outroBotao,
                       [](QObject*, uint8_t) { return QString::fromUtf8(kDescricaoPorCodigo); });
  codigo->SetText("12");
  descricao->SetText("DOZE");
  outroCodigo->SetText("7");
  outraDescricao->SetText("SETE");
  Mostrar();
  Entrar(outroCodigo);
  Entrar(codigo);  // the other field left unchanged; this one's snapshot (DOZE) taken
  ASSERT_EQ(ConteudoEditDes, QStringList{"DOZE"});
  // Not an integer, so leaving the field fails and the snapshot taken on entry is not replaced.
  codigo->SetText("1,2");
  CaixaDeErro caixa;
  AceitarCaixaDeErro(caixa);
  Entrar(outroCodigo);  // an error on the way: the other field's entry takes no snapshot
  ASSERT_TRUE(caixa.mostrada);
  outraDescricao->SetText("SETE ALTERADA");
  auto contador = Contador();
  Entrar(codigo);  // the other field left unchanged again
  EXPECT_EQ(outraDescricao->Text(), "SETE ALTERADA");
  EXPECT_EQ(contador.Total(), 0);
}

// Leaving a field without a code asks for no SQL and leaves NaoPassouOnEnter false; calling
// selecionar directly on it still returns false, but sets the flag.
TEST_F(VinculoTest, LeavingAnEmptyFieldRunsNothing) {
  Vincular();
  Entrar(codigo);
  auto contador = Contador();
  Sair();
  EXPECT_EQ(contador.Total(), 0);
  EXPECT_TRUE(pedidos.isEmpty());
  EXPECT_FALSE(NaoPassouOnEnter);
  // Asked directly, it counts the leaving as finished.
  EXPECT_FALSE(lookup->selecionar(codigo));
  EXPECT_TRUE(NaoPassouOnEnter);
}

// The colours are set by the binder's enter and exit handlers, so they change with the focus
// alone, without any lookup. A font style of 0 means that no style flag is left.
TEST_F(VinculoTest, EnteringTakesItsFocusColoursAndLeavingGivesTheNormalOnes) {
  Vincular();
  codigo->SetText("12");
  Entrar(codigo);
  EXPECT_EQ(codigo->Color(), 0xC08000u);
  EXPECT_EQ(codigo->FontStyle(), fsBold);
  Sair();
  EXPECT_EQ(codigo->Color(), clWhite);
  EXPECT_EQ(codigo->FontStyle(), 0);
}

// A code, SQL and number of description edits that make leaving the field fail, with part of the
// message expected.
struct ErroAoSair {
  const char* descricao;
  const char* codigo;
  const char* sqlDescricao;
  const char* mensagem;  // a part of the error box's text
  int descricoes;
};
void PrintTo(const ErroAoSair& e, std::ostream* os) {
  *os << e.descricao;
}

class ErroAoSairTest : public VinculoTest, public ::testing::WithParamInterface<ErroAoSair> {};

// The failure is shown in an error box and does not escape to the caller. The bad code is removed,
// the focus stays on the field the user moved to, and NaoPassouOnEnter stays false because nothing
// was resolved.
TEST_P(ErroAoSairTest, ClearsTheFieldShowsTheErrorAndTheFormWorksOn) {
  const ErroAoSair& caso = GetParam();
  Vincular(caso.descricoes);
  sqlDescricao = QString::fromUtf8(caso.sqlDescricao);
  Mostrar();
  Entrar(codigo);
  codigo->SetText(caso.codigo);
  CaixaDeErro caixa;
  // Arranged before leaving, because the box comes up while Sair() is still running.
  AceitarCaixaDeErro(caixa);
  Sair();
  EXPECT_TRUE(caixa.mostrada);
  EXPECT_TRUE(caixa.texto.contains(QString::fromUtf8(caso.mensagem))) << caixa.texto.toStdString();
  EXPECT_EQ(codigo->Text(), "");
  EXPECT_FALSE(NaoPassouOnEnter);
  EXPECT_EQ(form.ActiveControl(), outroCodigo);
  // The form goes on working: the next code resolves.
  sqlDescricao = QString::fromUtf8(kDescricaoPorCodigo);
  Entrar(codigo);
  QTest::keyClicks(codigo, "7");
  Sair();
  EXPECT_EQ(descricao->Text(), "SETE");
}

// In the last case three edits need the columns 0, 1 and 2 but the query gives two, so index 2 is
// the one reported as out of range.
INSTANTIATE_TEST_SUITE_P(
    Erros, ErroAoSairTest,
    ::testing::Values(
        ErroAoSair{"a comma", "1,2", kDescricaoPorCodigo, "'1,2' não é um valor inteiro válido", 1},
        ErroAoSair{"a failing query", "12", "select d from tabela_inexistente where c = :0",
                   "Erro na abertura da tabela", 1},
        ErroAoSair{"no description SQL", "12", "", "Erro na abertura da tabela", 1},
        ErroAoSair{"fewer columns than description edits", "12",
                   "select 'UM', 'DOIS' where 12 = :0", "fora dos limites (2)", 3}),
    [](const auto& info) { return "Caso" + std::to_string(info.index); });

// One description edit meets a query with two columns: the first column fills it and the second is
// left unused, without an error.
TEST_F(VinculoTest, TwoColumnsFillTwoDescriptionsAndExtraColumnsAreIgnored) {
  Vincular();
  sqlDescricao = "select 'PRIMEIRA', 'SEGUNDA' where 12 = :0";
  codigo->SetText("12");
  EXPECT_TRUE(lookup->selecionar(codigo));
  EXPECT_EQ(descricao->Text(), "PRIMEIRA");
}

// The query does return a row, so the code counts as found although its value is null. The null
// date appears as the fixed text below, and no search window opens.
TEST_F(VinculoTest, ADateThatIsNullIsNotTakenForMissing) {
  Vincular();
  sqlDescricao = "select cast(null as date) where 12 = :0";
  codigo->SetText("12");
  EXPECT_TRUE(lookup->selecionar(codigo));
  EXPECT_EQ(descricao->Text(), "01/01/1500 00:00:00");
}

TEST_F(VinculoTest, NothingIsResolvedWhileASearchWindowIsOpen) {
  Vincular();
  codigo->SetText("12");
  // Set by hand to imitate an open search window. While it is true selecionar returns false
  // without a query, with single choice and with multiple selection alike, and leaves
  // NaoPassouOnEnter false.
  BotaoAtivo = true;
  auto contador = Contador();
  EXPECT_FALSE(lookup->selecionar(codigo));
  lookup->SetPermiteMultiSelecao(true);
  EXPECT_FALSE(lookup->selecionar(codigo));
  EXPECT_EQ(contador.Total(), 0);
  EXPECT_EQ(descricao->Text(), "");
  EXPECT_FALSE(NaoPassouOnEnter);
}

// The letter is stripped from 007a and the remaining digits are bound as text. Bound as a number
// they would give CÓDIGO 7, without the zeros.
TEST_F(VinculoTest, MultiSelectKeepsTheDigitsAndBindsThemAsText) {
  Vincular().SetPermiteMultiSelecao(true);
  sqlDescricao = "select 'CÓDIGO ' || cast(:0 as text)";
  codigo->SetText("007a");
  // Written after the code, because a change of the code would empty it.
  descricao->SetText("ANTIGA");
  EXPECT_TRUE(lookup->selecionar(codigo));
  EXPECT_EQ(codigo->Text(), "007");
  EXPECT_EQ(descricao->Text(), "CÓDIGO 007");
}

// The word VÁRIOS in the code field means that the codes themselves are listed in the description.
// There is no single code to look up, so selecionar returns true at once and leaves the list as it
// is.
TEST_F(VinculoTest, MultiSelectLeavesSeveralCodesAlone) {
  Vincular().SetPermiteMultiSelecao(true);
  codigo->SetText("VÁRIOS");
  descricao->SetText("1,2,3");
  auto contador = Contador();
  EXPECT_TRUE(lookup->selecionar(codigo));
  EXPECT_EQ(contador.Total(), 0);
  EXPECT_EQ(descricao->Text(), "1,2,3");
}

// The texts of the two fields and the SQL list that must come out of them.
struct ValorVarios {
  const char* codigo;
  const char* descricao;
  const char* sql;
};
void PrintTo(const ValorVarios& v, std::ostream* os) {
  *os << v.codigo << " / " << v.descricao;
}

class ValorVariosTest : public VinculoTest, public ::testing::WithParamInterface<ValorVarios> {};

// The list is made from the description when the code field says VÁRIOS, and from the code field
// itself otherwise.
TEST_P(ValorVariosTest, GivesTheCodesAsQuotedLiterals) {
  Vincular();
  codigo->SetText(QString::fromUtf8(GetParam().codigo));
  descricao->SetText(QString::fromUtf8(GetParam().descricao));
  const QString lista = lookup->obtemValorVarios();
  EXPECT_EQ(lista, QString::fromUtf8(GetParam().sql));
  // The server joins the parsed items with a bar and the result is compared with the source text
  // split at its commas. This catches a wrongly quoted literal even if the expected text had the
  // same mistake. An empty list is left out, since PostgreSQL rejects an untyped empty array.
  if (!lista.isEmpty()) {
    // Each literal reaches the server as the item it stands for.
    EXPECT_EQ(
        banco::ConsultarComoAdmin("select string_agg(x, '|') from unnest(array[" + lista + "]) x"),
        (QString::fromUtf8(GetParam().codigo) == "VÁRIOS" ? descricao->Text() : codigo->Text())
            .split(u',')
            .join(u'|'));
  }
}

// An apostrophe inside an item is doubled, so the item stays one literal. A backslash makes it an
// E literal with the backslash doubled. The blank before 7 is kept, and 1,,2 gives three items,
// the middle one empty.
INSTANTIATE_TEST_SUITE_P(Listas, ValorVariosTest,
                         ::testing::Values(ValorVarios{"VÁRIOS", "1,2,3", "'1','2','3'"},
                                           ValorVarios{"7", "SETE", "'7'"},
                                           ValorVarios{"", "SETE", ""},
                                           ValorVarios{"VÁRIOS", "", ""},
                                           ValorVarios{"VÁRIOS", "4, 7,x'); drop table pro; --",
                                                       "'4',' 7','x''); drop table pro; --'"},
                                           ValorVarios{"1,,2", "", "'1','','2'"},
                                           ValorVarios{"VÁRIOS", "1,a\\b", "'1',E'a\\\\b'"}),
                         [](const auto& info) { return "Caso" + std::to_string(info.index); });

// The conditions under which a stored snapshot is put back, and the texts expected afterwards.
struct Snapshot {
  const char* descricao;
  const char* codigoLembrado;  // the shared ConteudoDBEditAntLook
  bool dosMesmosEdits;         // 'p' on the edits the snapshot was taken from
  QStringList esperado;        // the description texts after 'p'
};
void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << s.descricao;
}

class SnapshotTest : public VinculoTest, public ::testing::WithParamInterface<Snapshot> {};

// The action 'r' stores the texts of the edits and 'p' writes them back, but only into the same
// list of edits and while a code is remembered. Either way 'p' leaves the snapshot blank, so it
// cannot be used twice.
TEST_P(SnapshotTest, PutsBackOnlyIntoTheEditsItWasTakenFrom) {
  const Snapshot& caso = GetParam();
  const QList<TEdit*> edits{descricao, descricao2};
  // Shares descricao2 with the first list on purpose: one different edit is enough for the whole
  // snapshot to be refused, and even descricao2 keeps MUDOU.
  const QList<TEdit*> outros{outraDescricao, descricao2};
  ConteudoDBEditAntLook = "12";
  descricao->SetText("DOZE");
  descricao2->SetText("DOIS");
  outraDescricao->SetText("OUTRA");
  TratarConteudodoEditDes(edits, u'r');
  EXPECT_EQ(ConteudoEditDes, (QStringList{"DOZE", "DOIS"}));
  ConteudoDBEditAntLook = caso.codigoLembrado;
  const QList<TEdit*>& destino = caso.dosMesmosEdits ? edits : outros;
  for (TEdit* e : destino) e->SetText("MUDOU");
  TratarConteudodoEditDes(destino, u'p');
  EXPECT_EQ((QStringList{destino[0]->Text(), destino[1]->Text()}), caso.esperado);
  EXPECT_EQ(ConteudoEditDes, (QStringList{"", ""}));
}

INSTANTIATE_TEST_SUITE_P(Acoes, SnapshotTest,
                         ::testing::Values(Snapshot{"same edits", "12", true, {"DOZE", "DOIS"}},
                                           Snapshot{"other edits", "12", false, {"MUDOU", "MUDOU"}},
                                           Snapshot{
                                               "no code remembered", "", true, {"MUDOU", "MUDOU"}}),
                         [](const auto& info) { return "Caso" + std::to_string(info.index); });

// The snapshot must match the edit list in length, whatever it held before: 'l' cuts three entries
// down to a single blank one, and 'r' then grows it to two.
TEST_F(VinculoTest, TheSnapshotTakesTheSizeOfTheEditList) {
  ConteudoDBEditAntLook = "1";
  ConteudoEditDes = {"A", "B", "C"};
  TratarConteudodoEditDes({descricao}, u'l');
  EXPECT_EQ(ConteudoEditDes, QStringList{""});
  descricao->SetText("UM");
  TratarConteudodoEditDes({descricao, descricao2}, u'r');
  EXPECT_EQ(ConteudoEditDes, (QStringList{"UM", ""}));
}

// What a binder is built from, spoiled one way per case.
struct Montagem {
  TEdit* campo;
  QList<TEdit*> descricoes;
  TBitBtn* busca;
  TDBEdit* semFonte;  // a data-aware edit without a data source
};
// One defect that must stop a binder from being built.
struct Construcao {
  const char* descricao;
  // Receives a complete, valid set of parts and spoils one of them.
  std::function<void(Montagem&)> estragar;
};
void PrintTo(const Construcao& c, std::ostream* os) {
  *os << c.descricao;
}

class ConstrucaoTest : public VinculoTest, public ::testing::WithParamInterface<Construcao> {};

// A destructor does not run when its constructor throws, so handlers installed before the failure
// would stay on the controls and point to a binder that no longer exists. All the checks must
// therefore come before the first installation.
TEST_P(ConstrucaoTest, FailsWithoutInstallingAnyHandler) {
  TDBEdit semFonte;
  Montagem m{codigo, {descricao}, botao, &semFonte};
  GetParam().estragar(m);
  EXPECT_THROW(TCriadorLookup(m.campo, m.descricoes, m.busca, sql), Exception);
  for (TEdit* e : {codigo, static_cast<TEdit*>(&semFonte)}) {
    EXPECT_FALSE(e->OnEnter || e->OnChange || e->OnExit || e->OnKeyPress);
  }
  EXPECT_FALSE(botao->OnClick);
}

INSTANTIATE_TEST_SUITE_P(
    Erros, ConstrucaoTest,
    ::testing::Values(Construcao{"no code field", [](Montagem& m) { m.campo = nullptr; }},
                      Construcao{"a data-aware field without data source",
                                 [](Montagem& m) { m.campo = m.semFonte; }},
                      Construcao{"no description edit", [](Montagem& m) { m.descricoes.clear(); }},
                      Construcao{"257 description edits",
                                 [](Montagem& m) {
                                   // The same edit repeated, so that each entry is valid and the
                                   // count alone is refused.
                                   m.descricoes = QList<TEdit*>(257, m.descricoes.first());
                                 }},
                      Construcao{"no button", [](Montagem& m) { m.busca = nullptr; }}),
    [](const auto& info) { return "Caso" + std::to_string(info.index); });
// The search window that the binder opened.
TFormL* Busca(QWidget* modal) {
  // The cast gives null for a window of another class, so a test that opens the wrong one reports
  // it here.
  auto* busca = qobject_cast<TFormL*>(modal);
  EXPECT_NE(busca, nullptr) << "expected the search window";
  return busca;
}

// One way of leaving a field whose code is not in the list.
struct Saida {
  const char* descricao;
  bool peloBotao;    // the code field is left for its search button
  bool comDestaque;  // the binder has a highlight rule
  // Neither 12 nor 7, so the description query finds no row.
  const char* codigo = "99";
};
void PrintTo(const Saida& s, std::ostream* os) {
  *os << s.descricao;
}

class SaidaTest : public VinculoTest, public ::testing::WithParamInterface<Saida> {};

// Leaving with an unknown code opens the search window before the focus change has finished, and
// Enter there takes the first listed row. The highlight rule and BotaoAtivo are copied inside the
// callback, since both are to be seen while the window is open.
TEST_P(SaidaTest, AnUnknownCodeOpensTheSearchAndAChoiceFillsTheField) {
  const Saida& caso = GetParam();
  Vincular();
  if (caso.comDestaque) lookup->setDestaque("d", "SETE", 0x0000FF);
  // Makes the other code field the next one in tab order, past the button and the descriptions, so
  // both ways of leaving must end there.
  QWidget::setTabOrder(codigo, outroCodigo);
  Mostrar();
  Entrar(codigo);
  QTest::keyClicks(codigo, caso.codigo);
  bool destaque = false;
  bool ativo = false;
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = Busca(modal);
    destaque = busca->usaDestaque && busca->campo == "d" && busca->condicaoCampo == "SETE";
    ativo = BotaoAtivo;
    QTest::keyClick(busca->DBGridB, Qt::Key_Return);
  });
  // By the time this returns the search window has been opened, answered and closed, so the checks
  // can follow directly.
  form.FocusControl(caso.peloBotao ? static_cast<QWidget*>(botao) : outroCodigo);
  EXPECT_TRUE(ativo);
  EXPECT_EQ(destaque, caso.comDestaque);
  EXPECT_FALSE(BotaoAtivo);
  EXPECT_TRUE(NaoPassouOnEnter);
  // The list comes up sorted on its first column, descending.
  EXPECT_EQ(codigo->Text(), "12");
  EXPECT_EQ(descricao->Text(), "DOZE");
  // Left for the button, the focus moves on after the choice (to the control after the code
  // field); left for a field, it stays there.
  EXPECT_EQ(form.ActiveControl(), outroCodigo);
}

// The limit for 32 bits is 2147483647. Larger codes must be handled as unknown and open the
// search, unlike "1,2", which is not an integer and ends in an error box.
INSTANTIATE_TEST_SUITE_P(Saidas, SaidaTest,
                         ::testing::Values(Saida{"to another field", false, false},
                                           Saida{"to the search button", true, false},
                                           Saida{"with a highlight rule", false, true},
                                           // No row can have a code beyond the 32 bits.
                                           Saida{"beyond 32 bits", false, true, "99999999999"},
                                           Saida{"beyond 64 bits", false, false,
                                                 "123456789012345678901234567890"}),
                         [](const auto& info) { return "Caso" + std::to_string(info.index); });

// Given a button, selecionar goes straight to the search list without asking for a description. It
// does so even for a button the binder was not built with, and does not apply the highlight rule
// set on the binder.
TEST_F(VinculoTest, AnyButtonOpensTheBindersOwnSearchWithoutTheHighlightRule) {
  Vincular().setDestaque("d", "SETE", 0x0000FF);
  Mostrar();
  // Starting values that the checks below refuse, so the test fails if no window opens.
  int linhas = -1;
  bool destaque = true;
  AoAbrirModal([&](QWidget* modal) {
    TFormL* busca = Busca(modal);
    linhas = busca->QueryLoc.RecordCount();
    destaque = busca->usaDestaque;
    QTest::keyClick(busca->DBGridB, Qt::Key_Escape);
  });
  // False, because Esc closes the window without a choice.
  EXPECT_FALSE(lookup->selecionar(outroBotao));
  EXPECT_EQ(linhas, 2);
  EXPECT_FALSE(destaque);
  EXPECT_EQ(pedidos.value(kSQLListaBusca), 1);
  EXPECT_EQ(pedidos.value(kSQLDescricao), 0);
}

// Both ways of opening lead to the same search, and a choice made there fills the code and its
// description.
TEST_F(VinculoTest, TheButtonsClickAndTheSpaceBarOpenTheSearch) {
  Vincular();
  Mostrar();
  Entrar(codigo);
  int buscas = 0;
  const auto escolher = [&](QWidget* modal) {
    ++buscas;
    QTest::keyClick(Busca(modal)->DBGridB, Qt::Key_Return);
  };
  AoAbrirModal(escolher);
  QTest::keyClick(codigo, Qt::Key_Space);
  EXPECT_EQ(buscas, 1);
  EXPECT_EQ(codigo->Text(), "12");
  // Registered again for the second window, before the click that opens it.
  AoAbrirModal(escolher);
  QTest::mouseClick(botao, Qt::LeftButton);
  EXPECT_EQ(buscas, 2);
  EXPECT_EQ(descricao->Text(), "DOZE");
}

// No digit remains of abc, so there is no code to look up and the window for several choices
// opens. Closing it without choosing gives false.
TEST_F(VinculoTest, MultiSelectWithoutDigitsOpensTheMultiSelectSearch) {
  Vincular().SetPermiteMultiSelecao(true);
  Mostrar();
  codigo->SetText("abc");
  QString janela;
  AoAbrirModal([&](QWidget* modal) {
    // The class name is copied while the window is open and compared after it has closed.
    janela = QString::fromLatin1(modal->metaObject()->className());
    modal->close();
  });
  EXPECT_FALSE(lookup->selecionar(codigo));
  EXPECT_EQ(janela, "TFormLAvanc");
}

// Here digits remain, so 99 is looked up first. As it is not found, the ordinary single-choice
// window opens even though multiple selection is allowed.
TEST_F(VinculoTest, MultiSelectWithAnUnknownCodeOpensTheSingleChoiceSearch) {
  Vincular().SetPermiteMultiSelecao(true);
  Mostrar();
  codigo->SetText("99");
  QString janela;
  AoAbrirModal([&](QWidget* modal) {
    janela = QString::fromLatin1(modal->metaObject()->className());
    modal->close();
  });
  EXPECT_FALSE(lookup->selecionar(codigo));
  EXPECT_EQ(janela, "TFormL");
}
}  // namespace
