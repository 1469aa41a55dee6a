#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <cstdint>
#include <functional>

class TForm;
class QButtonGroup;
class QGridLayout;
class QInputMethodEvent;
class QKeyEvent;

using TNotifyEvent = std::function<void(QObject* Sender)>;
// Key = 0 discards the character; another character replaces it.
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

// A colour as 0x00BBGGRR: the lowest byte is red.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// The character a key press types, as the lookup code sees it: Backspace #8, Enter #13, Esc #27,
// Ctrl+letter its control character; a key that types nothing gives 0.
QChar KeyChar(const QKeyEvent& event);

// What every focusable control of a form has: enter and exit events, driven by the form's
// active control, key presses as characters, and its colours and font style.
class TWinControl {
 public:
  explicit TWinControl(QWidget* self) : fSelf(self) {}
  virtual ~TWinControl() = default;
  TWinControl(const TWinControl&) = delete;
  TWinControl& operator=(const TWinControl&) = delete;

  TNotifyEvent OnEnter, OnExit;
  TKeyPressEvent OnKeyPress;

  QWidget* Widget() const { return fSelf; }
  TForm* ParentForm() const;
  // Moves the focus through the form, which makes this the active control at once.
  void SetFocus();

  TColor Color() const;
  void SetColor(TColor color);
  TColor FontColor() const;
  void SetFontColor(TColor color);
  TFontStyles FontStyle() const;
  void SetFontStyle(TFontStyles style);
  // Skipped by the Tab key, yet reachable by a click.
  void SetTabStop(bool tabStop);

 protected:
  // A typed character through the form's key preview and then OnKeyPress: the character the
  // control should act on, or 0 when a handler discarded it or raised.
  QChar FilterChar(QChar typed);
  // FilterChar for a key event. True when the handlers discarded or replaced the character: the
  // event is then dealt with and the control must not act on it.
  bool KeyPressHandled(QKeyEvent* event);
  // Acts on a character that a handler put in place of the typed one.
  virtual void TypeReplacement(QChar) {}
  virtual QPalette::ColorRole BackgroundRole() const { return QPalette::Base; }
  virtual QPalette::ColorRole ForegroundRole() const { return QPalette::Text; }

 private:
  QWidget* fSelf;
};

class TEdit : public QLineEdit, public TWinControl {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* parent = nullptr);
  TNotifyEvent OnChange;
  QString Text() const { return text(); }
  void SetText(const QString& value) { setText(value); }
  // Letters become capitals, typed or set.
  void SetCharCaseUpper();
  // The most characters the user may type; text the program sets is never cut. 0: no limit.
  int MaxLength() const { return fMaxLength; }
  void SetMaxLength(int length);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Characters an input method composes (dead keys) pass the same handlers as typed ones.
  void inputMethodEvent(QInputMethodEvent* event) override;
  void TypeReplacement(QChar key) override;

 private:
  void TextChanged();

  bool fUpperCase = false;
  int fMaxLength = 0;
};

class TButton : public QPushButton, public TWinControl {
  Q_OBJECT
 public:
  explicit TButton(const QString& caption = QString(), QWidget* parent = nullptr);
  TNotifyEvent OnClick;
  // A click closes a modal form with this result when it is not 0.
  int ModalResult = 0;
  // The button's face, as the user sees it.
  void SetGlyph(const QIcon& glyph) { setIcon(glyph); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Button; }
  QPalette::ColorRole ForegroundRole() const override { return QPalette::ButtonText; }
};
using TBitBtn = TButton;

class TMemo : public QPlainTextEdit, public TWinControl {
  Q_OBJECT
 public:
  explicit TMemo(QWidget* parent = nullptr);
  // Carriage returns and line feeds, alone or paired, each start a line.
  void SetText(const QString& text);
  QString Text() const { return toPlainText(); }
  // The lines as the memo shows them: a long line wrapped at the memo's width counts as many.
  int LineCount() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A drop-down list that also accepts typed text. ItemIndex is the selected item, -1 while the
// text is not the selected item's (typed by the user).
class TComboBox : public QComboBox, public TWinControl {
  Q_OBJECT
 public:
  explicit TComboBox(QWidget* parent = nullptr);
  int ItemIndex() const;
  void SetItemIndex(int index) { setCurrentIndex(index); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Shows and edits the date of a date-time; the time of day it was given is kept.
class TDateTimePicker : public QDateEdit, public TWinControl {
  Q_OBJECT
 public:
  explicit TDateTimePicker(QWidget* parent = nullptr);
  QDateTime DateTime() const;
  void SetDateTime(const QDateTime& value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Tab leaves the picker instead of walking its day, month and year.
  bool focusNextPrevChild(bool next) override;

 private:
  QTime fTime;
};

// A framed group of radio buttons in columns; ItemIndex is the selected one, -1 for none.
class TRadioGroup : public QGroupBox, public TWinControl {
  Q_OBJECT
 public:
  TRadioGroup(const QString& caption, const QStringList& items, int columns,
              QWidget* parent = nullptr);
  int ItemIndex() const;
  void SetItemIndex(int index);
  QStringList Items() const { return fItems; }
  // The radio buttons, in item order; Tab reaches only the selected one.
  QList<QWidget*> Botoes() const;

 private:
  void AjustarTab();

  QStringList fItems;
  QButtonGroup* fButtons;
};

class TLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLabel(const QString& caption = QString(), QWidget* parent = nullptr);
};

// A picture on a form.
class TImage : public QLabel {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr);
  void SetPicture(const QIcon& picture);
};

class TTimer : public QTimer {
  Q_OBJECT
 public:
  explicit TTimer(QObject* parent = nullptr);
  TNotifyEvent OnTimer;
};

enum TStatusPanelBevel : uint8_t { pbLowered, pbNone, pbRaised };

// One panel of a status bar: a text in a frame of fixed width.
class TStatusPanel : public QLabel {
  Q_OBJECT
 public:
  explicit TStatusPanel(QWidget* parent = nullptr);
  QString Text() const { return text(); }
  void SetText(const QString& value) { setText(value); }
  int Width() const { return width(); }
  void SetWidth(int pixels) { setFixedWidth(pixels); }
  void SetBevel(TStatusPanelBevel bevel);
};

// A status bar made of panels of given widths, lowered at first.
class TStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  TStatusBar(const QList<int>& panelWidths, QWidget* parent = nullptr);
  int PanelCount() const { return int(fPanels.size()); }
  // None outside 0 .. PanelCount() - 1.
  TStatusPanel* Panel(int index) const { return fPanels.value(index); }

 private:
  QList<TStatusPanel*> fPanels;
};
