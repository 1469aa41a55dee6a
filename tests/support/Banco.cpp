#include "tests/support/Banco.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

namespace banco {
namespace {
QString Ambiente(const char* nome, const char* padrao) {
  const QByteArray valor = qgetenv(nome);
  return valor.isEmpty() ? QString::fromLatin1(padrao) : QString::fromLocal8Bit(valor);
}

using Conexao = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

Conexao ConectarComoAdmin(const QString& banco) {
  const QByteArray nome = banco.toUtf8();
  // Without a database name the keyword list is empty and PGDATABASE applies.
  const char* keywords[] = {banco.isEmpty() ? nullptr : "dbname", nullptr};
  const char* values[] = {nome.constData(), nullptr};
  Conexao conn(PQconnectdbParams(keywords, values, 0), PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    ADD_FAILURE() << "admin connection: " << PQerrorMessage(conn.get());
  }
  return conn;
}

}  // namespace

QString Host() {
  return Ambiente("PGHOST", "localhost");
}
QString Porta() {
  return Ambiente("PGPORT", "5432");
}
QString Banco() {
  return Ambiente("PGDATABASE", "trevalis_demo");
}
QString UsuarioLeitura() {
  return Ambiente("TREVALIS_DEMO_USER", "trevalis_leitura");
}
QString SenhaLeitura() {
  return Ambiente("TREVALIS_DEMO_PASSWORD", "");
}

QString ExecutarEm(PGconn* conn, const QString& sql) {
  Resultado result(PQexec(conn, sql.toUtf8().constData()), PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    ADD_FAILURE() << sql.toStdString() << ": " << PQresultErrorMessage(result.get());
  }
  if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0) return QString();
  return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

void ExecutarComoAdmin(const QString& sql, const QString& banco) {
  ExecutarEm(ConectarComoAdmin(banco).get(), sql);
}

QString ConsultarComoAdmin(const QString& sql) {
  return ExecutarEm(ConectarComoAdmin(QString()).get(), sql);
}

QStringList ArgumentosValidos() {
  return {Host(),
          Porta(),
          UsuarioLeitura(),
          SenhaLeitura(),
          Banco(),
          QStringLiteral("1"),
          QStringLiteral("7")};
}
}  // namespace banco
