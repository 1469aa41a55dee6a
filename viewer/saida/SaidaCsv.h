#pragma once

#include "viewer/saida/SaidaTextual.h"

// CSV as Brazilian spreadsheets open it: UTF-8 with a byte-order mark, fields separated by
// semicolons, decimal comma without thousands points, lines ended by CR LF; a field holding a
// semicolon, a quote or a line break goes between quotes, its quotes doubled.
class TSaidaCsv : public TSaidaTextual {
 public:
  using TSaidaTextual::TSaidaTextual;

  void Iniciar(const TCabecalhoRelatorio& cabecalho,
               const QList<TColunaDefinicao>& colunas) override;
  void Grupo(const QString& titulo) override;
  void Linha(std::span<const TCelula> celulas) override;
  void Total(const QString& rotulo, std::span<const TDecimalExato> somas,
             const QString& nota) override;
  void Aviso(const QString& texto) override;

 private:
  void Registro(const QStringList& campos);

  QList<TColunaDefinicao> fColunas;
};
