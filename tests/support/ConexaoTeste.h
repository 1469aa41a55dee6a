#pragma once

#include "common/UnDM.h"

#include <gtest/gtest.h>

#include <QString>
#include <memory>

// The program's data module connected to the test cluster through libpq's PG* variables, and
// installed as DM for the life of the object.
class ConexaoTeste {
 public:
  ConexaoTeste();
  ~ConexaoTeste();
  ConexaoTeste(const ConexaoTeste&) = delete;
  ConexaoTeste& operator=(const ConexaoTeste&) = delete;

  TFDConnection& Conexao() { return fDM.FDConnection1; }
  // Runs SQL in the data module's own session, where its temporary tables live, in a transaction
  // that may write although the session only reads.
  void Executar(const QString& sql);
  // Ends the session from an admin connection, as a server restart would.
  void DerrubarSessao();
  void Reconectar();

 private:
  TDM fDM;
  TDM* fAnterior;
};

// A suite whose tests query through DM: one session for the whole suite.
class BancoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sConexao = std::make_unique<ConexaoTeste>(); }
  static void TearDownTestSuite() { sConexao.reset(); }
  static ConexaoTeste& Conexao() { return *sConexao; }

 private:
  static std::unique_ptr<ConexaoTeste> sConexao;
};
