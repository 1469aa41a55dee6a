/*
 * Pins down how a form moves its active control between edits, and how keys and errors travel
 * through event handlers. Handlers write to a log, so a test makes a move and compares the whole
 * sequence. The rule behind the focus tests is that the active control changes first, then the old
 * control's exit runs, then the new one's enter; a handler that moves the focus again overrides
 * what was pending. Modal windows opened in between must not add or repeat events. The remaining
 * tests cover a radio group, the mapping of keys to characters and the error box for exceptions.
 */
#include "platform/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace {
// A shown, active form with three edits whose enter and exit events are logged.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(fForm.get());
    for (const char* nome : {"A", "B", "C"}) {
      auto* edit = new TEdit(fForm.get());
      // The log and the parameterised tests tell the edits apart by this name.
      edit->setObjectName(nome);
      edit->OnEnter = [this](QObject* s) { fLog << "enter " + s->objectName(); };
      edit->OnExit = [this](QObject* s) { fLog << "exit " + s->objectName(); };
      layout->addWidget(edit);
      fEdits.append(edit);
    }
    fForm->show();
    QApplication::setActiveWindow(fForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fForm.get()));
    fForm->FocusControl(A());
    // Lets events still queued from showing and focusing arrive before the log is cleared; a late
    // "enter A" would otherwise end up in the test's own log. Each test thus starts with A active
    // and an empty log.
    QApplication::processEvents();
    fLog.clear();
  }
  TEdit* A() { return fEdits[0]; }
  TEdit* B() { return fEdits[1]; }
  TEdit* C() { return fEdits[2]; }
  // Opens a modal form and closes it at once.
  static void AbrirEFecharModal() {
    TForm modal;
    modal.resize(100, 50);
    // Must be arranged before ShowModal, which does not return until the modal result is set.
    AoAbrirModal([](QWidget* w) { qobject_cast<TForm*>(w)->SetModalResult(mrOk); });
    modal.ShowModal();
  }

  std::unique_ptr<TForm> fForm = std::make_unique<TForm>();
  QList<TEdit*> fEdits;
  QStringList fLog;
};

TEST_F(FormTest, TabAClickAndTheProgramEachMoveTheActiveControlWithExitThenEnter) {
  QTest::keyClick(A(), Qt::Key_Tab);
  EXPECT_EQ(fLog, (QStringList{"exit A", "enter B"}));
  fLog.clear();
  QTest::mouseClick(C(), Qt::LeftButton);
  EXPECT_EQ(fLog, (QStringList{"exit B", "enter C"}));
  fLog.clear();
  A()->SetFocus();
  // No events are processed between SetFocus and this check, so both handlers have to run inside
  // the call.
  EXPECT_EQ(fLog, (QStringList{"exit C", "enter A"}));
  EXPECT_EQ(fForm->ActiveControl(), A());
}

TEST_F(FormTest, AModalWindowOpeningAndClosingFiresNeither) {
  AbrirEFecharModal();
  // Gives the form back the activation that the modal window took. Qt moves its keyboard focus on
  // both occasions, and none of that may reach the log.
  QApplication::setActiveWindow(fForm.get());
  QApplication::processEvents();
  EXPECT_EQ(fLog, QStringList());
  EXPECT_EQ(fForm->ActiveControl(), A());
}

TEST_F(FormTest, AnExitHandlerThatMovesTheFocusDropsThePendingEnter) {
  A()->OnExit = [this](QObject*) {
    fLog << "exit A";
    // Runs while B is already the target. B's pending enter is dropped, and A, which is already
    // leaving, gets no second exit.
    C()->SetFocus();
  };
  QTest::keyClick(A(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(fLog, (QStringList{"exit A", "enter C"}));
  EXPECT_EQ(fForm->ActiveControl(), C());
}

TEST_F(FormTest, TheWindowActiveAgainDuringAnExitHandlerDoesNotEnterTheNextControlEarly) {
  A()->OnExit = [this](QObject*) {
    fLog << "exit A begins";
    // Opens and closes a window inside the exit handler, then activates the form again. Qt
    // restores the focus at that point, and B's enter must still wait until this handler has
    // returned.
    AbrirEFecharModal();
    QApplication::setActiveWindow(fForm.get());
    QApplication::processEvents();
    fLog << "exit A ends";
  };
  QTest::keyClick(A(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(fLog, (QStringList{"exit A begins", "exit A ends", "enter B"}));
  EXPECT_EQ(fForm->ActiveControl(), B());
}

TEST_F(FormTest, SetFocusWhileAModalWindowIsOpenChangesTheActiveControlAtOnce) {
  TForm modal;
  modal.resize(100, 50);
  AoAbrirModal([&](QWidget*) {
    // The modal window blocks the form, so Qt's own focus cannot follow yet. The active control
    // and the events may not wait for it.
    C()->SetFocus();
    EXPECT_EQ(fForm->ActiveControl(), C());
    EXPECT_EQ(fLog, (QStringList{"exit A", "enter C"}));
    modal.SetModalResult(mrOk);
  });
  modal.ShowModal();
  QApplication::setActiveWindow(fForm.get());
  QApplication::processEvents();
  // Checked again once the form is active, because the focus that now reaches C must not fire the
  // events a second time.
  EXPECT_EQ(fLog, (QStringList{"exit A", "enter C"}));
}

TEST_F(FormTest, SelectNextMovesOneControlForwardAsTabDoesAndSkipsDisabledOnes) {
  B()->setEnabled(false);
  fForm->SelectNext();
  EXPECT_EQ(fForm->ActiveControl(), C());
  EXPECT_EQ(fLog, (QStringList{"exit A", "enter C"}));
  // Unlike other tests, this one does not activate the form again, so SelectNext must still know
  // that C is the current control.
  AbrirEFecharModal();
  fForm->SelectNext();  // wraps round, also right after a modal window closed
  EXPECT_EQ(fForm->ActiveControl(), A());
}

TEST_F(FormTest, KeyPreviewSeesTheCharacterFirstAndHandlersDiscardOrReplaceIt) {
  fForm->KeyPreview = true;
  fForm->OnKeyPress = [this](QObject*, QChar& key) {
    fLog << "form " + QString(key);
    // A null character ends the key's journey: the edit's handler is never called for x.
    if (key == u'x') key = QChar();
  };
  A()->OnKeyPress = [this](QObject*, QChar& key) {
    fLog << "edit " + QString(key);
    if (key == u'1') key = u'2';
  };
  QTest::keyClicks(A(), "ax1");
  // From "ax1", a passes unchanged, x is dropped by the form, and 1 is replaced with 2 by the
  // edit.
  EXPECT_EQ(A()->Text(), "a2");
  EXPECT_EQ(fLog, (QStringList{"form a", "edit a", "form x", "form 1", "edit 1"}));
}

TEST_F(FormTest, ComposedCharactersPassTheKeyPressHandlers) {
  A()->OnKeyPress = [](QObject*, QChar& key) {
    if (!key.isDigit()) key = QChar();
  };
  QInputMethodEvent composto;
  // An input method delivers both characters in one event without key presses. The handler must
  // still see them one by one: á is refused and 1 stays.
  composto.setCommitString("á1");
  QApplication::sendEvent(A(), &composto);
  EXPECT_EQ(A()->Text(), "1");
}

TEST_F(FormTest, AFormReleasedInItsOwnModalLoopEndsTheLoop) {
  // Allocated with new because Release deletes the form. The QPointer turns null on deletion, so
  // the last check shows that the form is gone once ShowModal has returned.
  QPointer<TForm> modal = new TForm;
  AoAbrirModal([](QWidget* w) { qobject_cast<TForm*>(w)->Release(); });
  EXPECT_EQ(modal->ShowModal(), mrCancel);
  EXPECT_TRUE(modal.isNull());
}

// How the focus leaves A for B, and which handler sends it on to C instead.
enum class Movimento { Tab, Clique, Programa };
enum class Desvio { Nenhum, NaSaidaDeA, NaEntradaDeB };

struct MudancaDeFoco {
  Movimento movimento;
  Desvio desvio;
  QStringList eventos;  // each with the active control inside the handler
  const char* ativoNoFim;
};

// Prints positions in the enums: movimento 0 is Tab, 1 Clique and 2 Programa; desvio 0 is Nenhum,
// 1 NaSaidaDeA and 2 NaEntradaDeB.
void PrintTo(const MudancaDeFoco& m, std::ostream* os) {
  *os << "movimento " << int(m.movimento) << ", desvio " << int(m.desvio);
}

class FocoTest : public FormTest, public ::testing::WithParamInterface<MudancaDeFoco> {};

TEST_P(FocoTest, TheActiveControlIsTheTargetDuringTheExitAndAHandlersRedirectWins) {
  const MudancaDeFoco& m = GetParam();
  for (TEdit* edit : fEdits) {
    // Replaces the logging of SetUp with entries such as "exit A [B]", where the brackets hold the
    // active control at that moment, or nothing if there is none.
    const auto registrar = [this](const char* evento, TEdit* edit) {
      const QWidget* ativo = fForm->ActiveControl();
      fLog << QStringLiteral("%1 %2 [%3]")
                  .arg(QString::fromLatin1(evento), edit->objectName(),
                       ativo ? ativo->objectName() : QString());
    };
    // Captures by copy, since registrar and edit are locals of this loop and are gone when the
    // handler runs.
    edit->OnExit = [=, this](QObject*) {
      registrar("exit", edit);
      // Redirects only after logging, so the entry comes before those that the redirect causes.
      if (m.desvio == Desvio::NaSaidaDeA && edit == A()) C()->SetFocus();
    };
    edit->OnEnter = [=, this](QObject*) {
      registrar("enter", edit);
      if (m.desvio == Desvio::NaEntradaDeB && edit == B()) C()->SetFocus();
    };
  }
  switch (m.movimento) {
    case Movimento::Tab:
      QTest::keyClick(A(), Qt::Key_Tab);
      break;
    case Movimento::Clique:
      QTest::mouseClick(B(), Qt::LeftButton);
      break;
    case Movimento::Programa:
      B()->SetFocus();
      break;
  }
  QApplication::processEvents();
  EXPECT_EQ(fLog, m.eventos);
  ASSERT_NE(fForm->ActiveControl(), nullptr);
  EXPECT_EQ(fForm->ActiveControl()->objectName(), m.ativoNoFim);
  // The form's active control and Qt's focus widget are tracked separately and must agree once
  // events have settled.
  EXPECT_EQ(QApplication::focusWidget(), fForm->ActiveControl());
}

const QStringList kSemDesvio{"exit A [B]", "enter B [B]"};
// B was the target during the exit but was never entered, so it has neither an enter nor an exit.
const QStringList kDesvioNaSaida{"exit A [B]", "enter C [C]"};
// Here B was entered before the redirect, so it gets a proper exit, with C already active.
const QStringList kDesvioNaEntrada{"exit A [B]", "enter B [B]", "exit B [C]", "enter C [C]"};

INSTANTIATE_TEST_SUITE_P(
    Movimentos, FocoTest,
    ::testing::Values(MudancaDeFoco{Movimento::Tab, Desvio::Nenhum, kSemDesvio, "B"},
                      MudancaDeFoco{Movimento::Tab, Desvio::NaSaidaDeA, kDesvioNaSaida, "C"},
                      MudancaDeFoco{Movimento::Tab, Desvio::NaEntradaDeB, kDesvioNaEntrada, "C"},
                      MudancaDeFoco{Movimento::Clique, Desvio::Nenhum, kSemDesvio, "B"},
                      MudancaDeFoco{Movimento::Clique, Desvio::NaSaidaDeA, kDesvioNaSaida, "C"},
                      MudancaDeFoco{Movimento::Clique, Desvio::NaEntradaDeB, kDesvioNaEntrada, "C"},
                      MudancaDeFoco{Movimento::Programa, Desvio::Nenhum, kSemDesvio, "B"},
                      MudancaDeFoco{Movimento::Programa, Desvio::NaSaidaDeA, kDesvioNaSaida, "C"},
                      MudancaDeFoco{Movimento::Programa, Desvio::NaEntradaDeB, kDesvioNaEntrada,
                                    "C"}));

TEST_F(FormTest, AClickOnAButtonThatTabSkipsMakesItActiveBeforeTheExitRuns) {
  auto* botao = new TBitBtn(QStringLiteral("..."), fForm.get());
  botao->setObjectName(QStringLiteral("bbLook"));
  botao->SetTabStop(false);
  fForm->layout()->addWidget(botao);
  // Lets the layout give the new button its place before it is clicked.
  QApplication::processEvents();
  const QWidget* ativoNaSaida = nullptr;
  A()->OnExit = [&](QObject*) { ativoNaSaida = fForm->ActiveControl(); };
  QTest::mouseClick(botao, Qt::LeftButton);
  EXPECT_EQ(ativoNaSaida, botao);
  EXPECT_EQ(fForm->ActiveControl(), botao);
}

// An index that names no item leaves none selected, as -1 reads back.
TEST(TRadioGroup, SetItemIndexSelectsThatItemOrNone) {
  TRadioGroup grupo(QStringLiteral("Grupo"), {"a", "b", "c"}, 2);
  // Steps run in order on one group. Index 3 is just past the last of three items and reads back
  // as -1; the repeated -1 at the end clears a group that has nothing selected.
  const struct {
    int indice;
    int lido;
  } passos[] = {{1, 1}, {-1, -1}, {2, 2}, {3, -1}, {0, 0}, {-1, -1}, {-1, -1}};
  for (const auto& [indice, lido] : passos) {
    grupo.SetItemIndex(indice);
    EXPECT_EQ(grupo.ItemIndex(), lido) << indice;
    // Counts the checked buttons too, because the index could read correctly while the buttons
    // showed something else.
    int marcados = 0;
    for (QWidget* botao : grupo.Botoes()) {
      marcados += qobject_cast<QRadioButton*>(botao)->isChecked();
    }
    EXPECT_EQ(marcados, lido < 0 ? 0 : 1) << indice;
  }
}

TEST_F(FormTest, AKeyHandlerThatRaisesDropsTheCharacter) {
  for (const bool previa : {false, true}) {
    SCOPED_TRACE(previa ? "key preview" : "edit");
    const TKeyPressEvent falhar = [](QObject*, QChar& key) {
      // Only the space raises, so 1 and 2 are typed normally and the text must end as "12".
      if (key == u' ') throw Exception("Falhou");
    };
    fForm->KeyPreview = previa;
    // Exactly one of the two handlers raises in each round; the other is emptied, which also
    // removes the one left from the round before.
    fForm->OnKeyPress = previa ? falhar : TKeyPressEvent();
    A()->OnKeyPress = previa ? TKeyPressEvent() : falhar;
    A()->SetText(QString());
    CaixaDeErro caixa;
    AceitarCaixaDeErro(caixa);
    QTest::keyClicks(A(), "12 ");
    // There is no waiting here: the box must have been shown by the time keyClicks returns.
    EXPECT_TRUE(caixa.mostrada);
    EXPECT_EQ(A()->Text(), "12");
  }
}

struct Tecla {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  // The expected character code, or 0 when the key must not count as a character.
  int caractere;
};

void PrintTo(const Tecla& t, std::ostream* os) {
  *os << "key " << int(t.key) << ", modifiers " << int(t.modifiers);
}

class KeyCharTest : public ::testing::TestWithParam<Tecla> {};

TEST_P(KeyCharTest, KeysReachHandlersAsTheCharactersTheyType) {
  const Tecla& t = GetParam();
  const QKeyEvent event(QEvent::KeyPress, t.key, t.modifiers, QString::fromUtf8(t.text));
  EXPECT_EQ(KeyChar(event).unicode(), t.caractere);
}

// Ctrl with a letter gives the letter's place in the alphabet: V is 22 and C is 3, even when the
// event carries no text. Delete and Tab do carry text but must still give 0.
INSTANTIATE_TEST_SUITE_P(Teclas, KeyCharTest,
                         ::testing::Values(Tecla{Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
                                           Tecla{Qt::Key_Return, Qt::NoModifier, "\r", 13},
                                           Tecla{Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
                                           Tecla{Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
                                           Tecla{Qt::Key_V, Qt::ControlModifier, "\x16", 22},
                                           Tecla{Qt::Key_C, Qt::ControlModifier, "", 3},
                                           Tecla{Qt::Key_A, Qt::NoModifier, "a", 'a'},
                                           Tecla{Qt::Key_Ccedilla, Qt::NoModifier, "ç", 0xE7},
                                           Tecla{Qt::Key_Delete, Qt::NoModifier, "\x7f", 0},
                                           Tecla{Qt::Key_Tab, Qt::NoModifier, "\t", 0},
                                           Tecla{Qt::Key_Left, Qt::NoModifier, "", 0}));

// Dispatch must catch what the function throws and return normally. A full stop is added only
// where the message lacks one, and std exceptions are treated like the platform's own.
TEST(Dispatch, AnExceptionFromAHandlerEndsInTheDefaultErrorBox) {
  for (const auto& [lancar, texto] : std::vector<std::pair<std::function<void()>, QString>>{
           {[] { throw Exception("Falhou"); }, "Falhou."},
           {[] { throw Exception("Já tem ponto."); }, "Já tem ponto."},
           {[] { throw std::runtime_error("outra"); }, "outra."},
           {[] { throw Exception("Código <b>12a</b> inválido"); },
            "Código <b>12a</b> inválido."}}) {
    CaixaDeErro caixa;
    AceitarCaixaDeErro(caixa);
    Dispatch(lancar);
    EXPECT_TRUE(caixa.mostrada);
    EXPECT_EQ(caixa.titulo, ApplicationTitle());
    EXPECT_EQ(caixa.texto, texto);
    // Plain text matters for the last case, whose <b> tags must appear as typed and not turn the
    // code bold.
    EXPECT_TRUE(caixa.textoSimples);
  }
}
}  // namespace
