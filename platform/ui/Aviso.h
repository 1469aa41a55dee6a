#pragma once

#include <QString>
#include <functional>

// Shows `aviso` in a small window under the program's title until `terminou` holds, looked at
// every 50 ms; the events meanwhile are handled, the user's input aside. The window is not
// modal, so no modal window waits behind it.
void MostrarAvisoAte(const QString& aviso, const std::function<bool()>& terminou);
