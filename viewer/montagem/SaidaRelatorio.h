#pragma once

#include "viewer/montagem/DecimalExato.h"
#include "viewer/pedido/DefinicaoRelatorio.h"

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

// The group headings open at a point of the report, outermost first, followed as an output is
// told them: a heading opens a group inside those open, and a total closes the innermost one (the
// overall total comes when none is open). A page or a sheet that starts inside groups repeats
// their headings, marked as going on, so that its lines are never without their group.
class TGruposAbertos {
 public:
  void Abrir(const QString& titulo) { fTitulos.append(titulo); }
  void Fechar() {
    if (!fTitulos.isEmpty()) fTitulos.removeLast();
  }
  // "Fornecedor: 12 - ATACADO BOM PRECO (continuação)" for each open group, outermost first.
  QStringList Continuados() const {
    QStringList continuados;
    for (const QString& titulo : fTitulos) {
      continuados.append(titulo + QStringLiteral(" (continuação)"));
    }
    return continuados;
  }

 private:
  QStringList fTitulos;
};

// Where a report goes, in the order it is made: the header and the column titles, then group
// headings, lines and totals as they come, each group closed by its total, then the overall total.
// A writer holds nothing but what its format needs, so a report of any length costs the same
// memory. Each step raises Exception when it cannot write.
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
  // A line of plain text across the columns: a total's note, or what stands for the lines of a
  // report that has none.
  virtual void Aviso(const QString& texto) = 0;
  // Finishes the file.
  virtual void Concluir() = 0;
};
