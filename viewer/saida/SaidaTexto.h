#pragma once

#include "viewer/saida/SaidaTextual.h"

// Plain text in fixed columns, each as wide as the definition says and one blank apart: texts on
// the left, numbers on the right in the Brazilian format; a longer text is cut, a longer number
// pushes the rest of its line to the right. Each line of the report is one line of the file.
class TSaidaTexto : public TSaidaTextual {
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
  void EscreverLinha(const QString& linha);

  QList<TColunaDefinicao> fColunas;
  int fLargura = 0;  // of a whole line
};
