// The stock report for all products written to .xlsx by trevalis-visualizador (the whole
// process), against the bare query the report runs, read to the end through libpq, in one run.
// Needs the demo database reached through libpq's PG* variables; see docs/performance.md.
#include "platform/db/SqlParams.h"
#include "viewer/DefinicaoRelatorio.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
const std::string kPasta = TREVALIS_BINARY_DIR;
const std::string kRelatorio = kPasta + "/relatorios/zl_trevalis_novo";
// A day after every movement of the demo data.
const char* const kDia = "2099-12-31";
const std::vector<std::string> kParametros{
    "P_DTDE=2099-12-31", "P_USU=1", "P_EMP=0",  "P_FORN=0", "P_DEPP=0",   "P_SECP=0",  "P_MARCA=0",
    "P_FAM=0",           "P_CAT=0", "P_SCAT=0", "P_PRO=0",  "P_SITEST=0", "P_AGRUP=0", "P_ORDEM=0"};

// The report's SQL with its markers numbered, and each marker's value and type.
struct TConsulta {
  std::string sql;
  std::vector<std::string> valores;
  std::vector<Oid> tipos;
};

TConsulta Consulta() {
  const TDefinicaoRelatorio definicao = LerArquivoDefinicao(QString::fromStdString(kRelatorio));
  const TParsedSql sql = ParseParams(SqlOrdenada(definicao, 0, 0), TMarkers::Named);
  TConsulta consulta;
  for (const QString& nome : sql.names) {
    const bool data = nome == u"P_DTDE";
    consulta.valores.push_back(data ? kDia : "0");
    consulta.tipos.push_back(data ? 1082 : 23);  // date, int4
  }
  consulta.sql = sql.text.toStdString();
  return consulta;
}

void ConsultaPorLibpq(benchmark::State& state) {
  const TConsulta consulta = Consulta();
  PGconn* conn = PQconnectdb("");
  std::vector<const char*> valores;
  for (const std::string& valor : consulta.valores) valores.push_back(valor.c_str());
  int64_t linhas = 0;
  for (auto _ : state) {
    PGresult* resultado = PQexecParams(conn, consulta.sql.c_str(), int(valores.size()),
                                       consulta.tipos.data(), valores.data(), nullptr, nullptr, 0);
    if (PQresultStatus(resultado) != PGRES_TUPLES_OK) {
      state.SkipWithError(PQresultErrorMessage(resultado));
      PQclear(resultado);
      break;
    }
    linhas = PQntuples(resultado);
    size_t bytes = 0;
    for (int linha = 0; linha < linhas; ++linha) {
      for (int coluna = 0; coluna < PQnfields(resultado); ++coluna) {
        bytes += std::string_view(PQgetvalue(resultado, linha, coluna)).size();
      }
    }
    benchmark::DoNotOptimize(bytes);
    PQclear(resultado);
  }
  state.counters["linhas"] = double(linhas);
  PQfinish(conn);
}

void VisualizadorXlsx(benchmark::State& state) {
  QTemporaryDir casa;
  const std::string home = casa.path().toStdString();
  long picoKb = 0;
  for (auto _ : state) {
    const pid_t filho = fork();
    if (filho == 0) {
      setenv("HOME", home.c_str(), 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("QT_QPA_PLATFORM");
      if (!freopen("/dev/null", "w", stdout)) _exit(126);
      const std::string programa = kPasta + "/trevalis-visualizador";
      std::vector<std::string> argumentos{programa, "Zelmora", kRelatorio, "XLS", "N"};
      argumentos.insert(argumentos.end(), kParametros.begin(), kParametros.end());
      std::vector<char*> argv;
      for (std::string& argumento : argumentos) argv.push_back(argumento.data());
      argv.push_back(nullptr);
      execv(programa.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    rusage uso{};
    wait4(filho, &status, 0, &uso);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("trevalis-visualizador failed");
      break;
    }
    picoKb = std::max(picoKb, uso.ru_maxrss);
  }
  state.counters["pico_MiB"] = double(picoKb) / 1024.0;
  QDir(casa.path()).removeRecursively();
}
}  // namespace

BENCHMARK(ConsultaPorLibpq)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VisualizadorXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
