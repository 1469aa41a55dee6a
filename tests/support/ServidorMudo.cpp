#include "tests/support/ServidorMudo.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A TCP socket bound to a free loopback port; its port in `porta`.
int SocketLocal(int& porta) {
  const int descritor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  if (descritor < 0 || bind(descritor, reinterpret_cast<sockaddr*>(&endereco), tamanho) != 0 ||
      getsockname(descritor, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
    ADD_FAILURE() << "no loopback socket";
  }
  porta = ntohs(endereco.sin_port);
  return descritor;
}
}  // namespace

ServidorMudo::ServidorMudo() {
  fSocket = SocketLocal(fPorta);
  if (listen(fSocket, 16) != 0) ADD_FAILURE() << "the silent server does not listen";
}

ServidorMudo::~ServidorMudo() {
  if (fSocket >= 0) close(fSocket);
}

QString PortaRecusada() {
  // Bound and closed without listening: the port is free, and nothing accepts on it.
  int porta = 0;
  close(SocketLocal(porta));
  return QString::number(porta);
}

VariavelTemporaria::VariavelTemporaria(const char* nome, const QByteArray& valor)
    : fNome(nome), fDefinida(qEnvironmentVariableIsSet(nome)), fAnterior(qgetenv(nome)) {
  qputenv(nome, valor);
}

VariavelTemporaria::~VariavelTemporaria() {
  if (fDefinida) {
    qputenv(fNome, fAnterior);
  } else {
    qunsetenv(fNome);
  }
}
