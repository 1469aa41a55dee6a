#pragma once

#include <QStringList>

// Takes the program's arguments out of argv before Qt sees them, then masks the password in
// argv so the process's visible command line no longer shows it.
QStringList LerLinhaComando(int argc, char** argv);
