#include "tests/support/QtGTest.h"
#include "viewer/saida/SaidaXlsx.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

namespace {
// A report of groups of lines, each with its total, then the overall total, in a workbook whose
// sheets hold 8 rows: the first sheet has a title, one header line, a blank row and the column
// titles above 4 rows of the report; each further sheet opens with the column titles, frozen,
// above 7. Line i has code i, "Produto i" and the quantity i + 0,5.
struct Continuacao {
  const char* nome;
  std::vector<int> grupos;  // how many lines each group has
  // Per sheet, its rows as openpyxl reads them (blank rows left out), then cells that the sheet
  // must hold as the standard library's XML reader finds them.
  std::vector<std::vector<const char*>> linhas;
  std::vector<std::vector<const char*>> celulas;
};
void PrintTo(const Continuacao& caso, std::ostream* os) {
  *os << caso.nome;
}

// What a reader finds on the workbook's sheet of that number, one line per item.
QStringList Ler(const QStringList& argumentos) {
  QProcess leitor;
  leitor.start("/usr/bin/python3", argumentos);
  EXPECT_TRUE(leitor.waitForFinished(30000));
  EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
  return QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
QStringList Celulas(const QString& arquivo, int numero) {
  return Ler({QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_xlsx.py"), arquivo,
              QString::number(numero)});
}
QStringList Linhas(const QString& arquivo, int numero) {
  return Ler({QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_linhas.py"), "xlsx", arquivo,
              QString::number(numero)});
}

class SaidaXlsxContinuacaoTest : public ::testing::TestWithParam<Continuacao> {};

TEST_P(SaidaXlsxContinuacaoTest, ALongReportGoesOnInSheetsThatOpenWithTitlesAndOpenGroups) {
  const QTemporaryDir pasta;
  const QString arquivo = pasta.filePath("relatorio.xlsx");
  {
    TSaidaXlsx saida(arquivo, 8);
    saida.Iniciar(
        {"Posição de Estoque", {"Empresa: 1"}},
        {{"pro", "Código", 10, TAlinhamento::Direita, TFormatoColuna::Inteiro, 0, false},
         {"des", "Descrição", 30, TAlinhamento::Esquerda, TFormatoColuna::Texto, 0, false},
         {"qtd", "Quantidade", 12, TAlinhamento::Direita, TFormatoColuna::Decimal, 3, true}});
    TDecimalExato geral(3);
    int linha = 0;
    for (size_t grupo = 0; grupo < GetParam().grupos.size(); ++grupo) {
      saida.Grupo(QStringLiteral("Fornecedor: %1").arg((grupo + 1) * 10));
      TDecimalExato soma(3);
      for (int i = 0; i < GetParam().grupos[grupo]; ++i) {
        const std::string codigo = std::to_string(++linha), descricao = "Produto " + codigo,
                          quantidade = codigo + ".5";
        const TCelula celulas[] = {{codigo}, {descricao}, {quantidade}};
        saida.Linha(celulas);
        ASSERT_TRUE(soma.Somar(*TDecimalExato::Ler(quantidade, 3)));
      }
      const TDecimalExato somas[] = {TDecimalExato(), TDecimalExato(), soma};
      saida.Total("Total do fornecedor", somas, QString());
      ASSERT_TRUE(geral.Somar(soma));
    }
    const TDecimalExato somas[] = {TDecimalExato(), TDecimalExato(), geral};
    saida.Total("Total geral", somas, QString());
    saida.Concluir();
  }
  const int total = int(GetParam().linhas.size());
  for (int numero = 1; numero <= total; ++numero) {
    QStringList esperadas;
    for (const char* linha : GetParam().linhas[size_t(numero - 1)]) {
      esperadas.append(QString::fromUtf8(linha));
    }
    EXPECT_EQ(Linhas(arquivo, numero), esperadas) << "sheet " << numero;
    const QStringList celulas = Celulas(arquivo, numero);
    EXPECT_TRUE(celulas.contains(QStringLiteral("sheets %1").arg(total)));
    std::vector<const char*> esperadasCelulas = GetParam().celulas[size_t(numero - 1)];
    if (numero > 1) {
      esperadasCelulas.insert(
          esperadasCelulas.end(),
          {"pane A2 frozen", "col 1-1 10.7109375", "col 2-2 30.7109375", "col 3-3 12.7109375",
           "A1\ts\tCódigo", "B1\ts\tDescrição", "C1\ts\tQuantidade"});
    }
    for (const char* esperada : esperadasCelulas) {
      EXPECT_TRUE(celulas.contains(QString::fromUtf8(esperada)))
          << "sheet " << numero << ": " << esperada << "\n"
          << celulas.join('\n').toStdString();
    }
  }
}

#define TRV_INICIO "Posição de Estoque", "Empresa: 1", "Código Descrição Quantidade"
#define TRV_TITULOS "Código Descrição Quantidade"

INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaXlsxContinuacaoTest,
    ::testing::Values(
        // The overall total on the first sheet's last row: no second sheet.
        Continuacao{"CabeNaPrimeira",
                    {1},
                    {{TRV_INICIO, "Fornecedor: 10", "1 Produto 1 1.5", "Total do fornecedor 1.5",
                      "Total geral 1.5"}},
                    {{"sheet Relatório", "pane A5 frozen", "A1\ts\tPosição de Estoque",
                      "A4\ts\tCódigo", "A5\ts\tFornecedor: 10", "A6\tn\t1", "B6\ts\tProduto 1",
                      "A8\ts\tTotal geral", "C8\tn\t1.5"}}},
        // The group closed on the first sheet: the second names none.
        Continuacao{"OTotalGeralNaSegunda",
                    {2},
                    {{TRV_INICIO, "Fornecedor: 10", "1 Produto 1 1.5", "2 Produto 2 2.5",
                      "Total do fornecedor 4"},
                     {TRV_TITULOS, "Total geral 4"}},
                    {{"sheet Relatório", "C8\tn\t4"},
                     {"sheet Relatório (2)", "A2\ts\tTotal geral", "C2\tn\t4"}}},
        // The group's total on the next sheet, under its heading marked as going on.
        Continuacao{"OTotalDoGrupoNaSegunda",
                    {3},
                    {{TRV_INICIO, "Fornecedor: 10", "1 Produto 1 1.5", "2 Produto 2 2.5",
                      "3 Produto 3 3.5"},
                     {TRV_TITULOS, "Fornecedor: 10 (continuação)", "Total do fornecedor 7.5",
                      "Total geral 7.5"}},
                    {{"sheet Relatório", "A8\tn\t3"},
                     {"sheet Relatório (2)", "A2\ts\tFornecedor: 10 (continuação)",
                      "A3\ts\tTotal do fornecedor", "C3\tn\t7.5"}}},
        Continuacao{
            "TresPlanilhas",
            {10},
            {{TRV_INICIO, "Fornecedor: 10", "1 Produto 1 1.5", "2 Produto 2 2.5",
              "3 Produto 3 3.5"},
             {TRV_TITULOS, "Fornecedor: 10 (continuação)", "4 Produto 4 4.5", "5 Produto 5 5.5",
              "6 Produto 6 6.5", "7 Produto 7 7.5", "8 Produto 8 8.5", "9 Produto 9 9.5"},
             {TRV_TITULOS, "Fornecedor: 10 (continuação)", "10 Produto 10 10.5",
              "Total do fornecedor 60", "Total geral 60"}},
            {{"sheet Relatório", "A8\tn\t3"},
             {"sheet Relatório (2)", "A3\tn\t4", "B3\ts\tProduto 4", "A8\tn\t9"},
             {"sheet Relatório (3)", "A3\tn\t10", "A5\ts\tTotal geral", "C5\tn\t60"}}},
        // A heading that would take the sheet's last row goes to the next with its first line.
        Continuacao{"UmTituloNuncaFechaAPlanilha",
                    {1, 1},
                    {{TRV_INICIO, "Fornecedor: 10", "1 Produto 1 1.5", "Total do fornecedor 1.5"},
                     {TRV_TITULOS, "Fornecedor: 20", "2 Produto 2 2.5", "Total do fornecedor 2.5",
                      "Total geral 4"}},
                    {{"sheet Relatório", "A7\ts\tTotal do fornecedor"},
                     {"sheet Relatório (2)", "A2\ts\tFornecedor: 20", "A3\tn\t2"}}}),
    [](const ::testing::TestParamInfo<Continuacao>& info) { return info.param.nome; });
#undef TRV_INICIO
#undef TRV_TITULOS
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
