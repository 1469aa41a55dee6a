// A typed code resolved on leaving the product field of the stock position window, against the
// bare execution of the SQL that resolves it, over the demo database's products. Skipped when the
// connected database has no product table.
#include "bench/BancoDemo.h"
#include "bench/ProgramaNoProcesso.h"
#include "bench/Registro.h"
#include "platform/db/SqlParams.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {
// Two codes in turn, so that every leaving finds the code changed and resolves it.
constexpr const char* kCodigos[] = {"500", "501"};

const char* Codigo(int64_t vez) {
  return kCodigos[vez % 2];
}

// The product field entered, its code set, the field left: the binder's exit handler runs
// EncontraValor and writes the description.
void ResolucaoAoSair(benchmark::State& state) {
  if (!TemProdutos()) {
    state.SkipWithError(kSemProdutos);
    return;
  }
  TFormControleInventario& janela = JanelaDoPrograma();
  int64_t vez = 0;
  for (auto _ : state) {
    DigitarCodigoESair(janela, janela.EditPro, QString::fromLatin1(Codigo(vez++)));
  }
  if (janela.EditProDes->Text().isEmpty()) state.SkipWithError("the code was not resolved");
}

// The window's description SQL for the product, its marker as the server takes it, the code
// bound as int4 as the binder binds it.
void ResolucaoPorLibpq(benchmark::State& state) {
  if (!TemProdutos()) {
    state.SkipWithError(kSemProdutos);
    return;
  }
  TFormControleInventario& janela = JanelaDoPrograma();
  const QByteArray sql = ParseParams(janela.ELookUP(janela.EditPro, kSQLDescricao)).text.toUtf8();
  const Oid tipos[] = {23};
  int64_t vez = 0;
  for (auto _ : state) {
    const char* valores[] = {Codigo(vez++)};
    PQclear(PQexecParams(DM->FDConnection1.Handle(), sql.constData(), 1, tipos, valores, nullptr,
                         nullptr, 0));
  }
}

const bool kRegistrados = [] {
  Registrar("ResolucaoAoSair", ResolucaoAoSair, benchmark::kMicrosecond);
  Registrar("ResolucaoPorLibpq", ResolucaoPorLibpq, benchmark::kMicrosecond);
  return true;
}();
}  // namespace
