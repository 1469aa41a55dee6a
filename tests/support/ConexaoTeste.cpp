#include "tests/support/ConexaoTeste.h"

#include "tests/support/Banco.h"

#include <libpq-fe.h>

std::unique_ptr<ConexaoTeste> BancoTest::sConexao;

ConexaoTeste::ConexaoTeste() : fAnterior(DM) {
  // Without the data module's design-time values, libpq takes every setting from PG*.
  Conexao().SetParams({});
  Conexao().Open();
  DM = &fDM;
}

ConexaoTeste::~ConexaoTeste() {
  DM = fAnterior;
}

void ConexaoTeste::Executar(const QString& sql) {
  // The program's session only reads; a test's own tables are made in a transaction that writes.
  banco::ExecutarEm(Conexao().Handle(),
                    QStringLiteral("begin transaction read write; %1; commit").arg(sql));
}

void ConexaoTeste::DerrubarSessao() {
  banco::ExecutarComoAdmin(QStringLiteral("select pg_terminate_backend(%1, 10000)")
                               .arg(PQbackendPID(Conexao().Handle())));
}

void ConexaoTeste::Reconectar() {
  Conexao().Close();
  Conexao().Open();
}
