#include "tests/support/ContadorConsultas.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <cstdlib>

ContadorConsultas::ContadorConsultas(PGconn* conn)
    : fConn(conn), fArquivo(open_memstream(&fTexto, &fTamanho)) {
  PQtrace(fConn, fArquivo);
  PQsetTraceFlags(fConn, PQTRACE_SUPPRESS_TIMESTAMPS);
}

ContadorConsultas::~ContadorConsultas() {
  PQuntrace(fConn);
  std::fclose(fArquivo);
  std::free(fTexto);
}

QStringList ContadorConsultas::Comandos() {
  std::fflush(fArquivo);
  // What frames each statement in its read-only transaction travels with it, in its round trip.
  static const QRegularExpression kMoldura(QStringLiteral(
      R"re(\t(Parse\t "" |Query\t )"(begin transaction read only|select set_config\(|commit"|rollback"))re"));
  QStringList comandos;
  // A statement leaves the client as a Parse message (with parameters) or a simple Query.
  for (const QString& linha : QString::fromUtf8(fTexto, qsizetype(fTamanho)).split(u'\n')) {
    if (linha.startsWith(QStringLiteral("F\t")) &&
        (linha.contains(QStringLiteral("\tParse\t")) ||
         linha.contains(QStringLiteral("\tQuery\t"))) &&
        !kMoldura.match(linha).hasMatch()) {
      comandos.append(linha);
    }
  }
  return comandos;
}
