#pragma once

#include "viewer/ArquivoZip.h"
#include "viewer/SaidaRelatorio.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

// An .xlsx workbook of one sheet, written as it comes: each row is turned into the sheet's XML
// and deflated into the file at once, so a report of any length costs a buffer of memory.
// Numbers are number cells in the Brazilian format, texts are inline text cells, the column
// titles stay frozen in view, and the columns take the definition's widths.
class TSaidaXlsx : public TSaidaRelatorio {
 public:
  explicit TSaidaXlsx(const QString& arquivo);

  void Iniciar(const TCabecalhoRelatorio& cabecalho,
               const QList<TColunaDefinicao>& colunas) override;
  void Grupo(const QString& titulo) override;
  void Linha(std::span<const TCelula> celulas) override;
  void Total(const QString& rotulo, std::span<const double> somas) override;
  void Concluir() override;

 private:
  void AbrirLinha();
  void FecharLinha();
  void Texto(size_t coluna, std::string_view texto, int estilo);
  void Texto(size_t coluna, const QString& texto, int estilo);
  void Numero(size_t coluna, double valor, int estilo);
  void Celula(size_t coluna, int estilo, const char* tipo);

  TArquivoZip fZip;
  QList<TColunaDefinicao> fColunas;
  std::vector<std::string> fLetras;  // per column: A, B ...
  std::vector<int> fEstilos;         // per column, for lines
  std::vector<int> fEstilosTotal;    // per column, for totals
  uint32_t fLinha = 0;               // the next row, from 0
  std::string fXml;                  // rows on their way to the file
};
