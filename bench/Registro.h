#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// The fastest repetition is the one the other processes of a shared machine disturbed least.
inline double Minimo(const std::vector<double>& tempos) {
  return *std::min_element(tempos.begin(), tempos.end());
}

// Registers a benchmark that also reports its fastest repetition (`_min`); returned for the
// settings only some benchmarks need.
inline benchmark::internal::Benchmark* Registrar(const char* nome,
                                                 void (*funcao)(benchmark::State&),
                                                 benchmark::TimeUnit unidade, int iteracoes = 0) {
  auto* registro = benchmark::RegisterBenchmark(nome, funcao);
  registro->Unit(unidade)->ComputeStatistics("min", Minimo);
  if (iteracoes > 0) registro->Iterations(iteracoes);
  return registro;
}
