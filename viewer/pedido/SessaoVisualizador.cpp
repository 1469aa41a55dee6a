#include "viewer/pedido/SessaoVisualizador.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {
// The variables that carry a session.
const char* const kVariaveisSessao[] = {"PGHOST",     "PGHOSTADDR", "PGPORT",   "PGUSER",
                                        "PGDATABASE", "PGPASSWORD", "PGSERVICE"};

// Where libpq looks for services: the user's file, then the system's (Debian's folder unless
// PGSYSCONFDIR moves it).
QStringList ArquivosDeServico(const QProcessEnvironment& ambiente) {
  return {ambiente.value(QStringLiteral("PGSERVICEFILE"),
                         ambiente.value(QStringLiteral("HOME"), QDir::homePath()) +
                             QStringLiteral("/.pg_service.conf")),
          ambiente.value(QStringLiteral("PGSYSCONFDIR"), QStringLiteral("/etc/postgresql-common")) +
              QStringLiteral("/pg_service.conf")};
}
}  // namespace

bool ServicoDefinido(const QString& nome, const QProcessEnvironment& ambiente) {
  if (nome.isEmpty()) return false;
  const QByteArray secao = '[' + nome.toUtf8() + ']';
  for (const QString& caminho : ArquivosDeServico(ambiente)) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) continue;
    while (!arquivo.atEnd()) {
      if (arquivo.readLine().trimmed() == secao) return true;
    }
  }
  return false;
}

void AbrirSessao(TFDConnection& conexao, const QString& nomeConexao,
                 const QProcessEnvironment& ambiente) {
  bool temSessao = false;
  for (const char* variavel : kVariaveisSessao) {
    temSessao = temSessao || !ambiente.value(QString::fromLatin1(variavel)).isEmpty();
  }
  if (!temSessao) {
    // libpq's own defaults (the local socket, the system user) would reach some other server.
    if (!ServicoDefinido(nomeConexao, ambiente)) {
      throw EDatabaseError(
          QStringLiteral("Nenhuma sessão do banco de dados: o ambiente não traz as variáveis PG* "
                         "(PGHOST, PGPORT, PGUSER, PGDATABASE, PGPASSWORD) e não há o serviço %1 "
                         "em pg_service.conf")
              .arg(nomeConexao));
    }
    conexao.SetParam(QStringLiteral("service"), nomeConexao);
  }
  conexao.ApplicationName = QStringLiteral("trevalis-visualizador");
  // A slow server is not a viewer that hangs: the user, or the log of whoever started it, is told.
  conexao.Open([](const QString& aviso) {
    std::fprintf(stderr, "%s\n", aviso.toLocal8Bit().constData());
    std::fflush(stderr);
  });
}
