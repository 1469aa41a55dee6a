#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Puts the recording `java` stand-in first on PATH and an empty jasperviewer.jar beside the test
// executable for the life of the object; each launch's arguments can then be read back.
class JavaGravador {
 public:
  JavaGravador();
  ~JavaGravador();
  JavaGravador(const JavaGravador&) = delete;
  JavaGravador& operator=(const JavaGravador&) = delete;

  // The arguments of the launch, waiting for the detached stand-in to write them. Empty when
  // nothing was launched within a few seconds.
  QStringList Argumentos() const;
  // The character encoding of the locale the launch was given (`locale charmap`), once
  // Argumentos() has them.
  QString Codificacao() const;
  bool Lancado() const;
  // The launched stand-in is still running.
  bool EmExecucao() const;
  // Makes the stand-in stay running until Soltar().
  void Segurar();
  void Soltar();
  // A PATH on which no `java` is found.
  void SemJava();

 private:
  QTemporaryDir fPasta;
  QByteArray fPathAnterior;
};
