/*
 * Keeps the program's cursor setting in Qt's application-wide override cursor stack, so reading it
 * back means inspecting the top entry's shape.
 */
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QCursor>

namespace {
// The busy arrow: the program still answers while the database works.
constexpr Qt::CursorShape kSQLWaitShape = Qt::BusyCursor;
}  // namespace

TCursor ScreenCursor() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor && cursor->shape() == kSQLWaitShape ? crSQLWait : crDefault;
}

void SetScreenCursor(TCursor cursor) {
  if (cursor == crDefault) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  } else if (QApplication::overrideCursor()) {
    // Replacing the top entry keeps repeated requests from deepening the stack.
    QApplication::changeOverrideCursor(QCursor(kSQLWaitShape));
  } else {
    QApplication::setOverrideCursor(QCursor(kSQLWaitShape));
  }
}
