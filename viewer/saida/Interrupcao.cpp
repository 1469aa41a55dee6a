#include "viewer/saida/Interrupcao.h"

#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <mutex>
#include <thread>

namespace {
std::mutex& Trava() {
  static std::mutex trava;
  return trava;
}

std::list<std::function<void()>>& Passos() {
  static std::list<std::function<void()>> passos;
  return passos;
}

// A signal handler may do next to nothing: it hands the signal to the waiting thread.
int gTubo[2] = {-1, -1};

void AoSinal(int sinal) {
  const char byte = char(sinal);
  (void)!::write(gTubo[1], &byte, 1);
}

[[noreturn]] void Interromper(int sinal) {
  {
    const std::lock_guard trava(Trava());
    for (const std::function<void()>& passo : Passos()) passo();
  }
  // The process ends as the signal would have ended it, which the parent can tell.
  ::signal(sinal, SIG_DFL);
  ::raise(sinal);
  ::_exit(128 + sinal);
}
}  // namespace

void TratarInterrupcoes() {
  // Without the pipe the signals keep their default: the process ends at once.
  if (::pipe2(gTubo, O_CLOEXEC) != 0) return;
  std::thread([] {
    char sinal = 0;
    while (::read(gTubo[0], &sinal, 1) != 1) {
    }
    Interromper(sinal);
  }).detach();
  struct sigaction acao {};
  acao.sa_handler = AoSinal;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sinal, &acao, nullptr);
}

TAoInterromper::TAoInterromper(std::function<void()> passo) {
  const std::lock_guard trava(Trava());
  fPasso = Passos().insert(Passos().end(), std::move(passo));
}

TAoInterromper::~TAoInterromper() {
  const std::lock_guard trava(Trava());
  Passos().erase(fPasso);
}
