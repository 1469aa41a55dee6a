// The preview of the stock report for all products (TJanelaPrevia on the offscreen platform):
// how soon page 1 shows, ungrouped and by product and company, against bare libpq reading the rows
// of page 1 from the fastest plan (the preview's form of the report through a cursor), how soon its
// last page is there, and what moving to page 10,000 costs (reading the page back from the pages on
// disk and painting it) against painting that page alone, and against moving to page 1; and on the
// preview of 100,000 products, what Enter in the find bar costs to reach a match on the last page,
// against reading every page back once. Needs the demo database reached through libpq's PG*
// variables; see docs/performance.md.
#include "bench/ConsultaRelatorio.h"
#include "bench/Registro.h"
#include "viewer/previa/JanelaPrevia.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
const QString kRelatorio = QStringLiteral(TREVALIS_RELATORIOS "/zl_trevalis_novo");
// A day after every movement of the demo data; every other filter open.
const QStringList kPedido{"Zelmora",    kRelatorio,  "VIS",      "N",        "P_DTDE=2099-12-31",
                          "P_USU=1",    "P_EMP=0",   "P_FORN=0", "P_DEPP=0", "P_SECP=0",
                          "P_MARCA=0",  "P_FAM=0",   "P_CAT=0",  "P_SCAT=0", "P_PRO=0",
                          "P_SITEST=0", "P_AGRUP=0", "P_ORDEM=0"};

// The stock report's definition without its preview forms, so that the preview reads the files'
// SQL as it did before it had a form of its own; written beside the shipped one. Its path without
// the extension.
QString RelatorioSemFormaDaPrevia() {
  static const QString caminho = [] {
    QFile origem(kRelatorio + QStringLiteral(".json"));
    if (!origem.open(QIODevice::ReadOnly)) return QString();
    QJsonObject definicao = QJsonDocument::fromJson(origem.readAll()).object();
    QJsonArray variantes = definicao.value(QStringLiteral("variantes")).toArray();
    for (QJsonValueRef variante : variantes) {
      QJsonObject semForma = variante.toObject();
      semForma.remove(QStringLiteral("sql_previa"));
      variante = semForma;
    }
    definicao.insert(QStringLiteral("variantes"), variantes);
    const QString destino = QStringLiteral(TREVALIS_RELATORIOS "/zl_trevalis_novo_arquivo");
    QFile copia(destino + QStringLiteral(".json"));
    const bool gravada = copia.open(QIODevice::WriteOnly) &&
                         copia.write(QJsonDocument(definicao).toJson()) > 0 && copia.flush();
    return gravada ? destino : QString();
  }();
  return caminho;
}

// The groupings measured: ungrouped, and by product and company (a heading and a total around
// each product's lines).
constexpr int kGeral = 0;
constexpr int kPorEmpresa = 2;

// The preview of `relatorio` (the shipped stock report by default) under `agrupamento`, shown, on
// the database `banco` (the session's own when empty).
std::unique_ptr<TJanelaPrevia> AbrirPrevia(const QString& relatorio = kRelatorio,
                                           int agrupamento = kGeral,
                                           const QByteArray& banco = QByteArray()) {
  QStringList pedido = kPedido;
  pedido[1] = relatorio;
  pedido[pedido.indexOf("P_AGRUP=0")] = QStringLiteral("P_AGRUP=%1").arg(agrupamento);
  // The viewer's session takes the database from PGDATABASE as it opens.
  const QByteArray antes = qgetenv("PGDATABASE");
  if (!banco.isEmpty()) qputenv("PGDATABASE", banco);
  auto janela =
      std::make_unique<TJanelaPrevia>(std::make_unique<TRelatorioPreparado>(LerPedido(pedido)));
  qputenv("PGDATABASE", antes);
  janela->show();
  return janela;
}

// Paints the page shown, as the screen would.
void Pintar(TJanelaPrevia& janela) {
  benchmark::DoNotOptimize(janela.findChild<QWidget*>(QStringLiteral("FolhaPagina"))->grab());
}

// The rows on page 1 of the preview under `agrupamento` (headings and totals are not rows), what
// the baseline waits for; 0 when it did not show.
int LinhasDaPrimeiraPagina(int agrupamento) {
  static std::array<int, kPorEmpresa + 1> linhas{-1, -1, -1};
  if (linhas[agrupamento] < 0) {
    const std::unique_ptr<TJanelaPrevia> janela = AbrirPrevia(kRelatorio, agrupamento);
    linhas[agrupamento] = 0;
    if (!QTest::qWaitFor([&] { return janela->PaginaAtual() == 1; }, 600000)) return 0;
    const TPagina pagina = janela->Carga().Paginas().Pagina(0);
    // Every line has one item per column.
    const auto celulas =
        std::count_if(pagina.itens.begin(), pagina.itens.end(),
                      [](const TItemPagina& item) { return item.estilo == TEstiloItem::Linha; });
    linhas[agrupamento] =
        int(celulas / LerArquivoDefinicao(kRelatorio).variantes[agrupamento].colunas.size());
  }
  return linhas[agrupamento];
}

// Runs a command of the baseline; false when the server refused it.
bool Executar(PGconn* conn, const std::string& sql, const std::vector<const char*>& valores = {},
              const std::vector<Oid>& tipos = {}) {
  // Commands without parameters go as simple queries, which may hold several.
  PGresult* resultado = valores.empty()
                            ? PQexec(conn, sql.c_str())
                            : PQexecParams(conn, sql.c_str(), int(valores.size()), tipos.data(),
                                           valores.data(), nullptr, nullptr, 0);
  const ExecStatusType estado = PQresultStatus(resultado);
  PQclear(resultado);
  return estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK;
}

// Baseline: connect, declare a cursor over the preview's form of the report's query in a read-only
// transaction without JIT compilation (the plan whose first rows come soonest) and fetch the rows
// of page 1; the session is then closed, untimed.
void PrimeirasLinhasPorLibpq(benchmark::State& state, int agrupamento) {
  const TConsultaRelatorio consulta =
      ConsultaRelatorio(kRelatorio, agrupamento, TDestinoSql::Previa);
  const std::vector<const char*> valores = consulta.Valores();
  const int linhasPagina = LinhasDaPrimeiraPagina(agrupamento);
  if (linhasPagina == 0) {
    state.SkipWithError("the preview did not show page 1");
    return;
  }
  const std::string buscar = "fetch forward " + std::to_string(linhasPagina) + " from previa";
  for (auto _ : state) {
    PGconn* conn = PQconnectdb("");
    const bool lidas = Executar(conn, "begin transaction read only; set local jit = off") &&
                       Executar(conn, "declare previa no scroll cursor for " + consulta.sql,
                                valores, consulta.tipos) &&
                       Executar(conn, buscar);
    state.PauseTiming();
    const std::string erro = PQerrorMessage(conn);
    PQfinish(conn);
    if (!lidas) {
      state.SkipWithError(erro.c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["linhas"] = linhasPagina;
}

// The preview from nothing to page 1 painted: the definition read, the session opened, the header
// made, the query sent, page 1 laid out and painted. Closing it (the query canceled) is not timed.
void PreviaPrimeiraPagina(benchmark::State& state, int agrupamento) {
  for (auto _ : state) {
    std::unique_ptr<TJanelaPrevia> janela = AbrirPrevia(kRelatorio, agrupamento);
    while (janela->PaginaAtual() == 0) {
      if (!janela->Erro().isEmpty() || janela->Carga().Estado() == TCargaPaginas::TEstado::Falhou) {
        state.SkipWithError("the preview failed");
        break;
      }
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    Pintar(*janela);
    state.PauseTiming();
    janela.reset();
    state.ResumeTiming();
  }
}

// The preview of `relatorio` from nothing to its last page painted: every page laid out (so the
// page count is known), then the last one shown, as End does.
void UltimaPagina(benchmark::State& state, const QString& relatorio) {
  if (relatorio.isEmpty()) {
    state.SkipWithError("could not write the definition without its preview forms");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<TJanelaPrevia> janela = AbrirPrevia(relatorio);
    while (janela->Carga().Estado() == TCargaPaginas::TEstado::Carregando) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (janela->Carga().Estado() == TCargaPaginas::TEstado::Falhou) {
      state.SkipWithError("the preview failed");
      break;
    }
    janela->IrParaPagina(janela->Carga().Paginas().Quantidade());
    Pintar(*janela);
    state.PauseTiming();
    state.counters["paginas"] = janela->Carga().Paginas().Quantidade();
    janela.reset();
    state.ResumeTiming();
  }
}

void PreviaUltimaPagina(benchmark::State& state) {
  UltimaPagina(state, kRelatorio);
}

// Its baseline: the files' SQL, as the preview read it before it had a form of its own.
void PreviaUltimaPaginaFormaArquivo(benchmark::State& state) {
  UltimaPagina(state, RelatorioSemFormaDaPrevia());
}

// Every page laid out, once for the page benchmarks and once, on the find's database, for the
// find's; closed before the application ends.
std::unique_ptr<TJanelaPrevia> gPreviaCarregada;
std::unique_ptr<TJanelaPrevia> gPreviaLocalizar;

// `previa`, opened on `banco` when not yet, with every page laid out; null when the loading failed.
TJanelaPrevia* Carregada(std::unique_ptr<TJanelaPrevia>& previa, const QByteArray& banco) {
  if (!previa) {
    previa = AbrirPrevia(kRelatorio, kGeral, banco);
    const bool pronta = QTest::qWaitFor(
        [&] { return previa->Carga().Estado() != TCargaPaginas::TEstado::Carregando; }, 3600000);
    if (!pronta) return nullptr;
  }
  const bool concluida = previa->Carga().Estado() == TCargaPaginas::TEstado::Concluida;
  return concluida ? previa.get() : nullptr;
}

// The preview with every page laid out; null when the loading failed.
TJanelaPrevia* PreviaCarregada() {
  return Carregada(gPreviaCarregada, QByteArray());
}

// The loaded preview and, in `alvo`, its page `state.range(0)`, or its last but one when there
// are fewer; null when the preview did not load.
TJanelaPrevia* PreviaNaPagina(benchmark::State& state, int& alvo) {
  TJanelaPrevia* janela = PreviaCarregada();
  if (!janela) {
    state.SkipWithError("the preview did not load");
    return nullptr;
  }
  const int quantidade = janela->Carga().Paginas().Quantidade();
  alvo = std::min(int(state.range(0)), quantidade - 1);
  state.counters["pagina"] = alvo;
  state.counters["paginas"] = quantidade;
  return janela;
}

// Moving to the page: reading it from the pages on disk and painting it. Each repetition moves
// between that page and the next, so each reads a page anew.
void PreviaIrParaPagina(benchmark::State& state) {
  int alvo = 0;
  TJanelaPrevia* janela = PreviaNaPagina(state, alvo);
  if (!janela) return;
  int vez = 0;
  for (auto _ : state) {
    janela->IrParaPagina(alvo + vez++ % 2);
    Pintar(*janela);
  }
}

// Baseline of moving to a page: painting that page, already read, alone.
void PreviaPintarPagina(benchmark::State& state) {
  int alvo = 0;
  TJanelaPrevia* janela = PreviaNaPagina(state, alvo);
  if (!janela) return;
  janela->IrParaPagina(alvo);
  for (auto _ : state) Pintar(*janela);
}

// The preview the find runs in: the database TREVALIS_BENCH_BASE_LOCALIZAR (scripts/bench.sh
// names the one of 100,000 products), else the session's; null when it did not load.
TJanelaPrevia* PreviaParaLocalizar(benchmark::State& state) {
  TJanelaPrevia* janela = Carregada(gPreviaLocalizar, qgetenv("TREVALIS_BENCH_BASE_LOCALIZAR"));
  if (!janela) {
    state.SkipWithError("the preview did not load");
    return nullptr;
  }
  state.counters["paginas"] = janela->Carga().Paginas().Quantidade();
  return janela;
}

// The find field of `janela` holding `procurado`, on page 1 with no find on, so that Enter starts
// a new find from the top.
QLineEdit* ProntaParaLocalizar(TJanelaPrevia& janela, const QString& procurado) {
  auto* campo = janela.findChild<QLineEdit*>(QStringLiteral("EditLocalizar"));
  QTest::keyClick(campo, Qt::Key_Escape);  // ends the find before
  janela.IrParaPagina(1);
  janela.findChild<QAction*>(QStringLiteral("acLocalizar"))->trigger();
  campo->setText(procurado);
  return campo;
}

// A text of the last page found on no page before it: of the texts of its lines, from the last,
// the first whose find from the top stops on that page; empty when none.
QString ProcuradoNaUltimaPagina(TJanelaPrevia& janela) {
  const int ultima = janela.Carga().Paginas().Quantidade() - 1;
  const TPagina pagina = janela.Carga().Paginas().Pagina(ultima);
  for (auto item = pagina.itens.rbegin(); item != pagina.itens.rend(); ++item) {
    if (item->estilo != TEstiloItem::Linha) continue;
    QTest::keyClick(ProntaParaLocalizar(janela, item->texto), Qt::Key_Return);
    const std::optional<TOcorrencia>& atual = janela.Localizacao().Atual();
    if (atual && atual->pagina == ultima) return item->texto;
  }
  return QString();
}

// Enter in the find bar to the first match, on the last page, shown: the text of every page
// searched from the top, the last page read back and painted with the match highlighted.
void PreviaLocalizarUltimaPagina(benchmark::State& state) {
  TJanelaPrevia* janela = PreviaParaLocalizar(state);
  if (!janela) return;
  static const QString procurado = ProcuradoNaUltimaPagina(*janela);
  if (procurado.isEmpty()) {
    state.SkipWithError("no text of the last page is missing from the pages before");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    QLineEdit* campo = ProntaParaLocalizar(*janela, procurado);
    state.ResumeTiming();
    QTest::keyClick(campo, Qt::Key_Return);
    Pintar(*janela);
  }
  const std::optional<TOcorrencia>& atual = janela->Localizacao().Atual();
  if (!atual || atual->pagina + 1 != janela->Carga().Paginas().Quantidade()) {
    state.SkipWithError("the find did not stop on the last page");
  }
}

// Its baseline: every page read back from the page file once.
void PreviaLerPaginas(benchmark::State& state) {
  TJanelaPrevia* janela = PreviaParaLocalizar(state);
  if (!janela) return;
  const TPaginasGravadas& paginas = janela->Carga().Paginas();
  for (auto _ : state) {
    for (int i = 0; i < paginas.Quantidade(); ++i) benchmark::DoNotOptimize(paginas.Pagina(i));
  }
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  Registrar(
      "PrimeirasLinhasPorLibpq",
      [](benchmark::State& state) { PrimeirasLinhasPorLibpq(state, kGeral); },
      benchmark::kMillisecond);
  Registrar(
      "PreviaPrimeiraPagina", [](benchmark::State& state) { PreviaPrimeiraPagina(state, kGeral); },
      benchmark::kMillisecond);
  Registrar(
      "PrimeirasLinhasPorEmpresaPorLibpq",
      [](benchmark::State& state) { PrimeirasLinhasPorLibpq(state, kPorEmpresa); },
      benchmark::kMillisecond);
  Registrar(
      "PreviaPrimeiraPaginaPorEmpresa",
      [](benchmark::State& state) { PreviaPrimeiraPagina(state, kPorEmpresa); },
      benchmark::kMillisecond);
  Registrar("PreviaUltimaPagina", PreviaUltimaPagina, benchmark::kMillisecond);
  Registrar("PreviaUltimaPaginaFormaArquivo", PreviaUltimaPaginaFormaArquivo,
            benchmark::kMillisecond);
  Registrar("PreviaLocalizarUltimaPagina", PreviaLocalizarUltimaPagina, benchmark::kMillisecond);
  Registrar("PreviaLerPaginas", PreviaLerPaginas, benchmark::kMillisecond);
  using TBenchmark = void (*)(benchmark::State&);
  const std::pair<const char*, TBenchmark> kPaginas[] = {
      {"PreviaPintarPagina", PreviaPintarPagina}, {"PreviaIrParaPagina", PreviaIrParaPagina}};
  for (const int pagina : {1, 10000}) {
    for (const auto& [nome, funcao] : kPaginas) {
      benchmark::RegisterBenchmark(nome, funcao)
          ->Arg(pagina)
          ->Unit(benchmark::kMicrosecond)
          ->ComputeStatistics("min", Minimo);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gPreviaCarregada.reset();
  gPreviaLocalizar.reset();
  return 0;
}
