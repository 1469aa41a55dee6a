#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts a program (a path, or a name found on PATH) with its arguments, one per piece and no
// command interpreter between, detached: never waited for and never left behind as a zombie.
// The child gets `environment`, by default ours. Raises Exception with the reason when it cannot
// start.
void StartDetached(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
