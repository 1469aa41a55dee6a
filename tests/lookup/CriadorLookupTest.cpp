/*
 * Exercises a lookup object built from a code edit, description edits, a search button and an SQL
 * callback, and then the reset of the global lookup state. Tests that need handlers or a data
 * source on the controls attach them before building the lookup, which picks them up at
 * construction. The reset is checked from a table in which each row pairs a change to one global
 * with a probe for its start value; one test body runs reset, probe, change, probe, reset, probe.
 */
#include "common/Eventos.h"
#include "lookup/EventosLooKup.h"
#include "lookup/UnL.h"
#include "lookup/UnLAvanc.h"
#include "platform/Exception.h"
#include "platform/ui/DBControls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
class CriadorLookupTest : public ::testing::Test {
 protected:
  TEdit codigo;
  TEdit descricao;
  TBitBtn botao{"..."};
  TELookUpSQL sql = [](QObject*, uint8_t evento) {
    return evento == kSQLDescricao ? QStringLiteral("select 'descrição'") : QString();
  };
};

TEST_F(CriadorLookupTest, KeepsWhatItIsGivenWithTheDefaultOptions) {
  TCriadorLookup lookup(&codigo, {&descricao}, &botao, sql);
  EXPECT_EQ(lookup.EditCodigo(), &codigo);
  EXPECT_EQ(lookup.EditDes, QList<TEdit*>{&descricao});
  EXPECT_TRUE(lookup.EditDesAux.isEmpty());
  EXPECT_EQ(lookup.BotaoBusca(), &botao);
  EXPECT_EQ(lookup.DataSet(), nullptr);
  EXPECT_EQ(lookup.SQL()(&codigo, kSQLDescricao), "select 'descrição'");
  EXPECT_TRUE(lookup.PermiteSomenteNumeros());
  EXPECT_TRUE(lookup.BuscaUnica());
  EXPECT_FALSE(lookup.PermiteMultiSelecao());
  EXPECT_EQ(lookup.Destaque(), nullptr);
  EXPECT_EQ(lookup.ConteudoNaEntrada, "");
  EXPECT_FALSE(lookup.OnEnterAtual());
  EXPECT_FALSE(lookup.OnChangeAtual());
  EXPECT_FALSE(lookup.OnExitAtual());
  EXPECT_FALSE(lookup.OnKeyPressAtual());
  EXPECT_FALSE(lookup.OnClickAtual());
}

TEST_F(CriadorLookupTest, RecordsTheHandlersTheControlsAlreadyHad) {
  QStringList chamados;
  // These lambdas hold a reference to the local list while the controls belong to the fixture, so
  // they must not fire after the test body returns.
  codigo.OnEnter = [&](QObject*) { chamados << "enter"; };
  codigo.OnChange = [&](QObject*) { chamados << "change"; };
  codigo.OnExit = [&](QObject*) { chamados << "exit"; };
  codigo.OnKeyPress = [&](QObject*, QChar&) { chamados << "key"; };
  botao.OnClick = [&](QObject*) { chamados << "click"; };
  TCriadorLookup lookup(&codigo, {&descricao}, &botao, sql);
  QChar tecla = u'1';
  lookup.OnEnterAtual()(&codigo);
  lookup.OnChangeAtual()(&codigo);
  lookup.OnExitAtual()(&codigo);
  lookup.OnKeyPressAtual()(&codigo, tecla);
  lookup.OnClickAtual()(&botao);
  EXPECT_EQ(chamados, (QStringList{"enter", "change", "exit", "key", "click"}));
}

TEST_F(CriadorLookupTest, ADataAwareCodeFieldGivesItsDataSetAndDisplayedText) {
  TFDQuery query;
  TDataSource fonte;
  fonte.SetDataSet(&query);
  TDBEdit codigoDB;
  codigoDB.SetDataSource(&fonte);
  // The leading zeros would be lost if the text passed through a number.
  codigoDB.setText("0042");
  TCriadorLookup lookup(&codigoDB, {&descricao}, &botao, sql);
  EXPECT_EQ(lookup.DataSet(), &query);
  EXPECT_EQ(lookup.EditCodigoTexto(), "0042");
}

TEST_F(CriadorLookupTest, OptionsAndControlsCanBeChanged) {
  TCriadorLookup lookup(&codigo, {&descricao}, &botao, sql);
  lookup.SetPermiteSomenteNumeros(false);
  lookup.SetBuscaUnica(false);
  lookup.SetPermiteMultiSelecao(true);
  TEdit outroCodigo;
  outroCodigo.setText("7");
  lookup.SetEditCodigo(&outroCodigo);
  EXPECT_FALSE(lookup.PermiteSomenteNumeros());
  EXPECT_FALSE(lookup.BuscaUnica());
  EXPECT_TRUE(lookup.PermiteMultiSelecao());
  EXPECT_EQ(lookup.EditCodigoTexto(), "7");
  // Without a code edit the text reads as empty. This also detaches outroCodigo, which is declared
  // after the lookup and therefore destroyed before it.
  lookup.SetEditCodigo(nullptr);
  EXPECT_EQ(lookup.EditCodigoTexto(), "");
}

TEST_F(CriadorLookupTest, ASecondHighlightRuleReplacesTheFirst) {
  TCriadorLookup lookup(&codigo, {&descricao}, &botao, sql);
  lookup.setDestaque("situacao", "I", 0x0000FF);
  // Differs from the first rule in all three values, so a rule merged from both would fail one of
  // the checks below.
  lookup.setDestaque("ativo", "N", 0x00FF00);
  ASSERT_NE(lookup.Destaque(), nullptr);
  EXPECT_EQ(lookup.Destaque()->Campo(), "ativo");
  EXPECT_EQ(lookup.Destaque()->CondicaoCampo(), "N");
  EXPECT_EQ(lookup.Destaque()->CorDeDestaque(), 0x00FF00u);
}

TEST_F(CriadorLookupTest, AuxiliaryDescriptionsAreReplacedByEachCall) {
  TCriadorLookup lookup(&codigo, {&descricao}, &botao, sql);
  TEdit a, b, c;
  lookup.setEditDesAux({&a, &b, &c});
  EXPECT_EQ(lookup.EditDesAux, (QList<TEdit*>{&a, &b, &c}));
  // Appending would give a, b, c, b and overwriting from the front b, b, c; a list holding just b
  // shows that the old one was dropped.
  lookup.setEditDesAux({&b});
  EXPECT_EQ(lookup.EditDesAux, QList<TEdit*>{&b});
}

TEST_F(CriadorLookupTest, DescriptionListsHoldOneTo256Edits) {
  EXPECT_THROW(TCriadorLookup(&codigo, {}, &botao, sql), EListError);
  // One edit repeated 256 times is accepted, so the limit counts entries and not distinct edits; 0
  // and 257 entries raise EListError.
  TCriadorLookup lookup(&codigo, QList<TEdit*>(256, &descricao), &botao, sql);
  EXPECT_EQ(lookup.EditDes.size(), 256);
  EXPECT_THROW(lookup.setEditDesAux(QList<TEdit*>(257, &descricao)), EListError);
  EXPECT_THROW(lookup.setEditDesAux({}), EListError);
}

// One piece of the lookup state: how a test moves it away from its start, and whether it is there.
struct PecaDoEstado {
  const char* nome;
  std::function<void()> mudar;
  // Runs three times in a passing case, so it must leave the piece it probes as it found it.
  std::function<bool()> noInicio;
};

class ReinicioDoEstadoTest : public ::testing::TestWithParam<PecaDoEstado> {};

TEST_P(ReinicioDoEstadoTest, PutsThePieceBackToItsStart) {
  ReiniciarEstadoLookup();
  ASSERT_TRUE(GetParam().noInicio());
  GetParam().mudar();
  // Without this check a change that had no effect would let the final expectation pass for
  // nothing.
  ASSERT_FALSE(GetParam().noInicio());
  ReiniciarEstadoLookup();
  EXPECT_TRUE(GetParam().noInicio());
}

TEdit& UmaDescricao() {
  // Static so that the change and the probe work on the same edit, and so that a pointer kept in
  // the lookup state stays valid between cases.
  static TEdit descricao;
  return descricao;
}

// Real windows for the two window pointers; the reset forgets them, it does not release them.
TFormL& UmaJanelaL() {
  static TFormL janela;
  return janela;
}
TFormLAvanc& UmaJanelaLAvanc() {
  static TFormLAvanc janela;
  return janela;
}

INSTANTIATE_TEST_SUITE_P(
    EstadoLookup, ReinicioDoEstadoTest,
    ::testing::Values(
        PecaDoEstado{"NaoPassouOnEnter", [] { NaoPassouOnEnter = true; },
                     [] { return !NaoPassouOnEnter; }},
        PecaDoEstado{"BotaoAtivo", [] { BotaoAtivo = true; }, [] { return !BotaoAtivo; }},
        PecaDoEstado{"ConteudoDBEditAntLook", [] { ConteudoDBEditAntLook = "12"; },
                     [] { return ConteudoDBEditAntLook.isEmpty(); }},
        PecaDoEstado{"ColAntDBGridBL", [] { ColAntDBGridBL = 3; },
                     [] { return ColAntDBGridBL == 0; }},
        PecaDoEstado{"ConteudoEditDes", [] { ConteudoEditDes = {"Fornecedor"}; },
                     [] { return ConteudoEditDes.isEmpty(); }},
        // Seen through 'p': the snapshot goes back only into the edits it was taken from.
        PecaDoEstado{"DonoDoConteudoEditDes",
                     [] {
                       ConteudoDBEditAntLook = "12";
                       // Takes the snapshot and ties it to this edit.
                       TratarConteudodoEditDes({&UmaDescricao()}, u'r');
                     },
                     [] {
                       // The owner is probed by its effect. While this edit is still recorded, 'p'
                       // writes ANTIGA over ATUAL and the probe gives false; after a reset no
                       // owner matches, ATUAL stays and the probe gives true. The two globals are
                       // filled for the call and cleared again afterwards.
                       ConteudoDBEditAntLook = "12";
                       ConteudoEditDes = {"ANTIGA"};
                       UmaDescricao().SetText("ATUAL");
                       TratarConteudodoEditDes({&UmaDescricao()}, u'p');
                       ConteudoDBEditAntLook.clear();
                       ConteudoEditDes.clear();
                       return UmaDescricao().Text() == "ATUAL";
                     }},
        PecaDoEstado{"FormL", [] { FormL = &UmaJanelaL(); }, [] { return FormL == nullptr; }},
        PecaDoEstado{"FormLAvanc", [] { FormLAvanc = &UmaJanelaLAvanc(); },
                     [] { return FormLAvanc == nullptr; }},
        PecaDoEstado{"Escolheu", [] { Escolheu = true; }, [] { return !Escolheu; }},
        PecaDoEstado{"TipoCampo", [] { TipoCampo = 1; }, [] { return TipoCampo == 0; }},
        PecaDoEstado{"UnLAvanc::Escolheu", [] { UnLAvanc::Escolheu = true; },
                     [] { return !UnLAvanc::Escolheu; }},
        PecaDoEstado{"UnLAvanc::TipoCampo", [] { UnLAvanc::TipoCampo = 1; },
                     [] { return UnLAvanc::TipoCampo == 0; }}),
    [](const ::testing::TestParamInfo<PecaDoEstado>& info) {
      std::string nome = info.param.nome;
      // gtest accepts only letters, digits and underscores in these names, and they must be
      // unique: UnLAvanc::Escolheu becomes UnLAvancEscolheu, which stays distinct from Escolheu.
      std::erase(nome, ':');
      return nome;
    });
}  // namespace
