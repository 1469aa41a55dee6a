#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The program's command line, kept apart from Qt's so no argument is ever taken as a Qt option.
// Position 0 is the executable; a position past the last argument reads as empty text.
void SetCommandLine(const QStringList& arguments);
QString ParamStr(int index);
int ParamCount();

// The folder of the executable, without a trailing separator.
QString ProgramFolder();

// The program's title, shown on the default error box.
QString ApplicationTitle();

// The default error box: the message with a period appended when it has none, under the
// program's title, with the error icon and OK.
void ShowException(const QString& message);

// Runs an event handler. An exception never crosses Qt's event loop: it ends in the default
// error box. True when the handler completed, false when it raised.
bool Dispatch(const std::function<void()>& handler);
