#pragma once

#include <QString>
#include <QStringList>

// Starts a program found on PATH with its arguments, one per piece and no command interpreter
// between, detached: never waited for and never left behind as a zombie. Raises Exception with
// the reason when it cannot start.
void StartDetached(const QString& program, const QStringList& arguments);
