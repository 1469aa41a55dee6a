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

Resultado Executar(const QString& sql, const QString& banco) {
  Conexao conn = ConectarComoAdmin(banco);
  Resultado result(PQexec(conn.get(), sql.toUtf8().constData()), PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    ADD_FAILURE() << sql.toStdString() << ": " << PQerrorMessage(conn.get());
  }
  return result;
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

void ExecutarComoAdmin(const QString& sql, const QString& banco) {
  Executar(sql, banco);
}

QString ConsultarComoAdmin(const QString& sql) {
  Resultado result = Executar(sql, QString());
  if (PQntuples(result.get()) == 0) return QString();
  return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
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
