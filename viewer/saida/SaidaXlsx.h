#pragma once

#include "viewer/montagem/SaidaRelatorio.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// An .xlsx workbook through libxlsxwriter in its constant-memory mode: each row is written out
// as it comes. Numbers are number cells in the Brazilian format, the column titles stay frozen
// in view, the columns are as wide as the definition says or their numbers need, and every sheet
// prints as the PDF does. A text longer than a cell holds is cut, and the line below the row says
// so. The workbook is whole when Concluir returns. A report longer than a sheet goes on in a new
// sheet, which opens with the column titles, frozen, and the headings of the groups that go on
// there, marked as going on; a heading never ends a sheet. The total closes the last sheet.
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
  // A text cell; one longer than a cell holds is cut, ending with "…", and true returned.
  bool Texto(int coluna, QString texto, lxw_format* formato);
  // A number's format in a column: the column's own, or for a whole number's column that shows a
  // value with decimals, one with as many.
  lxw_format* FormatoNumero(size_t coluna, int escala, bool negrito);
  // The column titles on the current row, frozen above the rows below and heading every printed
  // page, and the sheet's page set-up.
  void Titulos();
  // A column's width in characters: the definition's, or more where its title or the widest
  // number the sheet holds needs it (every digit, separator, sign and decimal taken as a whole
  // character), so no number shows as "###". The library writes the widths when it packages the
  // sheet, so they are set once the sheet is full, from what was written.
  double Largura(qsizetype coluna) const;
  void AjustarLarguras();
  void Numero(size_t coluna, const TDecimalExato& numero, bool negrito);
  // Before `linhas` rows of the report's body: a sheet without room for them gives way to the
  // next one.
  void ProximaLinha(uint32_t linhas = 1);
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
  std::map<std::tuple<size_t, int, bool>, lxw_format*> fFormatosEscala;
  uint32_t fLinhasPorPlanilha;
  int fPlanilhas = 1;
  uint32_t fLinha = 0;
  TGruposAbertos fGrupos;
  // Per column, what the current sheet's widest number needs.
  struct TMaiorNumero {
    double absoluto = 0;
    bool negativo = false;
    int decimais = 0;
  };
  std::vector<TMaiorNumero> fMaiores;
  bool fPaisagem = false;
  std::vector<uint64_t> fCelulas;  // per sheet, the cells written
  std::string fTexto;              // a line's text cell, kept to spare an allocation per cell
};
