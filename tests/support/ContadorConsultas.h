#pragma once

#include <QStringList>
#include <cstdio>

struct pg_conn;
using PGconn = pg_conn;

// Records the statements a session sends to the server, from the client library's own protocol
// trace, for the life of the object.
class ContadorConsultas {
 public:
  explicit ContadorConsultas(PGconn* conn);
  ~ContadorConsultas();
  ContadorConsultas(const ContadorConsultas&) = delete;
  ContadorConsultas& operator=(const ContadorConsultas&) = delete;

  // The trace line of each statement sent so far (its SQL text included), without the opening and
  // end of the read-only transaction each travels in.
  QStringList Comandos();
  qsizetype Total() { return Comandos().size(); }

 private:
  PGconn* fConn;
  char* fTexto = nullptr;
  size_t fTamanho = 0;
  FILE* fArquivo;
};
