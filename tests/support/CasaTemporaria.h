#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// This process's documents folder moved into a temporary home for the life of the object.
class CasaTemporaria {
 public:
  CasaTemporaria() : fHome(qgetenv("HOME")), fConfig(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("HOME", fCasa.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", fCasa.filePath(".config").toLocal8Bit());
  }
  ~CasaTemporaria() {
    qputenv("HOME", fHome);
    qputenv("XDG_CONFIG_HOME", fConfig);
    if (fConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
  }
  CasaTemporaria(const CasaTemporaria&) = delete;
  CasaTemporaria& operator=(const CasaTemporaria&) = delete;

 private:
  QTemporaryDir fCasa;
  QByteArray fHome;
  QByteArray fConfig;
};
