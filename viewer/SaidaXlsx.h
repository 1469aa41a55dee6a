#pragma once

#include "viewer/SaidaRelatorio.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <tuple>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// An .xlsx workbook through libxlsxwriter in its constant-memory mode: each row is written out
// as it comes. Numbers are number cells in the Brazilian format, the column titles stay frozen
// in view, and the columns take the definition's widths. A report longer than a sheet goes on in
// a new sheet, which opens with the column titles, frozen, and the headings of the groups that go
// on there, marked as going on; a heading never ends a sheet. The total closes the last sheet.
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
  void Aviso(const QString& texto) override;
  void Concluir() override;

 private:
  void Texto(int coluna, const QString& texto, lxw_format* formato);
  // A number's format in a column: the column's own, or for a whole number's column that shows a
  // value with decimals, one with as many.
  lxw_format* FormatoNumero(size_t coluna, int escala, bool negrito);
  // The column widths, then the column titles on the current row, frozen above the rows below.
  void Titulos();
  // Before `linhas` rows of the report's body: a sheet without room for them gives way to the
  // next one.
  void ProximaLinha(uint32_t linhas = 1);
  void Conferir(int erro) const;

  QByteArray fArquivo;
  lxw_workbook* fPasta = nullptr;
  lxw_worksheet* fPlanilha = nullptr;
  lxw_format* fNegrito = nullptr;
  lxw_format* fTitulo = nullptr;
  QList<TColunaDefinicao> fColunas;
  std::vector<lxw_format*> fFormatos;       // per column, for lines
  std::vector<lxw_format*> fFormatosTotal;  // per column, for totals
  std::map<std::tuple<size_t, int, bool>, lxw_format*> fFormatosEscala;
  uint32_t fLinhasPorPlanilha;
  int fPlanilhas = 1;
  uint32_t fLinha = 0;
  TGruposAbertos fGrupos;
  std::string fTexto;  // a line's text cell, kept to spare an allocation per cell
};
