#pragma once

#include "platform/ui/Controls.h"

#include <QPointer>
#include <QWidget>

class QEventLoop;

// The result a modal form closes with.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// A top-level window that keeps its active control. Enter and exit events fire when the active
// control changes, whatever moved it; activation of the window alone changes nothing.
class TForm : public QWidget {
  Q_OBJECT
 public:
  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;

  TNotifyEvent OnShow;
  // With KeyPreview on, the form sees each typed character before the control that has the focus.
  TKeyPressEvent OnKeyPress;
  bool KeyPreview = false;

  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  void SetClientSize(int width, int height) { resize(width, height); }

  // Shows the form modally and returns once a result is set or the form is closed (mrCancel).
  int ShowModal();
  int ModalResult() const { return fModalResult; }
  void SetModalResult(int result);

  // The control the focus is on or moving to: inside the old control's exit handler it is
  // already the control being entered.
  QWidget* ActiveControl() const { return fActiveControl; }
  // Makes the control active at once, even while the window is not active yet, then gives it the
  // keyboard focus, unless a handler moved the focus elsewhere meanwhile.
  void FocusControl(QWidget* control);
  // Moves the focus one control forward in tab order from the active control, as Tab would.
  void SelectNext();
  // False when the preview handler raised: the character is then dropped.
  bool PreviewKeyPress(QChar& key);
  // Destroys the form once the events already queued are handled.
  void Release() { deleteLater(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FocusChanged(QWidget* now);
  // False when a handler moved the focus elsewhere before the change was through.
  bool ChangeActiveControl(QWidget* next);

  QPointer<QWidget> fActiveControl;
  // The control whose enter has fired; none while an exit runs.
  QPointer<QWidget> fEnteredControl;
  quint64 fActiveChanges = 0;
  bool fExitRunning = false;
  int fModalResult = mrNone;
  QEventLoop* fModalLoop = nullptr;
};
