/*
 * Drives the modal message dialog through Mensagem and checks what it shows and which code comes
 * back. Mensagem returns once its dialog has closed, so a test first hands AoAbrirModal a lambda
 * that inspects and answers the dialog, and then makes the call. Two parameterized suites cover
 * the look of a kind and the result of a user action; the single tests cover the scroll bar,
 * nesting, release, plain text and combined kinds. The global FormMens points at the dialog on
 * show and is null again once the outermost call is over.
 */
#include "common/Eventos.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <vector>

namespace {
struct BotaoEsperado {
  const char* nome;
  const char* legenda;
  int x;
};

// The name fields are object names for findChild, while legenda and titulo are UTF-8 texts that
// are decoded before they are compared.
struct Arranjo {
  TTipoMensagem tipo;
  std::vector<BotaoEsperado> botoes;  // left to right
  const char* icone;
  const char* titulo;
  const char* foco;
  int resultadoDoFoco;  // Enter on the focused button
};

// GoogleTest finds PrintTo by argument-dependent lookup when it prints a parameter, so the
// overload has to stay in the namespace of its type.
void PrintTo(const Arranjo& a, std::ostream* os) {
  *os << "kind " << int(a.tipo);
}

class ArranjoTest : public ::testing::TestWithParam<Arranjo> {};

// Hidden buttons are looked up as well, so all four must exist as children of the dialog whatever
// the kind.
const QStringList kBotoes{"bbSim", "bbNao", "bbCancel", "bbOk"};
const QStringList kIcones{"ImgExc",  "ImgGrav",   "ImgAdv", "ImgInfo",
                          "ImgConf", "ImgResAEC", "ImgErro"};

TEST_P(ArranjoTest, KindSetsButtonsIconTitleAndFocus) {
  const Arranjo& esperado = GetParam();
  AoAbrirModal([&](QWidget* modal) {
    auto* form = qobject_cast<TFormMens*>(modal);
    ASSERT_EQ(form, FormMens);
    QStringList visiveis;
    for (const QString& nome : kBotoes) {
      if (form->findChild<TButton*>(nome)->isVisible()) visiveis.append(nome);
    }
    // An equal count here, plus the visibility check on each expected button below, proves that no
    // unexpected button is on show.
    ASSERT_EQ(visiveis.size(), esperado.botoes.size());
    for (const BotaoEsperado& botao : esperado.botoes) {
      auto* b = form->findChild<TButton*>(botao.nome);
      EXPECT_TRUE(b->isVisible()) << botao.nome;
      EXPECT_EQ(b->text(), QString::fromUtf8(botao.legenda)) << botao.nome;
      EXPECT_EQ(b->x(), botao.x) << botao.nome;
    }
    for (const QString& nome : kIcones) {
      // The comparison is of text, so it is true for one name and false for the other six: with
      // tmErro, ImgErro must be visible and the rest hidden.
      EXPECT_EQ(form->findChild<TImage*>(nome)->isVisible(), nome == esperado.icone)
          << nome.toStdString();
    }
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(esperado.titulo));
    auto* foco = form->findChild<TButton*>(esperado.foco);
    // botaoFoco is the dialog's own record and ActiveControl the control that really holds the
    // focus; both have to agree.
    EXPECT_EQ(form->botaoFoco, foco);
    EXPECT_EQ(form->ActiveControl(), foco);
    // Enter presses the focused button and closes the dialog, which lets Mensagem return. For
    // tmExclusao the focus is on bbNao, so the result is 7.
    QTest::keyClick(foco, Qt::Key_Return);
  });
  EXPECT_EQ(Mensagem("Texto da mensagem", {esperado.tipo}), esperado.resultadoDoFoco);
}

// The buttons fill the places from the right: one sits at 300, two at 216 and 300, three at 133,
// 216 and 300. The same button therefore moves between kinds, as bbNao does from 300 in tmExclusao
// to 216 in tmGravacao. tmResAC and tmResAEC share icon and title but differ in the bbNao button
// and in the focus.
INSTANTIATE_TEST_SUITE_P(
    Tipos, ArranjoTest,
    ::testing::Values(
        Arranjo{tmExclusao,
                {{"bbSim", "&Sim", 216}, {"bbNao", "&Não", 300}},
                "ImgExc",
                "Mensagem Confirma Exclusão",
                "bbNao",
                7},
        Arranjo{tmGravacao,
                {{"bbSim", "&Sim", 133}, {"bbNao", "&Não", 216}, {"bbCancel", "&Cancelar", 300}},
                "ImgGrav",
                "Mensagem Confirma Gravação",
                "bbCancel",
                2},
        Arranjo{
            tmAdvertencia, {{"bbOk", "&OK", 300}}, "ImgAdv", "Mensagem de Advertência", "bbOk", 1},
        Arranjo{
            tmInformacao, {{"bbOk", "&OK", 300}}, "ImgInfo", "Mensagem de Informação", "bbOk", 1},
        Arranjo{tmConfirmacao,
                {{"bbSim", "&Sim", 216}, {"bbNao", "&Não", 300}},
                "ImgConf",
                "Mensagem de Confirmação",
                "bbNao",
                7},
        Arranjo{tmResAC,
                {{"bbSim", "&Alterar", 216}, {"bbCancel", "&Cancelar", 300}},
                "ImgResAEC",
                "Atenção",
                "bbCancel",
                2},
        Arranjo{tmResAEC,
                {{"bbSim", "&Alterar", 133},
                 {"bbNao", "&Excluir", 216},
                 {"bbCancel", "&Cancelar", 300}},
                "ImgResAEC",
                "Atenção",
                "bbSim",
                6},
        Arranjo{tmErro, {{"bbOk", "&OK", 300}}, "ImgErro", "Mensagem de Erro", "bbOk", 1}));

// What the user does in the open dialog, and the result it gives.
struct Acao {
  const char* descricao;
  TTipoMensagem tipo;
  // Runs while the dialog is open and has to close it, because Mensagem is still waiting.
  std::function<void(TFormMens*)> fazer;
  int resultado;
};

void PrintTo(const Acao& a, std::ostream* os) {
  *os << a.descricao;
}

void Clicar(TFormMens* form, const char* botao) {
  QTest::mouseClick(form->findChild<TButton*>(botao), Qt::LeftButton);
}

// The focus leaves the button first, so the key goes to the text. In tmGravacao the focus starts
// on bbCancel, which would give 2, yet Enter in the text gives 6, the code of bbSim.
void EnterNoTexto(TFormMens* form) {
  form->FocusControl(form->Memo1);
  QTest::keyClick(form->Memo1, Qt::Key_Return);
}

// The key goes to whichever control has the focus in the dialog, so this works for any kind
// without naming a button.
void Esc(TFormMens* form) {
  QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
}

class AcaoTest : public ::testing::TestWithParam<Acao> {};

TEST_P(AcaoTest, ReturnsTheCodeOfWhatClosedTheDialog) {
  const Acao& acao = GetParam();
  AoAbrirModal([&](QWidget* modal) { acao.fazer(qobject_cast<TFormMens*>(modal)); });
  EXPECT_EQ(Mensagem("Texto", {acao.tipo}), acao.resultado) << acao.descricao;
}

// The code belongs to the button and not to its caption: bbSim gives 6 both as "Sim" and as
// "Alterar". Esc and the close box give 2 even for tmAdvertencia, which has no cancel button on
// show.
INSTANTIATE_TEST_SUITE_P(
    Acoes, AcaoTest,
    ::testing::Values(
        Acao{"warning: click OK", tmAdvertencia, [](TFormMens* f) { Clicar(f, "bbOk"); }, 1},
        Acao{"warning: Esc", tmAdvertencia, Esc, 2},
        Acao{"warning: close box", tmAdvertencia, [](TFormMens* f) { f->close(); }, 2},
        Acao{"warning: Enter in the text presses OK", tmAdvertencia, EnterNoTexto, 1},
        Acao{"saving: Enter in the text presses Sim", tmGravacao, EnterNoTexto, 6},
        Acao{"saving: click Sim", tmGravacao, [](TFormMens* f) { Clicar(f, "bbSim"); }, 6},
        Acao{"saving: click Não", tmGravacao, [](TFormMens* f) { Clicar(f, "bbNao"); }, 7},
        Acao{"saving: Esc", tmGravacao, Esc, 2},
        Acao{"change/delete: Alterar", tmResAEC, [](TFormMens* f) { Clicar(f, "bbSim"); }, 6},
        Acao{"change/delete: Excluir", tmResAEC, [](TFormMens* f) { Clicar(f, "bbNao"); }, 7},
        Acao{"change/delete: Cancelar", tmResAEC, [](TFormMens* f) { Clicar(f, "bbCancel"); }, 2},
        Acao{"saving: the user moves the focus to Não and presses Enter", tmGravacao,
             [](TFormMens* f) {
               // Enter on a focused button presses that button: 7 for bbNao, not the 6 that Enter
               // gives from the text.
               f->FocusControl(f->bbNao);
               QTest::keyClick(f->bbNao, Qt::Key_Return);
             },
             7}));

TEST(Mensagem, VerticalScrollBarOnlyAboveSevenLines) {
  // The limit counts lines as wrapped, not just line breaks: the 800 characters of the repeated
  // word hold no break and still need the bar, while 40 characters do not. The policy is fixed to
  // on or off in each case.
  for (const auto& [texto, barra] :
       std::vector<std::pair<QString, bool>>{{"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", false},
                                             {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", true},
                                             {QString("palavra ").repeated(100), true},
                                             {QString("palavra ").repeated(5), false},
                                             {"", false}}) {
    // The init capture copies the structured binding into an ordinary lambda variable, which also
    // works with compilers that refuse to capture the binding itself.
    AoAbrirModal([&, barra = barra](QWidget* modal) {
      auto* form = qobject_cast<TFormMens*>(modal);
      EXPECT_EQ(form->Memo1->verticalScrollBarPolicy(),
                barra ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      Esc(form);
    });
    Mensagem(texto, {tmInformacao});
  }
}

TEST(Mensagem, DialogIsOwnTopLevelWindowFlashesEverySecondAndIsReleasedAfterwards) {
  // A QPointer turns null when its object is destroyed, so it can be asked about the dialog after
  // the release.
  QPointer<TFormMens> dialogo;
  AoAbrirModal([&](QWidget* modal) {
    dialogo = qobject_cast<TFormMens*>(modal);
    EXPECT_EQ(dialogo->parentWidget(), nullptr);
    EXPECT_EQ(dialogo->windowType(), Qt::Dialog);
    EXPECT_EQ(dialogo->size(), QSize(377, 158));
    // The text was passed with a lone carriage return, which must count as a line break.
    EXPECT_EQ(dialogo->Memo1->toPlainText(), "linha 1\nlinha 2");
    EXPECT_TRUE(dialogo->Timer1->isActive());
    EXPECT_EQ(dialogo->Timer1->interval(), 1000);
    Clicar(dialogo, "bbOk");
  });
  EXPECT_EQ(Mensagem("linha 1\rlinha 2", {tmInformacao}), 1);
  EXPECT_EQ(FormMens, nullptr);
  // FormMens is already null when Mensagem returns, but the deletion of the dialog may still be
  // queued; running the events lets it happen before the check.
  ProcessarEventos();
  EXPECT_TRUE(dialogo.isNull());
}

TEST(Mensagem, AMessageShownWhileAnotherIsOpenReleasesOnlyItsOwnDialog) {
  QPointer<TFormMens> externo;
  QPointer<TFormMens> interno;
  AoAbrirModal([&](QWidget* modal) {
    externo = qobject_cast<TFormMens*>(modal);
    // The inner answer is registered from inside the outer one, just before the inner call, so
    // that it meets the second dialog and not the first.
    AoAbrirModal([&](QWidget* segundo) {
      interno = qobject_cast<TFormMens*>(segundo);
      EXPECT_EQ(FormMens, interno.data());
      Esc(interno);
    });
    EXPECT_EQ(Mensagem("Interna", {tmInformacao}), 2);
    // The inner call must restore the global, not just clear it. FormMens goes from null to
    // externo, interno, externo and back to null.
    EXPECT_EQ(FormMens, externo.data());
    Esc(externo);
  });
  EXPECT_EQ(Mensagem("Externa", {tmAdvertencia}), 2);
  EXPECT_EQ(FormMens, nullptr);
  ProcessarEventos();
  EXPECT_TRUE(externo.isNull());
  EXPECT_TRUE(interno.isNull());
}

TEST(Mensagem, ADialogDestroyedWhileShownLeavesFormMensEmptyAndTheNextMessageWorks) {
  // The dialog is released while Mensagem still waits on it. The call must end as a cancel, 2, and
  // leave no stale pointer in FormMens for the next message to trip over.
  AoAbrirModal([](QWidget* modal) { qobject_cast<TFormMens*>(modal)->Release(); });
  EXPECT_EQ(Mensagem("Liberada", {tmInformacao}), 2);
  EXPECT_EQ(FormMens, nullptr);
  AoAbrirModal([](QWidget* modal) { Esc(qobject_cast<TFormMens*>(modal)); });
  EXPECT_EQ(Mensagem("Seguinte", {tmInformacao}), 2);
  EXPECT_EQ(FormMens, nullptr);
}

TEST(Mensagem, TheTextIsShownAsPlainText) {
  AoAbrirModal([](QWidget* modal) {
    auto* form = qobject_cast<TFormMens*>(modal);
    // Had the text been read as HTML, the tags would be gone and this would return "Código 12a".
    EXPECT_EQ(form->Memo1->toPlainText(), "Código <b>12a</b>");
    Esc(form);
  });
  Mensagem("Código <b>12a</b>", {tmAdvertencia});
}

// The icons and buttons of both kinds stay visible together, while title and focus come from one
// kind alone: here tmInformacao, hence bbOk rather than the bbNao of tmExclusao.
TEST(Mensagem, SeveralKindsAccumulateMovesAndTheHighestKindSetsTitleAndFocus) {
  AoAbrirModal([&](QWidget* modal) {
    auto* form = qobject_cast<TFormMens*>(modal);
    EXPECT_EQ(form->windowTitle(), "Mensagem de Informação");
    EXPECT_EQ(form->botaoFoco, form->bbOk);
    EXPECT_TRUE(form->ImgExc->isVisible());
    EXPECT_TRUE(form->ImgInfo->isVisible());
    EXPECT_TRUE(form->bbSim->isVisible());
    EXPECT_TRUE(form->bbOk->isVisible());
    Esc(form);
  });
  EXPECT_EQ(Mensagem("Texto", {tmExclusao, tmInformacao}), 2);
}
}  // namespace
