#include "tests/support/PaginasImpressas.h"
#include "tests/support/Poppler.h"
#include "tests/support/QtGTest.h"
#include "viewer/paginas/PaginacaoRelatorio.h"
#include "viewer/saida/SaidaPaginada.h"
#include "viewer/saida/SaidaXlsx.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

namespace {
const TCabecalhoRelatorio kCabecalho{"Posição de Estoque", {"Empresa: 1", "Fornecedor: Todos"}};
const QList<TColunaDefinicao> kColunas = {
    {"pro", "Código", 10, TAlinhamento::Direita, TFormatoColuna::Inteiro, 0, false},
    {"des", "Descrição", 30, TAlinhamento::Esquerda, TFormatoColuna::Texto, 0, false},
    {"qtd", "Quantidade", 12, TAlinhamento::Direita, TFormatoColuna::Decimal, 3, true}};
const QString kTitulos = QStringLiteral("Código Descrição Quantidade");

// The cells of the workbook's sheet of that number as ler_xlsx.py reads them, one a line.
QStringList Celulas(const QString& arquivo, int numero) {
  QProcess leitor;
  leitor.start("/usr/bin/python3",
               {QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_xlsx.py"), arquivo,
                QString::number(numero)});
  EXPECT_TRUE(leitor.waitForFinished(30000));
  EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
  return QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A report fed by hand: a group a supplier ("Fornecedor: 10", "Fornecedor: 20" ...) of that many
// lines, each with its total, then the overall total, every total with `nota` under it. Line i
// has code i, the description `descricao(i)` and the quantity i,5.
void Alimentar(TSaidaRelatorio& saida, const std::vector<int>& grupos,
               const std::function<std::string(int)>& descricao, const QString& nota) {
  saida.Iniciar(kCabecalho, kColunas);
  TDecimalExato geral(3);
  int linha = 0;
  for (size_t grupo = 0; grupo < grupos.size(); ++grupo) {
    saida.Grupo(QStringLiteral("Fornecedor: %1").arg((grupo + 1) * 10));
    TDecimalExato soma(3);
    for (int i = 0; i < grupos[grupo]; ++i) {
      const std::string codigo = std::to_string(++linha), texto = descricao(linha),
                        quantidade = codigo + ".5";
      const TCelula celulas[] = {{codigo}, {texto}, {quantidade}};
      saida.Linha(celulas);
      ASSERT_TRUE(soma.Somar(*TDecimalExato::Ler(quantidade, 3)));
    }
    const TDecimalExato somas[] = {TDecimalExato(), TDecimalExato(), soma};
    saida.Total("Total do fornecedor", somas, nota);
    ASSERT_TRUE(geral.Somar(soma));
  }
  const TDecimalExato somas[] = {TDecimalExato(), TDecimalExato(), geral};
  saida.Total("Total geral", somas, nota);
  saida.Concluir();
}

std::string Produto(int linha) {
  return "Produto " + std::to_string(linha);
}

// The report in a workbook whose sheets hold `paginasPorPlanilha` pages, and in a PDF.
struct Impresso {
  QString planilha;
  QString pdf;
};
Impresso Imprimir(const QTemporaryDir& pasta, int paginasPorPlanilha,
                  const std::vector<int>& grupos, const std::function<std::string(int)>& descricao,
                  const QString& nota) {
  const Impresso impresso{pasta.filePath("relatorio.xlsx"), pasta.filePath("relatorio.pdf")};
  TSaidaXlsx planilha(impresso.planilha, paginasPorPlanilha);
  Alimentar(planilha, grupos, descricao, nota);
  Alimentar(*CriarSaidaPdf(impresso.pdf), grupos, descricao, nota);
  return impresso;
}

// Page by page, what follows the column titles.
QList<QStringList> Inicios(const QList<QStringList>& paginas) {
  QList<QStringList> inicios;
  for (const QStringList& pagina : paginas) {
    inicios.append(pagina.mid(pagina.indexOf(kTitulos) + 1));
  }
  return inicios;
}

// Printed, the workbook has the PDF's pages: page N holds the lines of page N, as LibreOffice
// prints it and as its manual page breaks cut it, whatever falls at a page's foot (a heading, a
// total and its note), across sheets of two pages, its footer numbering the pages as the PDF's.
// Its rows stay the report's: only a sheet's first row opens with the groups that go on there.
TEST(SaidaXlsxTest, PrintsThePdfsPagesAcrossItsSheets) {
  const int c = TPaginacaoRelatorio::LinhasPorPagina(kCabecalho, kColunas);
  ASSERT_GT(c, 30);
  // A heading and its total and note take a line each. Page 1 holds the first group's heading
  // and lines; page 2 its last 6 lines, total and note, and the second group to a line short of
  // its foot, which the third's heading and first line would not fit; the third fills pages 3 and
  // 4 and goes on on page 5, whose last line is where the fourth group's total and note would go,
  // so both go on to page 6, with the overall total.
  const std::vector<int> grupos = {c + 5, c - 13, 2 * c, c - 7};
  const QTemporaryDir pasta;
  const Impresso impresso =
      Imprimir(pasta, 2, grupos, Produto, "Fora do total: 1 valor não numérico em Quantidade");

  const QList<QStringList> pdf = PaginasDoPdf(impresso.pdf);
  ASSERT_EQ(pdf.size(), 6);
  const QList<QStringList> inicioPdf = Inicios(pdf);
  EXPECT_EQ(inicioPdf[2].front(), "Fornecedor: 30");
  EXPECT_EQ(inicioPdf[4].front(), "Fornecedor: 30 (continuação)");
  EXPECT_EQ(inicioPdf[5].front(), "Fornecedor: 40 (continuação)");
  EXPECT_TRUE(inicioPdf[5][1].startsWith("Total do fornecedor ")) << inicioPdf[5][1].toStdString();

  const QList<QStringList> cortadas = PaginasDaPlanilha(impresso.planilha);
  CompararPaginas(Corpos(cortadas, kTitulos), Corpos(pdf, kTitulos));
  // Sheets of pages 1-2, 3-4, 5-6: the third opens with the group that goes on there, as page 5
  // does; page 6 with the total, after the sheet's break.
  ASSERT_EQ(cortadas.size(), 6);
  EXPECT_EQ(Inicios(cortadas)[4].front(), "Fornecedor: 30 (continuação)");
  EXPECT_EQ(Inicios(cortadas)[5].front(), inicioPdf[5][1]);
  for (int numero = 2; numero <= 3; ++numero) {
    const QStringList celulas = Celulas(impresso.planilha, numero);
    for (const QString& esperada :
         {QStringLiteral("sheets 3"), QStringLiteral("sheet Relatório (%1)").arg(numero),
          QStringLiteral("pane A2 frozen"), QStringLiteral("A1\ts\tCódigo")}) {
      EXPECT_TRUE(celulas.contains(esperada)) << numero << ": " << esperada.toStdString();
    }
  }

  const QList<QStringList> impressas =
      PaginasDoPdf(ImpressaoDoLibreOffice(impresso.planilha, pasta.path()));
  CompararPaginas(Corpos(impressas, kTitulos), Corpos(pdf, kTitulos));
  EXPECT_EQ(Rodapes(impressas), Rodapes(pdf));
}

// A text cut to what a cell holds takes a row of the workbook's own below its line, which the PDF
// has not: a page with many still prints on one sheet of paper.
TEST(SaidaXlsxTest, APageWithRowsOfItsOwnStillPrintsWhole) {
  const int c = TPaginacaoRelatorio::LinhasPorPagina(kCabecalho, kColunas);
  const std::string longo(40000, 'b');
  const QTemporaryDir pasta;
  // Page 2 with ten texts cut, among the lines of one group.
  const Impresso impresso = Imprimir(
      pasta, TSaidaXlsx::kPaginasPorPlanilha, {2 * c},
      [&](int linha) { return linha > c && linha <= c + 10 ? longo : Produto(linha); }, QString());
  const int paginas = int(PaginasDoPdf(impresso.pdf).size());
  ASSERT_EQ(paginas, 3);
  EXPECT_EQ(PaginasDaPlanilha(impresso.planilha).size(), paginas);
  EXPECT_EQ(Rodapes(PaginasDoPdf(ImpressaoDoLibreOffice(impresso.planilha, pasta.path()))),
            Rodapes(PaginasDoPdf(impresso.pdf)));
}
}  // namespace

namespace {
// A text longer than the 32,767 characters a cell holds is cut on a whole character, ending with
// "…", and the line below says so; the rest of the workbook is as ever.
TEST(SaidaXlsxTest, ATextTooLongForACellIsCutAndNoted) {
  const QTemporaryDir pasta;
  const QString arquivo = pasta.filePath("relatorio.xlsx");
  const std::string cabe(32767, 'a'), longo(40000, 'b');
  std::string macas = "x";
  for (int i = 0; i < 20000; ++i) macas += "\U0001F34E";
  {
    TSaidaXlsx saida(arquivo);
    saida.Iniciar(
        {"Textos", {}},
        {{"cod", "Código", 10, TAlinhamento::Direita, TFormatoColuna::Inteiro, 0, false},
         {"des", "Descrição", 30, TAlinhamento::Esquerda, TFormatoColuna::Texto, 0, false}});
    for (const auto& [codigo, texto] : {std::pair<std::string, std::string>{"1", cabe},
                                        {"2", longo},
                                        {"3", macas},
                                        {"4", "fim"}}) {
      const TCelula celulas[] = {{codigo}, {texto}};
      saida.Linha(celulas);
    }
    saida.Concluir();
  }
  QProcess leitor;
  leitor.start("python3",
               {QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_xlsx.py"), arquivo});
  ASSERT_TRUE(leitor.waitForFinished(30000));
  ASSERT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
  QStringList celulas = QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n');
  celulas = celulas.mid(celulas.indexOf(QStringLiteral("A3\ts\tCódigo")));
  const QString nota =
      QStringLiteral("\ts\tTexto cortado em Descrição: uma célula guarda até 32.767 caracteres");
  const QStringList esperadas = {
      "A3\ts\tCódigo", "B3\ts\tDescrição", "A4\tn\t1", "B4\ts\t" + QString::fromStdString(cabe),
      "A5\tn\t2", "B5\ts\t" + QString(32766, u'b') + u'…', "A6" + nota, "A7\tn\t3",
      // The cut would split the apple after 16,382 of them.
      "B7\ts\tx" + QString::fromStdString(macas).mid(1, 2 * 16382) + u'…', "A8" + nota, "A9\tn\t4",
      "B9\ts\tfim", ""};
  ASSERT_EQ(celulas.size(), esperadas.size());
  for (qsizetype i = 0; i < esperadas.size(); ++i) {
    EXPECT_EQ(celulas[i].size(), esperadas[i].size()) << i;
    EXPECT_TRUE(celulas[i] == esperadas[i]) << celulas[i].left(60).toStdString();
  }
}
}  // namespace

namespace {
// A spreadsheet keeps 15 significant digits of a number cell: a value with more would show as
// another figure (2.234.567.890.123,457 as ...123,460), so it is written as its text, as the
// other formats print it; a value within 15 digits stays a number.
TEST(SaidaXlsxTest, ANumberWithMoreDigitsThanASpreadsheetKeepsIsWrittenAsItsText) {
  const QTemporaryDir pasta;
  const QString arquivo = pasta.filePath("relatorio.xlsx");
  {
    TSaidaXlsx saida(arquivo);
    saida.Iniciar(
        {"Grandes", {}},
        {{"cod", "Código", 10, TAlinhamento::Direita, TFormatoColuna::Inteiro, 0, false},
         {"qtd", "Quantidade", 12, TAlinhamento::Direita, TFormatoColuna::Decimal, 3, true}});
    TDecimalExato soma(3);
    for (const auto& [codigo, quantidade] :
         {std::pair<std::string, std::string>{"1", "1234567890123.457"},
          {"12345678901234567", "999999999999.5"},
          {"3", "-5.5"}}) {
      const TCelula celulas[] = {{codigo}, {quantidade}};
      saida.Linha(celulas);
      ASSERT_TRUE(soma.Somar(*TDecimalExato::Ler(quantidade, 3)));
    }
    const TDecimalExato somas[] = {TDecimalExato(0), soma};
    saida.Total("Total geral", somas, QString());
    saida.Concluir();
  }
  const QStringList celulas = Celulas(arquivo, 1);
  for (const char* esperada :
       {"B4\ts\t1.234.567.890.123,457", "A5\ts\t12345678901234567", "B5\tn\t999999999999.5",
        "B6\tn\t-5.5", "B7\ts\t2.234.567.890.117,457"}) {
    EXPECT_TRUE(celulas.contains(QString::fromUtf8(esperada))) << esperada << "\n"
                                                               << celulas.join(u'\n').toStdString();
  }
}
}  // namespace
