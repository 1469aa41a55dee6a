#pragma once

#include "viewer/montagem/SaidaRelatorio.h"
#include "viewer/paginas/QuebraPaginas.h"

#include <QByteArray>
#include <QSizeF>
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
// in view, the columns are as wide as the definition says or their numbers need. A text longer
// than a cell holds is cut, and the row below it says so. Printed, the workbook has the PDF's
// pages: a manual page break wherever TQuebraPaginas breaks the PDF's, the column titles on top of
// every page, and a print scale at which every page fits its sheet of paper; its rows stay the
// report's, so a page that starts inside a group has no heading repeated on it. The workbook is
// whole when Concluir returns. A report of more pages than a sheet holds goes on in a new sheet,
// where a page starts, which opens with the column titles, frozen, and the headings of the groups
// that go on there, marked as going on, as that page of the PDF. The total closes the last sheet.
class TSaidaXlsx : public TSaidaRelatorio {
 public:
  // The printed pages a sheet holds: a spreadsheet keeps 1,023 page breaks a sheet. So many
  // pages never come near a sheet's 1,048,576 rows.
  static constexpr int kPaginasPorPlanilha = 1'024;

  // paginasPorPlanilha: fewer pages per sheet, for tests of the next sheet.
  explicit TSaidaXlsx(const QString& arquivo, int paginasPorPlanilha = kPaginasPorPlanilha);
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
  // character), so no number shows as "###".
  double Largura(qsizetype coluna) const;
  // The print scale, in percent, at which the sheet's tallest page and all its columns
  // (`largura` points at 100 %) fit a sheet of paper.
  uint16_t Escala(double largura) const;
  // What is set once a sheet is full, from what was written to it: the library writes them only
  // when it packages the sheet, so constant-memory mode does not force them before the rows.
  // The columns' widths, the page breaks and the print scale.
  void ConcluirPlanilha();
  void Numero(size_t coluna, const TDecimalExato& numero, bool negrito);
  // Before a piece of the report's body, where TQuebraPaginas puts it: a new page breaks the
  // sheet's printed page above it or, when the sheet has its pages, starts the next sheet.
  void Colocar(const TQuebraPaginas::TLugar& lugar);
  // To the next row, the current one `altura` points high.
  void Avancar(double altura);
  void Avancar();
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
  int fPaginasPorPlanilha;
  int fPlanilhas = 1;
  uint32_t fLinha = 0;
  TQuebraPaginas fQuebra;
  // The current sheet's printed pages: how many, the rows the second and later start at, how
  // high the current one and the tallest are so far, in points.
  int fPaginasNaPlanilha = 1;
  std::vector<uint32_t> fQuebras;
  double fAlturaPagina = 0;
  double fMaiorAltura = 0;
  // Per column, what the current sheet's widest number needs.
  struct TMaiorNumero {
    double absoluto = 0;
    bool negativo = false;
    int decimais = 0;
  };
  std::vector<TMaiorNumero> fMaiores;
  QSizeF fFolha;                   // the paper, in points, turned as the PDF's pages
  std::vector<uint64_t> fCelulas;  // per sheet, the cells written
  std::string fTexto;              // a line's text cell, kept to spare an allocation per cell
};
