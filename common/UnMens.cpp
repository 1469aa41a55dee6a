/*
 * Builds the modal message dialog and fits it to a set of message kinds. The constructor creates
 * every icon and button hidden; Arranjar then looks up each kind in a fixed table and moves,
 * captions and shows what that kind needs. It has to run before the dialog is shown, because the
 * show handler focuses the button it picked. Moves start from the buttons' current positions, so
 * Arranjar expects a newly built dialog. From then on a button click or the key handler sets the
 * result, while a timer keeps calling for the user's attention.
 */
#include "common/UnMens.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <vector>

// QPointer clears itself when the dialog is destroyed, so it can't be left dangling.
QPointer<TFormMens> FormMens;

namespace {
using Botao = TButton* TFormMens::*;
using Imagem = TImage* TFormMens::*;

// What one kind does to the dialog. Each move gives the first button the horizontal position
// that the second has at that moment.
struct Arranjo {
  TTipoMensagem tipo;
  // The order counts: a later move reads positions that earlier ones may have changed.
  std::vector<std::pair<Botao, Botao>> movimentos;
  // Being listed here is also what makes a button visible; the others stay hidden.
  std::vector<std::pair<Botao, const char*>> botoes;
  Imagem icone;
  const char* titulo;
  Botao foco;
};

// Built once, on the first call. The entries follow the order of TTipoMensagem, and Arranjar
// relies on this to apply kinds in ascending order.
const std::vector<Arranjo>& Arranjos() {
  static const std::vector<Arranjo> arranjos{
      {tmExclusao,
       {{&TFormMens::bbSim, &TFormMens::bbCancel}, {&TFormMens::bbNao, &TFormMens::bbOk}},
       {{&TFormMens::bbSim, "&Sim"}, {&TFormMens::bbNao, "&Não"}},
       &TFormMens::ImgExc,
       "Mensagem Confirma Exclusão",
       &TFormMens::bbNao},
      {tmGravacao,
       {{&TFormMens::bbSim, &TFormMens::bbNao},
        {&TFormMens::bbNao, &TFormMens::bbCancel},
        {&TFormMens::bbCancel, &TFormMens::bbOk}},
       {{&TFormMens::bbSim, "&Sim"},
        {&TFormMens::bbNao, "&Não"},
        {&TFormMens::bbCancel, "&Cancelar"}},
       &TFormMens::ImgGrav,
       "Mensagem Confirma Gravação",
       &TFormMens::bbCancel},
      {tmAdvertencia,
       {},
       {{&TFormMens::bbOk, "&OK"}},
       &TFormMens::ImgAdv,
       "Mensagem de Advertência",
       &TFormMens::bbOk},
      {tmInformacao,
       {},
       {{&TFormMens::bbOk, "&OK"}},
       &TFormMens::ImgInfo,
       "Mensagem de Informação",
       &TFormMens::bbOk},
      {tmConfirmacao,
       {{&TFormMens::bbSim, &TFormMens::bbCancel}, {&TFormMens::bbNao, &TFormMens::bbOk}},
       {{&TFormMens::bbSim, "&Sim"}, {&TFormMens::bbNao, "&Não"}},
       &TFormMens::ImgConf,
       "Mensagem de Confirmação",
       &TFormMens::bbNao},
      {tmResAC,
       {{&TFormMens::bbSim, &TFormMens::bbCancel}, {&TFormMens::bbCancel, &TFormMens::bbOk}},
       {{&TFormMens::bbSim, "&Alterar"}, {&TFormMens::bbCancel, "&Cancelar"}},
       &TFormMens::ImgResAEC,
       "Atenção",
       &TFormMens::bbCancel},
      {tmResAEC,
       {{&TFormMens::bbSim, &TFormMens::bbNao},
        {&TFormMens::bbNao, &TFormMens::bbCancel},
        {&TFormMens::bbCancel, &TFormMens::bbOk}},
       {{&TFormMens::bbSim, "&Alterar"},
        {&TFormMens::bbNao, "&Excluir"},
        {&TFormMens::bbCancel, "&Cancelar"}},
       &TFormMens::ImgResAEC,
       "Atenção",
       &TFormMens::bbSim},
      // Errors: an OK button under the error icon.
      {tmErro,
       {},
       {{&TFormMens::bbOk, "&OK"}},
       &TFormMens::ImgErro,
       "Mensagem de Erro",
       &TFormMens::bbOk},
  };
  return arranjos;
}

TImage* NovaImagem(QWidget* parent, const char* name, int top, QStyle::StandardPixmap picture) {
  auto* image = new TImage(parent);
  image->setObjectName(QString::fromLatin1(name));
  image->setGeometry(8, top, 33, 33);
  image->SetPicture(parent->style()->standardIcon(picture));
  // An explicit hide keeps the child hidden when the dialog itself is shown, until Arranjar calls
  // show.
  image->hide();
  return image;
}

TButton* NovoBotao(QWidget* parent, const char* name, const char* caption, int left, int result) {
  auto* button = new TButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(left, 130, 75, 25);
  // The result belongs to the button, not to its caption: bbSim renamed "&Alterar" still answers
  // mrYes, and bbNao renamed "&Excluir" still answers mrNo.
  button->ModalResult = result;
  button->hide();
  return button;
}
}  // namespace

TFormMens::TFormMens()
    : ImgExc(NovaImagem(this, "ImgExc", 8, QStyle::SP_TrashIcon)),
      ImgGrav(NovaImagem(this, "ImgGrav", 7, QStyle::SP_DialogSaveButton)),
      ImgAdv(NovaImagem(this, "ImgAdv", 8, QStyle::SP_MessageBoxWarning)),
      ImgInfo(NovaImagem(this, "ImgInfo", 8, QStyle::SP_MessageBoxInformation)),
      ImgConf(NovaImagem(this, "ImgConf", 8, QStyle::SP_MessageBoxQuestion)),
      ImgResAEC(NovaImagem(this, "ImgResAEC", 8, QStyle::SP_FileDialogDetailedView)),
      ImgErro(NovaImagem(this, "ImgErro", 8, QStyle::SP_MessageBoxCritical)),
      bbSim(NovoBotao(this, "bbSim", "&Sim", 49, mrYes)),
      bbNao(NovoBotao(this, "bbNao", "&Não", 133, mrNo)),
      bbCancel(NovoBotao(this, "bbCancel", "&Cancelar", 216, mrCancel)),
      bbOk(NovoBotao(this, "bbOk", "&OK", 300, mrOk)),
      Memo1(new TMemo(this)),
      Timer1(new TTimer(this)) {
  setObjectName(QStringLiteral("FormMens"));
  // A small title bar with a close box, not resizable, and a task-bar button of its own.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Set before the centring below, which uses half of this size. The rightmost button ends at 300
  // + 75 = 375, just inside the width.
  setFixedSize(377, 158);
  // Stays only when the set of kinds is empty, since each kind sets its own title.
  SetCaption(QStringLiteral("Confirmar Exclusão de Arquivos"));
  // Without a screen the pointer is null and the dialog keeps its default position.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  bbSim->SetGlyph(style()->standardIcon(QStyle::SP_DialogYesButton));
  bbNao->SetGlyph(style()->standardIcon(QStyle::SP_DialogNoButton));

  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(48, 8, 329, 118);
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  // Window colours and no frame make the read-only memo look like a plain label.
  Memo1->SetColor(FromQColor(palette().color(QPalette::Window)));
  Memo1->SetFontColor(FromQColor(palette().color(QPalette::ButtonText)));

  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  // The timer is a child of the dialog and is destroyed with it, so the captured pointer doesn't
  // outlive its target.
  Timer1->OnTimer = [this](QObject* Sender) { Timer1Timer(Sender); };
  Timer1->start();

  // Lets the form see keys before the focused control, which FormKeyPress needs to catch Enter
  // while the memo has the focus.
  KeyPreview = true;
  OnKeyPress = [this](QObject* Sender, QChar& Key) { FormKeyPress(Sender, Key); };
  OnShow = [this](QObject* Sender) { FormShow(Sender); };
}

void TFormMens::Arranjar(TTiposMensagem tipos) {
  for (const Arranjo& arranjo : Arranjos()) {
    if (!tipos.contains(arranjo.tipo)) continue;
    // For tmGravacao, bbSim goes to 133, bbNao to 216 and bbCancel to 300, each taking a place
    // before its owner leaves it. In reverse order all three would end at 300.
    for (const auto& [botao, lugar] : arranjo.movimentos) {
      (this->*botao)->move((this->*lugar)->x(), (this->*botao)->y());
    }
    for (const auto& [botao, legenda] : arranjo.botoes) {
      (this->*botao)->setText(QString::fromUtf8(legenda));
      (this->*botao)->show();
    }
    (this->*arranjo.icone)->show();
    // With several kinds, the title and focus of the last one win, while the buttons and icons of
    // the earlier ones stay shown.
    SetCaption(QString::fromUtf8(arranjo.titulo));
    botaoFoco = this->*arranjo.foco;
  }
}

void TFormMens::FormShow(QObject*) {
  // Decided on showing, so the text must already be in the memo: 7 lines show no bar, 8 do.
  Memo1->setVerticalScrollBarPolicy(Memo1->LineCount() > 7 ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
  // Null when no kind was applied; the focus is then left alone.
  if (botaoFoco) FocusControl(botaoFoco);
}

void TFormMens::FormKeyPress(QObject*, QChar& Key) {
  if (Key == QChar(27)) {
    Key = QChar();
    // Esc answers cancel even when bbCancel is hidden, as in an error message that only offers OK.
    SetModalResult(mrCancel);
  } else if (Key == QChar(13) && ActiveControl() == Memo1) {
    // Enter is taken over only while the memo has the focus; on a button it is left to that
    // button.
    Key = QChar();
    // Visibility is asked relative to the dialog, which tells whether Arranjar showed the button.
    // The "yes" button goes first, so in a tmConfirmacao dialog Enter in the memo answers yes
    // although bbNao had the initial focus.
    if (bbSim->isVisibleTo(this)) {
      bbSim->click();
    } else if (bbOk->isVisibleTo(this)) {
      bbOk->click();
    }
  }
}

void TFormMens::Timer1Timer(QObject*) {
  // Each one-second tick asks for a 500 ms alert, giving a repeated flash; Qt does nothing when
  // the window is already active.
  QApplication::alert(this, 500);
}
