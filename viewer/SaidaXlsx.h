#pragma once

#include "viewer/SaidaRelatorio.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// An .xlsx workbook through libxlsxwriter in its constant-memory mode: each row is written out
// as it comes. Numbers are number cells in the Brazilian format, the column titles stay frozen
// in view, and the columns take the definition's widths. A report longer than a sheet goes on in
// a new sheet, which opens with the column titles, frozen; the total closes the last sheet.
class TSaidaXlsx : public TSaidaRelatorio {
 public:
  // The rows a spreadsheet holds.
  static constexpr uint32_t kLinhasPorPlanilha = 1'048'576;

  // linhasPorPlanilha: fewer rows per sheet than a spreadsheet holds, for tests of the next
  // sheet; at least the header's rows and one more.
  explicit TSaidaXlsx(const QString& arquivo, uint32_t linhasPorPlanilha = kLinhasPorPlanilha);
  ~TSaidaXlsx() override;

  void Iniciar(const TCabecalhoRelatorio& cabecalho,
               const QList<TColunaDefinicao>& colunas) override;
  void Grupo(const QString& titulo) override;
  void Linha(std::span<const TCelula> celulas) override;
  void Total(const QString& rotulo, std::span<const TDecimalExato> somas,
             const QString& nota) override;
  void Concluir() override;

 private:
  void Texto(int coluna, const QString& texto, lxw_format* formato);
  // The column widths, then the column titles on the current row, frozen above the rows below.
  void Titulos();
  // Before a row of the report's body: a full sheet gives way to the next one.
  void ProximaLinha();
  // After a cell's write: raises Exception when it failed, or an earlier row could not be written;
  // else counts the cell.
  void Celula(int erro);
  void NovaPlanilha(const QString& nome);

  QByteArray fArquivo;
  QByteArray fPastaTemporaria;  // where the library's temporary files go
  lxw_workbook* fPasta = nullptr;
  lxw_worksheet* fPlanilha = nullptr;
  lxw_format* fNegrito = nullptr;
  lxw_format* fTitulo = nullptr;
  QList<TColunaDefinicao> fColunas;
  std::vector<lxw_format*> fFormatos;       // per column, for lines
  std::vector<lxw_format*> fFormatosTotal;  // per column, for totals
  uint32_t fLinhasPorPlanilha;
  int fPlanilhas = 1;
  uint32_t fLinha = 0;
  std::vector<uint64_t> fCelulas;  // per sheet, the cells written
  std::string fTexto;              // a line's text cell, kept to spare an allocation per cell
};
