#pragma once

#include <QString>

// A server that accepts TCP and never answers, on a loopback port of its own for the life of the
// object: the system completes the handshake of every connection into the listening socket's
// queue, and nobody ever reads or writes it.
class ServidorMudo {
 public:
  ServidorMudo();
  ~ServidorMudo();
  ServidorMudo(const ServidorMudo&) = delete;
  ServidorMudo& operator=(const ServidorMudo&) = delete;

  QString Porta() const { return QString::number(fPorta); }

 private:
  int fSocket = -1;
  int fPorta = 0;
};

// A loopback port on which nothing listens: connections to it are refused.
QString PortaRecusada();

// An environment variable set for the life of the object, then put back as it was.
class VariavelTemporaria {
 public:
  VariavelTemporaria(const char* nome, const QByteArray& valor);
  ~VariavelTemporaria();
  VariavelTemporaria(const VariavelTemporaria&) = delete;
  VariavelTemporaria& operator=(const VariavelTemporaria&) = delete;

 private:
  const char* fNome;
  bool fDefinida;
  QByteArray fAnterior;
};
