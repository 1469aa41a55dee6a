#pragma once

#include <string_view>

// What both executables do first, before Qt is created.

// Gives the process a UTF-8 character type when its environment names none (no LANG on a minimal
// system): file names, window titles and texts with accents then read and show the same under
// any caller's locale, and Qt does not warn that it switched by itself.
void GarantirLocaleUtf8();

// The release both executables show, from the project's one version (CMake's project()).
const char* Versao();

// Answers `--version` or `--help` when it is the program's sole argument, printing the version
// (`programa` and the release) or `uso`, and tells whether it did. With any other arguments nothing
// is an option, so a caller's positional values are never taken for one.
bool AtenderOpcaoUnica(int argc, char** argv, std::string_view programa, std::string_view uso);
