#pragma once

#include <QStringList>

// The viewer: reads the request (connection name, report path, format, validation flag,
// KEY=value ...), the report's definition and the session. A file format writes the report to a
// new file in the documents folder, whose path it prints on standard output; with a screen, a
// report that takes more than a moment shows a progress window whose Cancel stops the query and
// removes the file, and the finished file opens in the desktop's application for it. VIS shows
// the preview window (TJanelaPrevia) until it is closed, and needs a screen. Every error is one
// line on standard error, and with a screen an error window too. Returns the exit code: 0 when the
// file was made or the preview closed, 1 otherwise.
int ExecutarVisualizador(const QStringList& argumentos, bool comTela);

// A Qt platform that shows nobody its windows (offscreen, minimal): no screen for the viewer.
bool PlataformaSemTela(const QString& plataforma);
