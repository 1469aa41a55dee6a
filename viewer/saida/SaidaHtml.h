#pragma once

#include "viewer/saida/SaidaTextual.h"

// One HTML page: the title and the header lines, then one table with the column titles, group
// headings, lines and totals. Every text is escaped.
class TSaidaHtml : public TSaidaTextual {
 public:
  using TSaidaTextual::TSaidaTextual;

  void Iniciar(const TCabecalhoRelatorio& cabecalho,
               const QList<TColunaDefinicao>& colunas) override;
  void Grupo(const QString& titulo) override;
  void Linha(std::span<const TCelula> celulas) override;
  void Total(const QString& rotulo, std::span<const TDecimalExato> somas,
             const QString& nota) override;
  void Aviso(const QString& texto) override;
  void Concluir() override;

 private:
  // A row of one cell across every column.
  void LinhaInteira(const QString& classe, const QString& marca, const QString& texto);

  QList<TColunaDefinicao> fColunas;
};
