// The multi-select search over 100,000 rows, no cap, against libpq fetching the same rows.
#include "bench/Registro.h"
#include "common/UnDM.h"
#include "lookup/EventosLooKup.h"
#include "lookup/UnLAvanc.h"
#include "platform/db/SqlParams.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <QApplication>
#include <QTimer>

namespace {
constexpr int kLinhas = 100'000;
constexpr const char* kLista =
    "select parcod, pardes from lista where pardes like :0 order by pardes";

// A hundred thousand parties with descriptions of a lookup's usual length, made once per run.
void CriarLista() {
  static const bool criada = [] {
    PQclear(PQexec(DM->FDConnection1.Handle(),
                   "begin transaction read write; create temp table lista as select g as parcod, "
                   "('PARCEIRO COMERCIAL ' || g)::varchar(60) as pardes "
                   "from generate_series(1, 100000) g; analyze lista; commit"));
    return true;
  }();
  (void)criada;
}

size_t HeapEmUso() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The invocation until the window is shown and its grid painted, then Esc. The list opens in the
// order showing gives it, so the server answers once.
void AberturaListaAvancada(benchmark::State& state) {
  CriarLista();
  TEdit codigo;
  TEdit descricao;
  double memoria = 0;
  double resultado = 0;
  for (auto _ : state) {
    const size_t antes = HeapEmUso();
    QTimer::singleShot(0, [&] {
      TFormLAvanc* janela = FormLAvanc;
      janela->DBGridB->viewport()->repaint();
      memoria = double(HeapEmUso() - antes);
      resultado = double(PQresultMemorySize(janela->QueryLoc.Result()));
      if (janela->QueryLoc.RecordCount() != kLinhas) state.SkipWithError("rows missing");
      janela->close();
    });
    OnClickDoBotaoLookAvancado(nullptr, {&codigo}, {&descricao}, kLista, false, true, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.counters["memoria_bytes"] = memoria;
  state.counters["pgresult_bytes"] = resultado;
  state.counters["memoria_sobre_pgresult"] = memoria / resultado;
}

// The SQL the window holds once shown (the check column in front, the filter and order on the
// code), as the server takes it: read off the window once, so the baseline follows the window.
const QByteArray& ListaNoServidor() {
  static const QByteArray sql = [] {
    TEdit codigo;
    TEdit descricao;
    QByteArray mostrada;
    QTimer::singleShot(0, [&] {
      mostrada = ParseParams(FormLAvanc->QueryLoc.SQL()).text.toUtf8();
      FormLAvanc->close();
    });
    OnClickDoBotaoLookAvancado(nullptr, {&codigo}, {&descricao}, kLista, false, true, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return mostrada;
  }();
  return sql;
}

// libpq fetching the rows of the window's list once, then freeing them.
void ListaPorLibpq(benchmark::State& state) {
  CriarLista();
  const QByteArray& sql = ListaNoServidor();
  const char* valores[] = {"%"};
  for (auto _ : state) {
    PGresult* result = PQexecParams(DM->FDConnection1.Handle(), sql.constData(), 1, nullptr,
                                    valores, nullptr, nullptr, 0);
    if (PQntuples(result) != kLinhas) state.SkipWithError("rows missing");
    PQclear(result);
  }
}

const bool kRegistrados = [] {
  // A hundred thousand rows per opening: five openings per repetition are enough.
  Registrar("AberturaListaAvancada", AberturaListaAvancada, benchmark::kMillisecond, 5);
  Registrar("ListaPorLibpq", ListaPorLibpq, benchmark::kMillisecond, 5);
  return true;
}();
}  // namespace
