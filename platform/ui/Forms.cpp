#include "platform/ui/Forms.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScopedValueRollback>

namespace {
// The control that owns a focused widget: the widget itself or the nearest enclosing control (a
// drop-down list's own line edit belongs to the list).
QWidget* ControlOf(QWidget* widget, const QWidget* form) {
  for (QWidget* w = widget; w && w != form; w = w->parentWidget()) {
    if (dynamic_cast<TWinControl*>(w)) return w;
  }
  return widget;
}

void Fire(QWidget* control, TNotifyEvent TWinControl::*event) {
  auto* winControl = dynamic_cast<TWinControl*>(control);
  if (winControl && winControl->*event) {
    Dispatch([&] { (winControl->*event)(control); });
  }
}
}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TForm::~TForm() {
  if (fModalLoop) fModalLoop->quit();
}

int TForm::ShowModal() {
  fModalResult = mrNone;
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  fModalLoop = &loop;
  const QPointer<TForm> self(this);
  if (fModalResult == mrNone) loop.exec(QEventLoop::DialogExec);
  // A form released while it was shown is already gone: its result went with it.
  if (!self) return mrCancel;
  fModalLoop = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  return fModalResult;
}

void TForm::SetModalResult(int result) {
  fModalResult = result;
  if (result != mrNone && fModalLoop) fModalLoop->quit();
}

void TForm::FocusControl(QWidget* control) {
  if (ChangeActiveControl(ControlOf(control, this))) control->setFocus();
}

void TForm::SelectNext() {
  // Qt's own Tab walk picks the control; the form then makes it active at once, also while the
  // window is not active yet.
  if (focusNextPrevChild(true) && focusWidget()) FocusControl(focusWidget());
}

bool TForm::PreviewKeyPress(QChar& key) {
  return !KeyPreview || !OnKeyPress || Dispatch([&] { OnKeyPress(this, key); });
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (OnShow && !event->spontaneous()) Dispatch([this] { OnShow(this); });
}

void TForm::closeEvent(QCloseEvent* event) {
  if (fModalLoop && fModalResult == mrNone) SetModalResult(mrCancel);
  QWidget::closeEvent(event);
}

void TForm::FocusChanged(QWidget* now) {
  // While an exit handler runs, only the program moves the active control: the focus Qt hands
  // back when the window is activated again (after a modal window the handler opened) is not a
  // move of the user's.
  if (fExitRunning) return;
  if (now && now->window() == this) ChangeActiveControl(ControlOf(now, this));
}

bool TForm::ChangeActiveControl(QWidget* next) {
  if (next == fActiveControl) return true;
  QWidget* previous = fEnteredControl;
  const quint64 change = ++fActiveChanges;
  // The exit handler sees where the focus is going (a code field's exit asks whether the user
  // moved to its search button).
  fActiveControl = next;
  fEnteredControl = nullptr;
  if (previous) {
    const QScopedValueRollback<bool> exitRunning(fExitRunning, true);
    Fire(previous, &TWinControl::OnExit);
  }
  // A handler that moved the focus itself ends this change: its own change has already run.
  if (change != fActiveChanges) return false;
  fEnteredControl = next;
  if (next) Fire(next, &TWinControl::OnEnter);
  return change == fActiveChanges;
}
