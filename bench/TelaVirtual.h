#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>
#include <QByteArray>
#include <QProcess>

// A private X display (Xvfb) on which a benchmark starts programs and learns that a window of
// theirs is shown from the X server itself: it notifies the mapping of every top-level window,
// so the programs need no hook and nobody polls.
class TTelaVirtual {
 public:
  // Starts Xvfb and connects to it; raises when either fails.
  TTelaVirtual();
  ~TTelaVirtual();
  TTelaVirtual(const TTelaVirtual&) = delete;
  TTelaVirtual& operator=(const TTelaVirtual&) = delete;

  // ":N", for the programs' DISPLAY.
  const QByteArray& Display() const { return fDisplay; }
  // Waits until a top-level window whose title is `titulo` is mapped (true), the process
  // `processo` ends, or `limiteMs` milliseconds pass (false).
  bool EsperarJanela(const QByteArray& titulo, pid_t processo, int limiteMs);

 private:
  QByteArray Titulo(xcb_window_t janela);
  xcb_atom_t Atomo(const char* nome);

  QProcess fServidor;
  QByteArray fDisplay;
  xcb_connection_t* fConexao = nullptr;
  xcb_atom_t fNomeDaJanela = XCB_ATOM_NONE;
  xcb_atom_t fUtf8 = XCB_ATOM_NONE;
};
