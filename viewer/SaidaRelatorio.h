#pragma once

#include "viewer/DecimalExato.h"
#include "viewer/DefinicaoRelatorio.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <span>
#include <string_view>

// One cell of a line: the server's text of the value.
struct TCelula {
  std::string_view texto;
  bool nula = false;
};

// What opens every report: the title and the header lines ("Empresa: 1 - ...").
struct TCabecalhoRelatorio {
  QString titulo;
  QStringList linhas;
};

// Where a report goes, in the order it is made: the header and the column titles, then group
// headings, lines and totals as they come. A writer holds nothing but what its format needs, so a
// report of any length costs the same memory. Each step raises Exception when it cannot write.
class TSaidaRelatorio {
 public:
  virtual ~TSaidaRelatorio() = default;
  virtual void Iniciar(const TCabecalhoRelatorio& cabecalho,
                       const QList<TColunaDefinicao>& colunas) = 0;
  virtual void Grupo(const QString& titulo) = 0;
  // One cell per column, in the columns' order.
  virtual void Linha(std::span<const TCelula> celulas) = 0;
  // A total line: the label, then one exact sum per column (shown for the columns that have
  // totals). A `nota` that is not empty goes on a line of its own right under the total: which
  // values the sums left out, as they were not numbers.
  virtual void Total(const QString& rotulo, std::span<const TDecimalExato> somas,
                     const QString& nota) = 0;
  // Finishes the file.
  virtual void Concluir() = 0;
};
