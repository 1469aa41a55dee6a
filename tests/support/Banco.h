#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

struct pg_conn;
using PGconn = pg_conn;

// The throwaway cluster that the test command starts, reached through libpq's PG* variables.
namespace banco {
// The PG* value, or the client library's default when unset.
QString Host();
QString Porta();
QString Banco();
// The demo's read-only login.
QString UsuarioLeitura();
QString SenhaLeitura();

// Runs SQL in a session, failing the test on error; the first column of the first row, as text.
QString ExecutarEm(PGconn* conn, const QString& sql);
// Runs SQL as the cluster's superuser (fixtures only); fails the test on error.
void ExecutarComoAdmin(const QString& sql, const QString& banco = QString());
// First column of the first row, as text; on the server at `porta` of the same host when given.
QString ConsultarComoAdmin(const QString& sql, const QString& porta = QString());

// A loopback port on which nothing listens now.
QString PortaLivre();
// The user that runs the cluster (the owner of its data folder).
uid_t DonoDoServidor();

// The sessions the server has of a login, counted from an admin connection.
int SessoesDe(const QString& usuario);
// Waits up to five seconds for the server to count `quantas` sessions of the login; false when
// it never does.
bool EsperarSessoes(const QString& usuario, int quantas);

// Restarts the throwaway cluster (pg_ctlcluster, with what pg_virtualenv sets in the
// environment); every session on it is lost. Fails the test when it cannot.
void ReiniciarServidor();
// Stops the cluster for the life of the object and starts it again when the object goes.
class ServidorParado {
 public:
  ServidorParado();
  ~ServidorParado();
  ServidorParado(const ServidorParado&) = delete;
  ServidorParado& operator=(const ServidorParado&) = delete;
};

// Checks that libpq holds, for the session, the keepalives and the user timeout that end a query
// over a silent network within about half a minute (read back with PQconninfo).
void ConferirAjustesDeRedeMuda(PGconn* conn);

// The seven arguments of a session of the demo's read-only login.
QStringList ArgumentosValidos();
}  // namespace banco
