// Benchmark entry: the program's locale and data module, connected through libpq's PG* variables.
#include "common/UnDM.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  TDM dataModule;
  dataModule.FDConnection1.SetParams({});  // every setting from PG*
  dataModule.FDConnection1.Open();
  DM = &dataModule;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DM = nullptr;
  return 0;
}
