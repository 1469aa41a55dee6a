// One program session of the chain's morning (bench/manha.py runs two hundred of them at once):
// the program in this process (its data module, connection and stock position window, the session
// from libpq's PG* variables), which, once told to start, resolves codes with the window's product
// and supplier description SQL through EncontraValor and searches the products with the search
// window's rewritten (folded) SQL through the program's query, each followed by a user's pause,
// until its time is up.
//
//   trevalis_sessao_manha SAIDA SEGUNDOS PRODUTOS PARCEIROS SEMENTE
//
// Prints "pronto" once the session is open and waits for a line on standard input to start. Writes
// SAIDA: "erros N", then one line a timed operation, "r INICIO MICROSSEGUNDOS" for a resolution and
// "b INICIO MICROSSEGUNDOS" for a search, INICIO in nanoseconds of the system's monotonic clock
// (the one every process reads, as python's time.monotonic_ns). The first few errors go to standard
// error. Exits 1 when the session cannot open.
#include "bench/ProgramaNoProcesso.h"
#include "common/Eventos.h"
#include "lookup/EventosLooKup.h"
#include "lookup/EventosString.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {
using TRelogio = std::chrono::steady_clock;

// A user's pause between two operations: typing the next code, reading the screen. Two hundred
// clerks at one a second or two is a busy morning; shorter pauses only measure how long two
// cores queue work they cannot keep up with.
constexpr int kPausaMinimaMs = 1000;
constexpr int kPausaMaximaMs = 3000;
// Errors written out in full; the rest are only counted.
constexpr int kErrosMostrados = 5;
// What a user types in the description column before the list answers: three letters or more,
// what the trigram indexes serve (two letters read every description, as on a site without them).
constexpr const char* kTextos[] = {"ARR", "CER", "LEI", "SAB", "MAC",
                                   "BIS", "OLE", "CAF", "ÁGU", "FEIJ"};

struct TOperacao {
  char tipo;  // 'r' or 'b'
  long long inicio;
  long microssegundos;
};

class TSessao {
 public:
  TSessao(TFormControleInventario& janela, long produtos, long parceiros, unsigned semente)
      : fProduto(janela.ELookUP(janela.EditPro, kSQLDescricao)),
        fFornecedor(janela.ELookUP(janela.EditForn, kSQLDescricao)),
        fBusca(ReescreverSQLBusca(
            janela.ELookUP(janela.EditPro, kSQLListaBusca) + QStringLiteral(" limit 50"),
            QStringLiteral("descrição"), kReescritaTeclado, false, TOrdemDaColuna::Leitura)),
        fProdutos(1, produtos),
        fParceiros(1, parceiros),
        fPausa(kPausaMinimaMs, kPausaMaximaMs),
        fAleatorio(semente) {}

  void Rodar(TRelogio::time_point fim) {
    // A clerk types codes far more often than searching for one: a search every tenth time.
    for (int vez = 0; TRelogio::now() < fim; ++vez) {
      if (vez % 10 == 9) {
        Medir('b', [&] { Buscar(); });
      } else if (vez % 2 == 0) {
        Medir('r', [&] { EncontraValor(fProduto, Variant(int(fProdutos(fAleatorio)))); });
      } else {
        Medir('r', [&] { EncontraValor(fFornecedor, Variant(int(fParceiros(fAleatorio)))); });
      }
      QThread::msleep(fPausa(fAleatorio));
    }
  }

  void Escrever(std::FILE* saida) const {
    std::fprintf(saida, "erros %d\n", fErros);
    for (const TOperacao& operacao : fOperacoes) {
      std::fprintf(saida, "%c %lld %ld\n", operacao.tipo, operacao.inicio, operacao.microssegundos);
    }
  }

 private:
  // The search window's list for the typed text, as the window binds it in the description
  // column (anywhere in it), read to its end.
  void Buscar() {
    TFDQuery query(&DM->FDConnection1);
    query.SetSQL(fBusca);
    const QString texto = QString::fromUtf8(kTextos[fAleatorio() % std::size(kTextos)]);
    query.Params()[0].Value = PadraoDaBusca(texto, false);
    sql_OpenQuery(query);
    for (query.First(); !query.Eof(); query.Next()) {
    }
  }

  template <typename Funcao>
  void Medir(char tipo, Funcao funcao) {
    const TRelogio::time_point inicio = TRelogio::now();
    try {
      funcao();
    } catch (const Exception& erro) {
      if (fErros++ < kErrosMostrados) std::cerr << erro.what() << '\n';
      return;
    }
    fOperacoes.push_back(
        {tipo,
         std::chrono::duration_cast<std::chrono::nanoseconds>(inicio.time_since_epoch()).count(),
         long(std::chrono::duration_cast<std::chrono::microseconds>(TRelogio::now() - inicio)
                  .count())});
  }

  const QString fProduto;
  const QString fFornecedor;
  const QString fBusca;
  std::uniform_int_distribution<long> fProdutos;
  std::uniform_int_distribution<long> fParceiros;
  std::uniform_int_distribution<int> fPausa;
  std::mt19937 fAleatorio;
  std::vector<TOperacao> fOperacoes;
  int fErros = 0;
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: " << argv[0] << " SAIDA SEGUNDOS PRODUTOS PARCEIROS SEMENTE\n";
    return 2;
  }
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  std::unique_ptr<TProgramaNoProcesso> programa;
  try {
    programa = std::make_unique<TProgramaNoProcesso>();
  } catch (const Exception& erro) {
    std::cerr << erro.what() << '\n';
    return 1;
  }
  TSessao sessao(programa->Janela(), std::stol(argv[3]), std::stol(argv[4]),
                 unsigned(std::stoul(argv[5])));
  std::cout << "pronto" << std::endl;
  std::string linha;
  if (!std::getline(std::cin, linha)) return 1;
  sessao.Rodar(TRelogio::now() + std::chrono::seconds(std::stol(argv[2])));
  std::FILE* saida = std::fopen(argv[1], "w");
  if (!saida) return 1;
  sessao.Escrever(saida);
  return std::fclose(saida) == 0 ? 0 : 1;
}
