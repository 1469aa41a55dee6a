// Benchmark entry: the program in this process (its locale, data module and main window, the
// session from libpq's PG* variables), on the offscreen platform unless another is asked for.
#include "bench/ProgramaNoProcesso.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TProgramaNoProcesso programa;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
