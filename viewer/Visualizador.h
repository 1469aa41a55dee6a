#pragma once

#include <QStringList>

// The viewer: reads the request (connection name, report path, format, validation flag,
// KEY=value ...), the report's definition and the session, and writes the report to a new file in
// the documents folder, whose path it prints on standard output. With a screen, a report that
// takes more than a moment shows a progress window whose Cancel stops the query and removes the
// file; the finished file opens in the desktop's application for it; an error shows in a window
// too. Every error is one line on standard error. Returns the exit code: 0 when the file was
// made, 1 otherwise.
int ExecutarVisualizador(const QStringList& argumentos, bool comTela);
