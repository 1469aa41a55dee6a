/*
 * Keeps the command line in one process-wide list and shows errors in a modal box. SetCommandLine
 * must run before the parameter readers, which otherwise see an empty list; Dispatch turns
 * exceptions raised by a handler into that box.
 */
#include "platform/ui/Application.h"

#include "platform/Exception.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QStringList& commandLine() {
  static QStringList arguments;
  return arguments;
}
}  // namespace

void SetCommandLine(const QStringList& arguments) {
  commandLine() = arguments;
}

QString ParamStr(int index) {
  const QStringList& arguments = commandLine();
  return index >= 0 && index < arguments.size() ? arguments[index] : QString();
}

int ParamCount() {
  // The executable at position 0 is not counted; the lower bound covers a list not yet set.
  return qMax(0, int(commandLine().size()) - 1);
}

QString ProgramFolder() {
  return QCoreApplication::applicationDirPath();
}

QString ApplicationTitle() {
  return QStringLiteral("Trevalis");
}

void ShowException(const QString& message) {
  QString text = message.trimmed();
  if (!text.endsWith(u'.')) text += u'.';
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("ErrorBox"));
  // A message may quote what the user typed or the server said: never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool Dispatch(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const Exception& e) {
    ShowException(e.Message());
  } catch (const std::exception& e) {
    // Standard exceptions carry bytes, decoded here in the system's local encoding.
    ShowException(QString::fromLocal8Bit(e.what()));
  }
  return false;
}
