#pragma once

#include "platform/db/RowStream.h"
#include "viewer/montagem/SaidaRelatorio.h"
#include "viewer/pedido/DefinicaoRelatorio.h"

#include <atomic>
#include <span>

// Streams the rows of an open query into an output: the header and column titles, then each
// line, a heading before and a total after each group, and the overall total; without rows,
// "Nenhum registro" above a total of zero. Rows go to the output as they arrive; only the
// current group's sums are kept, exact in decimal, each total saying how many values it left out
// as not numbers. `linhasFeitas` counts the lines for a
// progress window in another thread. Raises Exception when a column of the definition is missing
// from the result or a total outgrows what it can hold, and whatever the query or the output
// raises.
void MontarRelatorio(TRowStream& linhas, const TVarianteDefinicao& variante,
                     const TCabecalhoRelatorio& cabecalho, const QString& rotuloTotalGeral,
                     TSaidaRelatorio& saida, std::atomic<qint64>& linhasFeitas);

// How many columns a total's label spans: those before the first summed column, at least one.
qsizetype ColunasDoRotulo(const QList<TColunaDefinicao>& colunas);

// Lays a total line out by the one rule of every format: `rotulo(colunas)` once, for the label
// across the first `colunas` columns (ColunasDoRotulo), then `soma(coluna, valor)` for each column
// after them, with its sum, or null where the column has no total.
template <typename Rotulo, typename Soma>
void DisporTotal(const QList<TColunaDefinicao>& colunas, std::span<const TDecimalExato> somas,
                 Rotulo&& rotulo, Soma&& soma) {
  const qsizetype colunasRotulo = ColunasDoRotulo(colunas);
  rotulo(colunasRotulo);
  for (qsizetype i = colunasRotulo; i < colunas.size(); ++i) {
    soma(size_t(i), colunas[i].total ? &somas[size_t(i)] : nullptr);
  }
}
