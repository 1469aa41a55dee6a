#pragma once

#include <QProcessEnvironment>
#include <QString>

// This process's environment without any locale, as on a minimal system where none is configured
// (the POSIX locale): the programs started with it must behave as under any caller's locale.
inline QProcessEnvironment AmbienteSemLocale() {
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  for (const QString& variavel : ambiente.keys()) {
    if (variavel == u"LANG" || variavel == u"LANGUAGE" || variavel.startsWith(u"LC_")) {
      ambiente.remove(variavel);
    }
  }
  return ambiente;
}
