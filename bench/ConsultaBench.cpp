// Each data-layer path against plain libpq over the same result or the same SQL, in one run.
#include "bench/Registro.h"
#include "common/Eventos.h"
#include "common/UnDM.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {
constexpr int kLinhas = 1'000'000;

// A million rows of an integer and a text, fetched once; every reading loop reads this result.
TFDQuery& Milhao() {
  static TFDQuery query(&DM->FDConnection1);
  if (!query.Active()) {
    query.SetSQL(
        QStringLiteral("select g, 'item ' || g from generate_series(1, %1) g").arg(kLinhas));
    query.Open();
  }
  return query;
}

void Executar(const char* sql) {
  PQclear(PQexec(DM->FDConnection1.Handle(), sql));
}

// A thousand products with a unique id, created once per run.
void CriarProdutos() {
  static const bool criada = [] {
    Executar(
        "begin transaction read write; create temp table produtos as "
        "select g as id, 'produto ' || g as nome from generate_series(1, 1000) g;"
        "create unique index on produtos (id); commit");
    return true;
  }();
  (void)criada;
}

void LeituraPorTFDQuery(benchmark::State& state) {
  TFDQuery& query = Milhao();
  const TField* numero = query.Fields(0);
  const TField* texto = query.Fields(1);
  for (auto _ : state) {
    qsizetype caracteres = 0;
    for (query.First(); !query.Eof(); query.Next()) {
      caracteres += numero->AsString().size() + texto->AsString().size();
    }
    benchmark::DoNotOptimize(caracteres);
  }
  state.SetItemsProcessed(state.iterations() * kLinhas);
}

// The same texts made straight from the cells.
void LeituraPorLibpq(benchmark::State& state) {
  const PGresult* result = Milhao().Result();
  for (auto _ : state) {
    qsizetype caracteres = 0;
    for (int linha = 0; linha < kLinhas; ++linha) {
      for (int coluna = 0; coluna < 2; ++coluna) {
        caracteres +=
            QString::fromUtf8(PQgetvalue(result, linha, coluna), PQgetlength(result, linha, coluna))
                .size();
      }
    }
    benchmark::DoNotOptimize(caracteres);
  }
  state.SetItemsProcessed(state.iterations() * kLinhas);
}

// The cells' bytes without any text made of them: the floor under both loops above.
void LeituraPorLibpqSemTexto(benchmark::State& state) {
  const PGresult* result = Milhao().Result();
  for (auto _ : state) {
    qsizetype bytes = 0;
    for (int linha = 0; linha < kLinhas; ++linha) {
      for (int coluna = 0; coluna < 2; ++coluna) {
        bytes += PQgetlength(result, linha, coluna) + *PQgetvalue(result, linha, coluna);
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kLinhas);
}

void EncontraValorUmaLinha(benchmark::State& state) {
  CriarProdutos();
  const QString sql = QStringLiteral("select nome from produtos where id = :0");
  for (auto _ : state) benchmark::DoNotOptimize(EncontraValor(sql, 500));
}

void PQexecParamsUmaLinha(benchmark::State& state) {
  CriarProdutos();
  const Oid tipos[] = {23};  // int4, as EncontraValor binds an integer
  const char* valores[] = {"500"};
  for (auto _ : state) {
    PGresult* result =
        PQexecParams(DM->FDConnection1.Handle(), "select nome from produtos where id = $1", 1,
                     tipos, valores, nullptr, nullptr, 0);
    benchmark::DoNotOptimize(result);
    PQclear(result);
  }
}

// Opening keeps the server's result as it is: the time is the server's and the transfer's.
void AberturaPorTFDQuery(benchmark::State& state) {
  TFDQuery query(&DM->FDConnection1);
  query.SetSQL(QStringLiteral("select g, 'item ' || g from generate_series(1, %1) g").arg(kLinhas));
  for (auto _ : state) {
    query.Open();
    query.Close();
  }
}

void AberturaPorLibpq(benchmark::State& state) {
  const QByteArray sql =
      QStringLiteral("select g, 'item ' || g from generate_series(1, %1) g").arg(kLinhas).toUtf8();
  for (auto _ : state) {
    PQclear(PQexecParams(DM->FDConnection1.Handle(), sql.constData(), 0, nullptr, nullptr, nullptr,
                         nullptr, 0));
  }
}

const bool kRegistrados = [] {
  Registrar("LeituraPorTFDQuery", LeituraPorTFDQuery, benchmark::kMillisecond);
  Registrar("LeituraPorLibpq", LeituraPorLibpq, benchmark::kMillisecond);
  Registrar("LeituraPorLibpqSemTexto", LeituraPorLibpqSemTexto, benchmark::kMillisecond);
  Registrar("EncontraValorUmaLinha", EncontraValorUmaLinha, benchmark::kMicrosecond);
  Registrar("PQexecParamsUmaLinha", PQexecParamsUmaLinha, benchmark::kMicrosecond);
  // A million rows per opening: three openings per repetition are enough.
  Registrar("AberturaPorTFDQuery", AberturaPorTFDQuery, benchmark::kMillisecond, 3);
  Registrar("AberturaPorLibpq", AberturaPorLibpq, benchmark::kMillisecond, 3);
  return true;
}();
}  // namespace
