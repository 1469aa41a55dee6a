// The stock report for all products written by trevalis-visualizador (the whole process, to
// .xlsx, .docx and .pdf), against the bare query the report runs, read to the end through libpq,
// in one run; and the report by product and company, longer than a sheet, to .xlsx.
// Each database named in TREVALIS_BENCH_BASES (space-separated; default PGDATABASE) is a demo
// database loaded at its own size, reached through libpq's PG* variables; the benchmarks are named
// by its product count. See docs/performance.md.
#include "bench/ConsultaRelatorio.h"
#include "bench/Registro.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
const std::string kPasta = TREVALIS_BINARY_DIR;
const std::string kRelatorio = kPasta + "/relatorios/zl_trevalis_novo";
// P_AGRUP: the whole list, and the stock of each product by company.
constexpr int kGeral = 0;
constexpr int kPorProdutoEEmpresa = 2;
// A PDF of every product is made only up to this many: past it, pages take minutes.
constexpr long kProdutosPdf = 100000;
// A spreadsheet's rows. By product and company every product takes at least three lines (its
// title, one company or none, its total): the long report is measured on catalogues whose report
// outgrows them.
constexpr long kLinhasPorPlanilha = 1'048'576;

std::vector<std::string> Parametros(int agrupamento) {
  std::vector<std::string> parametros{
      "P_DTDE=2099-12-31", "P_USU=1", "P_EMP=0",  "P_FORN=0", "P_DEPP=0",   "P_SECP=0", "P_MARCA=0",
      "P_FAM=0",           "P_CAT=0", "P_SCAT=0", "P_PRO=0",  "P_SITEST=0", "P_ORDEM=0"};
  parametros.push_back("P_AGRUP=" + std::to_string(agrupamento));
  return parametros;
}

using TConexao = std::unique_ptr<PGconn, void (*)(PGconn*)>;

TConexao Conectar(const std::string& banco) {
  const char* const chaves[] = {"dbname", nullptr};
  const char* const valores[] = {banco.c_str(), nullptr};
  return TConexao(PQconnectdbParams(chaves, valores, 1), PQfinish);
}

void ConsultaPorLibpq(benchmark::State& state, const std::string& banco, int agrupamento) {
  const TConsultaRelatorio consulta =
      ConsultaRelatorio(QString::fromStdString(kRelatorio), agrupamento);
  const TConexao conn = Conectar(banco);
  const std::vector<const char*> valores = consulta.Valores();
  int64_t linhas = 0;
  for (auto _ : state) {
    PGresult* resultado = PQexecParams(conn.get(), consulta.sql.c_str(), int(valores.size()),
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
}

// The viewer as the main program starts it, without a screen, its documents folder in a
// temporary home; its peak resident memory is the counter pico_bytes.
void Visualizador(benchmark::State& state, const std::string& banco, const std::string& formato,
                  int agrupamento) {
  const std::vector<std::string> parametros = Parametros(agrupamento);
  QTemporaryDir casa;
  const std::string home = casa.path().toStdString();
  long picoKb = 0;
  for (auto _ : state) {
    const pid_t filho = fork();
    if (filho == 0) {
      setenv("HOME", home.c_str(), 1);
      setenv("PGDATABASE", banco.c_str(), 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("QT_QPA_PLATFORM");
      if (!freopen("/dev/null", "w", stdout)) _exit(126);
      const std::string programa = kPasta + "/trevalis-visualizador";
      std::vector<std::string> argumentos{programa, "Zelmora", kRelatorio, formato, "N"};
      argumentos.insert(argumentos.end(), parametros.begin(), parametros.end());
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
    // Each report is a new file; the disk should not fill over the repetitions.
    for (const QFileInfo& arquivo :
         QDir(casa.filePath("Documents/Trevalis")).entryInfoList(QDir::Files)) {
      QFile::remove(arquivo.filePath());
    }
  }
  state.counters["pico_bytes"] = double(picoKb) * 1024.0;
}

long Produtos(const std::string& banco) {
  const TConexao conn = Conectar(banco);
  PGresult* resultado = PQexec(conn.get(), "select count(*) from pro");
  const long produtos =
      PQresultStatus(resultado) == PGRES_TUPLES_OK ? std::atol(PQgetvalue(resultado, 0, 0)) : 0;
  PQclear(resultado);
  return produtos;
}

template <typename... Argumentos>
benchmark::internal::Benchmark* RegistrarParaBase(const std::string& nome, long produtos,
                                                  Argumentos&&... argumentos) {
  return benchmark::RegisterBenchmark((nome + "_" + std::to_string(produtos)).c_str(),
                                      std::forward<Argumentos>(argumentos)...)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->ComputeStatistics("min", Minimo);
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* bases = std::getenv("TREVALIS_BENCH_BASES");
  if (!bases) bases = std::getenv("PGDATABASE");
  std::istringstream nomes(bases ? bases : "");
  for (std::string banco; nomes >> banco;) {
    const long produtos = Produtos(banco);
    if (produtos == 0) {
      std::fprintf(stderr, "%s: no demo database here\n", banco.c_str());
      return 1;
    }
    RegistrarParaBase("ConsultaPorLibpq", produtos, ConsultaPorLibpq, banco, kGeral);
    RegistrarParaBase("VisualizadorXlsx", produtos, Visualizador, banco, std::string("XLS"),
                      kGeral);
    RegistrarParaBase("VisualizadorDocx", produtos, Visualizador, banco, std::string("DOCX"),
                      kGeral);
    if (produtos <= kProdutosPdf) {
      RegistrarParaBase("VisualizadorPdf", produtos, Visualizador, banco, std::string("PDF"),
                        kGeral);
    }
    if (3 * produtos > kLinhasPorPlanilha) {
      // A minute or more each: two repetitions whatever the run asks.
      RegistrarParaBase("ConsultaPorEmpresaPorLibpq", produtos, ConsultaPorLibpq, banco,
                        kPorProdutoEEmpresa)
          ->Repetitions(2);
      RegistrarParaBase("VisualizadorXlsxPorEmpresa", produtos, Visualizador, banco,
                        std::string("XLS"), kPorProdutoEEmpresa)
          ->Repetitions(2);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
