// The program started as the parent application starts it, until its window is shown, against a
// minimal Qt program showing an empty window, started and watched the same way: both on a
// private X display (Xvfb), the time from the start of the process to the X server mapping the
// window titled "Controle de inventário". The program gets the benchmark's own session as its
// seven arguments.
#include "bench/Registro.h"
#include "bench/TelaVirtual.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <chrono>
#include <exception>
#include <string>
#include <vector>

extern char** environ;

namespace {
const QByteArray kTitulo = QByteArrayLiteral("Controle de inventário");
constexpr int kLimiteMs = 30000;

// Started lazily, once, and stopped with the application.
TTelaVirtual* sTela = nullptr;

TTelaVirtual& Tela() {
  if (!sTela) {
    sTela = new TTelaVirtual();
    qAddPostRoutine([] {
      delete sTela;
      sTela = nullptr;
    });
  }
  return *sTela;
}

// Our environment for the X display, without the offscreen platform this process runs on.
std::vector<std::string> Ambiente(const QByteArray& display) {
  std::vector<std::string> ambiente{"DISPLAY=" + display.toStdString()};
  for (char** variavel = environ; *variavel; ++variavel) {
    const std::string texto = *variavel;
    const std::string nome = texto.substr(0, texto.find('='));
    if (nome != "DISPLAY" && nome != "WAYLAND_DISPLAY" && nome != "QT_QPA_PLATFORM") {
      ambiente.push_back(texto);
    }
  }
  return ambiente;
}

std::vector<char*> Ponteiros(std::vector<std::string>& textos) {
  std::vector<char*> ponteiros;
  for (std::string& texto : textos) ponteiros.push_back(texto.data());
  ponteiros.push_back(nullptr);
  return ponteiros;
}

// Each iteration: the process started, its window waited for and timed, then the process ended.
void Partida(benchmark::State& state, std::vector<std::string> argumentos) {
  TTelaVirtual* telaIniciada = nullptr;
  try {
    telaIniciada = &Tela();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  TTelaVirtual& tela = *telaIniciada;
  std::vector<std::string> ambiente = Ambiente(tela.Display());
  const std::vector<char*> envp = Ponteiros(ambiente);
  const std::vector<char*> argv = Ponteiros(argumentos);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  // Our standard output carries the results; what the programs say (Qt's warnings about this
  // machine's session) would bury them.
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    pid_t processo = 0;
    if (posix_spawn(&processo, argv[0], &acoes, nullptr, argv.data(), envp.data()) != 0) {
      state.SkipWithError("the program did not start");
      break;
    }
    const bool mostrada = tela.EsperarJanela(kTitulo, processo, kLimiteMs);
    const std::chrono::duration<double> tempo = std::chrono::steady_clock::now() - inicio;
    kill(processo, SIGTERM);
    waitpid(processo, nullptr, 0);
    if (!mostrada) {
      state.SkipWithError("the window was not shown");
      break;
    }
    state.SetIterationTime(tempo.count());
  }
  posix_spawn_file_actions_destroy(&acoes);
}

// The session of the benchmark's environment; what is unset stays empty, and the program's
// connection then leaves it to libpq, which reads the same environment. The password goes where
// the calling convention puts it; the program masks it at once.
void PartidaComJanela(benchmark::State& state) {
  std::vector<std::string> argumentos{TREVALIS_EXE};
  for (const char* variavel : {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD", "PGDATABASE"}) {
    argumentos.push_back(qgetenv(variavel).toStdString());
  }
  argumentos.insert(argumentos.end(), {"1", "1"});
  Partida(state, std::move(argumentos));
}

void PartidaJanelaVazia(benchmark::State& state) {
  Partida(state, {TREVALIS_JANELA_VAZIA});
}

const bool kRegistrados = [] {
  // A start takes tenths of a second: five per repetition are enough.
  Registrar("PartidaComJanela", PartidaComJanela, benchmark::kMillisecond, 5)->UseManualTime();
  Registrar("PartidaJanelaVazia", PartidaJanelaVazia, benchmark::kMillisecond, 5)->UseManualTime();
  return true;
}();
}  // namespace
