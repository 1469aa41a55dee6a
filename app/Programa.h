#pragma once

#include <QStringList>

// Takes the program's arguments out of argv before Qt sees them, then masks the password in
// argv so the process's visible command line shows neither it nor its length. argv's strings are
// then the visible title, no longer the arguments: read them from the list returned.
QStringList LerLinhaComando(int argc, char** argv);
