#include "bench/TelaVirtual.h"

#include <poll.h>
#include <sys/wait.h>

#include <QElapsedTimer>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

TTelaVirtual::TTelaVirtual() {
  // Xvfb writes the number of the display it took to descriptor 1 once it accepts clients.
  fServidor.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
  if (!fServidor.waitForReadyRead(30000)) throw std::runtime_error("Xvfb did not start");
  fDisplay = ':' + fServidor.readLine().trimmed();
  fConexao = xcb_connect(fDisplay.constData(), nullptr);
  if (xcb_connection_has_error(fConexao)) throw std::runtime_error("no connection to Xvfb");
  fNomeDaJanela = Atomo("_NET_WM_NAME");
  fUtf8 = Atomo("UTF8_STRING");
  // Without a window manager every top-level window is a child of the root: its mapping reaches
  // whoever listens to the root's substructure.
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(fConexao)).data->root;
  const uint32_t eventos = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(fConexao, raiz, XCB_CW_EVENT_MASK, &eventos);
  xcb_flush(fConexao);
}

TTelaVirtual::~TTelaVirtual() {
  if (fConexao) xcb_disconnect(fConexao);
  fServidor.terminate();
  fServidor.waitForFinished();
}

xcb_atom_t TTelaVirtual::Atomo(const char* nome) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> resposta(
      xcb_intern_atom_reply(fConexao, xcb_intern_atom(fConexao, 0, std::strlen(nome), nome),
                            nullptr),
      &std::free);
  return resposta ? resposta->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray TTelaVirtual::Titulo(xcb_window_t janela) {
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> resposta(
      xcb_get_property_reply(
          fConexao, xcb_get_property(fConexao, 0, janela, fNomeDaJanela, fUtf8, 0, 256), nullptr),
      &std::free);
  if (!resposta) return {};
  return QByteArray(static_cast<const char*>(xcb_get_property_value(resposta.get())),
                    xcb_get_property_value_length(resposta.get()));
}

bool TTelaVirtual::EsperarJanela(const QByteArray& titulo, pid_t processo, int limiteMs) {
  QElapsedTimer relogio;
  relogio.start();
  pollfd conexao{xcb_get_file_descriptor(fConexao), POLLIN, 0};
  while (relogio.elapsed() < limiteMs) {
    while (xcb_generic_event_t* evento = xcb_poll_for_event(fConexao)) {
      const bool mapeada = (evento->response_type & 0x7f) == XCB_MAP_NOTIFY;
      const xcb_window_t janela = reinterpret_cast<xcb_map_notify_event_t*>(evento)->window;
      std::free(evento);
      if (mapeada && Titulo(janela) == titulo) return true;
    }
    // Left unreaped: the caller ends and waits for its process either way.
    siginfo_t fim{};
    waitid(P_PID, id_t(processo), &fim, WEXITED | WNOHANG | WNOWAIT);
    if (fim.si_pid != 0) return false;
    // A tenth of a second at most between looks at the process; the window's mapping wakes us.
    poll(&conexao, 1, 100);
  }
  return false;
}
