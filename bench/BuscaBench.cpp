// One keystroke of the search window against the bare execution of the same SQL, over the demo
// database's products (1,000,000 at benchmark size; see docs/performance.md). Skipped when the
// connected database has no product table.
#include "bench/BancoDemo.h"
#include "bench/Registro.h"
#include "common/Eventos.h"
#include "common/UnDM.h"
#include "lookup/UnL.h"
#include "platform/Acentos.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStaticText>
#include <vector>

namespace {
// The product list as a search invocation leaves it: capped at 50 rows. Columns 1 and 2 both show
// the description, so a key typed in each of them in turn rewrites the SQL every time, to the same
// text.
constexpr const char* kListaProdutos =
    "select procod as Código, prodes as Descrição, prodes as Nome from pro "
    "where cast(prodes as varchar(254)) like :0 order by prodes limit 50";
constexpr const char* kTecla = "a";
constexpr const char* kPadrao = "%A%";  // what the window binds for that key

// The key typed in a column of the window.
void Digitar(TFormL& janela, int coluna) {
  janela.DBGridB->SetSelectedIndex(coluna);  // clears the search text
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromLatin1(kTecla));
  QApplication::sendEvent(janela.DBGridB, &tecla);
}

// The search window over the product list, shown with the focus in its grid, after one key typed
// in column 1. Destroyed with the application, before the data module's connection closes.
TFormL* sJanela = nullptr;

TFormL& Janela() {
  if (!sJanela) {
    sJanela = new TFormL();
    qAddPostRoutine([] {
      delete sJanela;
      sJanela = nullptr;
    });
    TFormL& form = *sJanela;
    form.buscaNovamenteOnShow = false;
    form.QueryLoc.SetSQL(QString::fromUtf8(kListaProdutos));
    form.QueryLoc.Params()[0].Value = QStringLiteral("%");
    sql_OpenQuery(form.QueryLoc);
    for (int i = 0; i < form.QueryLoc.FieldCount(); ++i) {
      TColumn* coluna = form.DBGridB->AddColumn();
      coluna->FieldName = form.QueryLoc.Fields(i)->FieldName();
      coluna->Title.Caption = coluna->FieldName;
      coluna->SetWidth(200);
    }
    form.show();
    form.FocusControl(form.DBGridB);
    QApplication::processEvents();
    Digitar(form, 1);
  }
  return *sJanela;
}

// A key in the column that was not searched last: rewrite, re-query of the capped list, and,
// when `pintar`, the grid painted with the new rows.
void Teclas(benchmark::State& state, bool pintar) {
  if (!TemProdutos()) {
    state.SkipWithError(kSemProdutos);
    return;
  }
  TFormL& janela = Janela();
  // From the column the last run left selected: a key in that same column would add to the
  // search text instead of starting it again.
  int coluna = janela.DBGridB->SelectedIndex();
  for (auto _ : state) {
    coluna = 3 - coluna;
    Digitar(janela, coluna);
    if (pintar) janela.DBGridB->viewport()->repaint();
  }
  if (janela.QueryLoc.Params()[0].Value.AsText() != QString::fromLatin1(kPadrao) ||
      janela.QueryLoc.RecordCount() != 50) {
    state.SkipWithError("the key did not search the list as expected");
  }
}

void TeclaNaJanela(benchmark::State& state) {
  Teclas(state, true);
}

void TeclaSemPintura(benchmark::State& state) {
  Teclas(state, false);
}

// The floor under painting the grid: the texts of its visible cells, nothing else (no background,
// lines, selection or style), drawn by a plain QPainter loop into an image the viewport's size.
// `preparados`: laid out once beforehand (QStaticText), so only the glyphs are drawn, as the grid
// draws a text it drew before; otherwise laid out by every draw.
void Textos(benchmark::State& state, bool preparados) {
  if (!TemProdutos()) {
    state.SkipWithError("no product table: load the demo database (docs/performance.md)");
    return;
  }
  const TDBGrid* grid = Janela().DBGridB;
  struct Celula {
    QRect rect;
    QString texto;
    QStaticText preparado;
  };
  std::vector<Celula> celulas;
  const QAbstractItemModel* modelo = grid->model();
  for (int linha = 0; linha < modelo->rowCount(); ++linha) {
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
      const QModelIndex indice = modelo->index(linha, coluna);
      const QRect rect = grid->visualRect(indice);
      if (!rect.intersects(grid->viewport()->rect())) continue;
      const QString texto = indice.data().toString();
      QStaticText preparado(texto);
      preparado.prepare(QTransform(), grid->font());
      celulas.push_back({rect, texto, preparado});
    }
  }
  QImage imagem(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  imagem.fill(Qt::white);
  QPainter pintor(&imagem);
  pintor.setFont(grid->font());
  for (auto _ : state) {
    for (const Celula& celula : celulas) {
      if (preparados) {
        pintor.drawStaticText(celula.rect.topLeft(), celula.preparado);
      } else {
        pintor.drawText(celula.rect, Qt::AlignLeft | Qt::AlignVCenter, celula.texto);
      }
    }
  }
  state.counters["celulas"] = double(celulas.size());
}

void TextosPorQPainter(benchmark::State& state) {
  Textos(state, false);
}

void TextosPreparadosPorQPainter(benchmark::State& state) {
  Textos(state, true);
}

// The SQL that keystroke runs, through libpq alone, with the same pattern.
void ConsultaPorLibpq(benchmark::State& state) {
  if (!TemProdutos()) {
    state.SkipWithError(kSemProdutos);
    return;
  }
  TFDQuery& query = Janela().QueryLoc;
  const QByteArray sql = query.Text().toUtf8();
  const char* valores[] = {kPadrao};
  for (auto _ : state) {
    PQclear(PQexecParams(DM->FDConnection1.Handle(), sql.constData(), 1, nullptr, valores, nullptr,
                         nullptr, 0));
  }
}

// A selective search as a user types it, through libpq alone: the condition and the order the
// window's rewrite writes, the column folded as typed text is, on a description column listed as
// read, "%" in front. Run by scripts/bench.sh with and without the search indexes on those
// expressions.
void BuscaSeletivaPorLibpq(benchmark::State& state, const char* tabela, const char* codigo,
                           const char* descricao, const char* padrao) {
  if (!TemProdutos()) {
    state.SkipWithError(kSemProdutos);
    return;
  }
  const QString coluna = QString::fromLatin1(descricao);
  const QByteArray sql =
      QStringLiteral("select %1, %2 from %3 where %4 like $1 order by %5 limit 50")
          .arg(QString::fromLatin1(codigo), coluna, QString::fromLatin1(tabela),
               SqlTextoDeBusca(coluna), SqlOrdemDeLeitura(coluna))
          .toUtf8();
  const char* valores[] = {padrao};
  for (auto _ : state) {
    PQclear(PQexecParams(DM->FDConnection1.Handle(), sql.constData(), 1, nullptr, valores, nullptr,
                         nullptr, 0));
  }
}

void BuscaProdutosPorLibpq(benchmark::State& state) {
  BuscaSeletivaPorLibpq(state, "pro", "procod", "prodes", "%ZERO%PEPSI%");
}

void BuscaParceirosPorLibpq(benchmark::State& state) {
  BuscaSeletivaPorLibpq(state, "par", "parcod", "pardes", "%GIRASSOL%");
}

const bool kRegistrados = [] {
  Registrar("BuscaProdutosPorLibpq", BuscaProdutosPorLibpq, benchmark::kMillisecond);
  Registrar("BuscaParceirosPorLibpq", BuscaParceirosPorLibpq, benchmark::kMillisecond);
  Registrar("TeclaNaJanela", TeclaNaJanela, benchmark::kMillisecond);
  Registrar("TeclaSemPintura", TeclaSemPintura, benchmark::kMillisecond);
  Registrar("TeclaConsultaPorLibpq", ConsultaPorLibpq, benchmark::kMillisecond);
  Registrar("TextosPorQPainter", TextosPorQPainter, benchmark::kMillisecond);
  Registrar("TextosPreparadosPorQPainter", TextosPreparadosPorQPainter, benchmark::kMillisecond);
  return true;
}();
}  // namespace
