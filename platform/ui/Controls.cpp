#include "platform/ui/Controls.h"

#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QValidator>
#include <utility>

QColor ToQColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
  return TColor(color.red()) | TColor(color.green()) << 8 | TColor(color.blue()) << 16;
}

QChar KeyChar(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace:
      return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QChar(13);
    case Qt::Key_Escape:
      return QChar(27);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return QChar();
    default:
      break;
  }
  if (event.modifiers() & Qt::ControlModifier) {
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
      return QChar(event.key() - Qt::Key_A + 1);
    }
    return QChar();
  }
  // Control characters and Delete (#127) type nothing.
  const QString text = event.text();
  return text.isEmpty() || text[0] < QChar(32) || text[0] == QChar(127) ? QChar() : text[0];
}

// --- TWinControl ---

TForm* TWinControl::ParentForm() const {
  return qobject_cast<TForm*>(fSelf->window());
}

void TWinControl::SetFocus() {
  if (TForm* form = ParentForm()) {
    form->FocusControl(fSelf);
  } else {
    fSelf->setFocus();
  }
}

namespace {
// The widget whose palette holds a control's colours. An item view's cells take their colours
// from the items, so its colours are its viewport's: the view and its scroll bars keep the
// window's palette, under whose key the style caches the scroll bars' pieces once for every view
// instead of once for each view coloured.
QWidget* ColouredWidget(QWidget* self) {
  auto* view = qobject_cast<QAbstractItemView*>(self);
  return view ? view->viewport() : self;
}

void SetPaletteColor(QWidget* self, QPalette::ColorRole role, TColor color) {
  QWidget* coloured = ColouredWidget(self);
  QPalette palette = coloured->palette();
  palette.setColor(role, ToQColor(color));
  coloured->setPalette(palette);
}
}  // namespace

TColor TWinControl::Color() const {
  return FromQColor(ColouredWidget(fSelf)->palette().color(BackgroundRole()));
}

void TWinControl::SetColor(TColor color) {
  SetPaletteColor(fSelf, BackgroundRole(), color);
  fSelf->setAutoFillBackground(true);
}

TColor TWinControl::FontColor() const {
  return FromQColor(ColouredWidget(fSelf)->palette().color(ForegroundRole()));
}

void TWinControl::SetFontColor(TColor color) {
  SetPaletteColor(fSelf, ForegroundRole(), color);
}

TFontStyles TWinControl::FontStyle() const {
  const QFont font = fSelf->font();
  return (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
         (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
}

void TWinControl::SetFontStyle(TFontStyles style) {
  QFont font = fSelf->font();
  font.setBold(style & fsBold);
  font.setItalic(style & fsItalic);
  font.setUnderline(style & fsUnderline);
  font.setStrikeOut(style & fsStrikeOut);
  fSelf->setFont(font);
}

void TWinControl::SetTabStop(bool tabStop) {
  fSelf->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

QChar TWinControl::FilterChar(QChar typed) {
  QChar key = typed;
  // A handler that raised had no say on the character: it is dropped, not typed.
  if (TForm* form = ParentForm(); form && !form->PreviewKeyPress(key)) return QChar();
  if (!key.isNull() && OnKeyPress && !Dispatch([&] { OnKeyPress(fSelf, key); })) return QChar();
  return key;
}

bool TWinControl::KeyPressHandled(QKeyEvent* event) {
  const QChar typed = KeyChar(*event);
  if (typed.isNull()) return false;
  const QChar key = FilterChar(typed);
  if (key == typed) return false;
  event->accept();
  if (!key.isNull()) TypeReplacement(key);
  return true;
}

// --- TEdit ---

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), TWinControl(this) {
  connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

void TEdit::TextChanged() {
  if (fUpperCase) {
    const QString upper = text().toUpper();
    if (upper != text()) {
      // Setting the capitals reports the change, once, with the text as it stays.
      const int cursor = cursorPosition();
      setText(upper);
      setCursorPosition(cursor);
      return;
    }
  }
  if (OnChange) Dispatch([this] { OnChange(this); });
}

void TEdit::SetCharCaseUpper() {
  fUpperCase = true;
  if (text() != text().toUpper()) setText(text().toUpper());
}

namespace {
// Refuses input that would make the text longer than a limit; QLineEdit's own limit would also
// cut the text the program sets.
class LimiteDigitacao : public QValidator {
 public:
  LimiteDigitacao(int limite, QObject* parent) : QValidator(parent), fLimite(limite) {}
  State validate(QString& input, int&) const override {
    return input.size() > fLimite ? Invalid : Acceptable;
  }

 private:
  int fLimite;
};
}  // namespace

void TEdit::SetMaxLength(int length) {
  fMaxLength = length;
  setValidator(length > 0 ? new LimiteDigitacao(length, this) : nullptr);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (!KeyPressHandled(event)) QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  QString accepted;
  for (QChar typed : event->commitString()) {
    const QChar key = FilterChar(typed);
    if (!key.isNull()) accepted += key;
  }
  if (accepted == event->commitString()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
}

void TEdit::TypeReplacement(QChar key) {
  if (key.unicode() >= 32 && !isReadOnly()) insert(QString(key));
}

// --- TButton ---

namespace {
// Qt moves the focus before it delivers the press that moved it, and the exit handler of the
// control left may hold a modal window open meanwhile (a lookup's search). The user lets go of the
// mouse over the blocked window, so that press never gets its release: it must not hold the button
// drawn pressed until the next click.
class PressaoSemSoltura : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
        fFocoDaPressao = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        fSemSoltura = false;
        break;
      case QEvent::WindowBlocked:
        fSemSoltura = fSemSoltura || fFocoDaPressao;
        break;
      case QEvent::MouseButtonPress:
        fFocoDaPressao = false;
        return std::exchange(fSemSoltura, false);
      default:
        break;
    }
    return false;
  }

 private:
  bool fFocoDaPressao = false;  // the focus came with a press not yet delivered
  bool fSemSoltura = false;     // and a modal window opened before it was
};
}  // namespace

TButton::TButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), TWinControl(this) {
  installEventFilter(new PressaoSemSoltura(this));
  // Enter presses the focused button, as Space does.
  setAutoDefault(true);
  connect(this, &QPushButton::clicked, this, [this] {
    if (ModalResult != 0) {
      if (TForm* form = ParentForm()) form->SetModalResult(ModalResult);
    }
    if (OnClick) Dispatch([this] { OnClick(this); });
  });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  if (!KeyPressHandled(event)) QPushButton::keyPressEvent(event);
}

// --- TMemo ---

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent), TWinControl(this) {}

void TMemo::SetText(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  setPlainText(lines);
}

int TMemo::LineCount() const {
  if (document()->isEmpty()) return 0;
  // Laid out here rather than read from the memo's own layout, which is not done while hidden.
  const qreal width = contentsRect().width() - 2 * document()->documentMargin();
  QTextOption option = document()->defaultTextOption();
  option.setWrapMode(wordWrapMode());
  int lines = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    QTextLayout layout(block.text(), font());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      ++lines;
    }
    layout.endLayout();
  }
  return lines;
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  if (!KeyPressHandled(event)) QPlainTextEdit::keyPressEvent(event);
}

// --- TCheckBox ---

TCheckBox::TCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), TWinControl(this) {}

void TCheckBox::keyPressEvent(QKeyEvent* event) {
  if (!KeyPressHandled(event)) QCheckBox::keyPressEvent(event);
}

// --- TComboBox ---

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent), TWinControl(this) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
}

int TComboBox::ItemIndex() const {
  const int index = currentIndex();
  return index >= 0 && currentText() == itemText(index) ? index : -1;
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
  if (!KeyPressHandled(event)) QComboBox::keyPressEvent(event);
}

// --- TDateTimePicker ---

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent), TWinControl(this) {
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  setMinimumDate(QDate(1753, 1, 1));
}

QDateTime TDateTimePicker::DateTime() const {
  return QDateTime(date(), fTime);
}

void TDateTimePicker::SetDateTime(const QDateTime& value) {
  fTime = value.time();
  setDate(value.date());
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
  if (!KeyPressHandled(event)) QDateEdit::keyPressEvent(event);
}

bool TDateTimePicker::focusNextPrevChild(bool next) {
  return QWidget::focusNextPrevChild(next);
}

// --- TRadioGroup ---

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent),
      TWinControl(this),
      fItems(items),
      fButtons(new QButtonGroup(this)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 0, 6, 2);
  grid->setVerticalSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    fButtons->addButton(button, i);
    grid->addWidget(button, i / columns, i % columns);
  }
  connect(fButtons, &QButtonGroup::idToggled, this, [this] { AjustarTab(); });
  AjustarTab();
}

QList<QWidget*> TRadioGroup::Botoes() const {
  QList<QWidget*> botoes;
  for (QAbstractButton* button : fButtons->buttons()) botoes.append(button);
  return botoes;
}

void TRadioGroup::AjustarTab() {
  const int selecionado = qMax(0, ItemIndex());
  for (QAbstractButton* button : fButtons->buttons()) {
    button->setFocusPolicy(fButtons->id(button) == selecionado ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

int TRadioGroup::ItemIndex() const {
  return fButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = fButtons->button(index)) {
    button->setChecked(true);
    return;
  }
  // An index that names no item (-1) leaves none selected, which an exclusive group never does by
  // itself.
  QAbstractButton* selecionado = fButtons->checkedButton();
  if (!selecionado) return;
  fButtons->setExclusive(false);
  selecionado->setChecked(false);
  fButtons->setExclusive(true);
}

// --- TLabel, TImage, TTimer, TStatusBar ---

TLabel::TLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

TImage::TImage(QWidget* parent) : QLabel(parent) {}

void TImage::SetPicture(const QIcon& picture) {
  setPixmap(picture.pixmap(size()));
}

TTimer::TTimer(QObject* parent) : QTimer(parent) {
  connect(this, &QTimer::timeout, this, [this] {
    if (OnTimer) Dispatch([this] { OnTimer(this); });
  });
}

TStatusPanel::TStatusPanel(QWidget* parent) : QLabel(parent) {
  setContentsMargins(2, 0, 2, 0);
  SetBevel(pbLowered);
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel) {
  setFrameShape(bevel == pbNone ? QFrame::NoFrame : QFrame::Panel);
  setFrameShadow(bevel == pbRaised ? QFrame::Raised : QFrame::Sunken);
}

TStatusBar::TStatusBar(const QList<int>& panelWidths, QWidget* parent) : QStatusBar(parent) {
  for (int width : panelWidths) {
    auto* panel = new TStatusPanel(this);
    panel->SetWidth(width);
    addWidget(panel);
    fPanels.append(panel);
  }
}
