#include "tests/support/QtGTest.h"
#include "viewer/SaidaXlsx.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

namespace {
// A report of `linhas` lines under one group heading, then its total, in a workbook whose sheets
// hold 8 rows: the first sheet has a title, one header line, a blank row and the column titles
// above 4 rows of the report; each further sheet opens with the column titles, frozen, above 7.
struct Continuacao {
  const char* nome;
  int linhas;
  // Per sheet, cells and panes that the sheet must hold.
  std::vector<std::vector<const char*>> planilhas;
};
void PrintTo(const Continuacao& caso, std::ostream* os) {
  *os << caso.nome;
}

class SaidaXlsxContinuacaoTest : public ::testing::TestWithParam<Continuacao> {
 protected:
  // What the reader finds on the workbook's sheet of that number, one line per item.
  QStringList Planilha(const QString& arquivo, int numero) {
    QProcess leitor;
    leitor.start("python3", {QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_xlsx.py"),
                             arquivo, QString::number(numero)});
    EXPECT_TRUE(leitor.waitForFinished(30000));
    EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
    return QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n');
  }
};

TEST_P(SaidaXlsxContinuacaoTest, ALongReportGoesOnInSheetsThatOpenWithTheColumnTitlesFrozen) {
  const QTemporaryDir pasta;
  const QString arquivo = pasta.filePath("relatorio.xlsx");
  {
    TSaidaXlsx saida(arquivo, 8);
    saida.Iniciar(
        {"Posição de Estoque", {"Empresa: 1"}},
        {{"pro", "Código", 10, TAlinhamento::Direita, TFormatoColuna::Inteiro, 0, false},
         {"des", "Descrição", 30, TAlinhamento::Esquerda, TFormatoColuna::Texto, 0, false},
         {"qtd", "Quantidade", 12, TAlinhamento::Direita, TFormatoColuna::Decimal, 3, true}});
    saida.Grupo("Fornecedor: 10");
    TDecimalExato soma(3);
    for (int i = 1; i <= GetParam().linhas; ++i) {
      const std::string codigo = std::to_string(i), descricao = "Produto " + codigo,
                        quantidade = codigo + ".5";
      const TCelula celulas[] = {{codigo}, {descricao}, {quantidade}};
      saida.Linha(celulas);
      ASSERT_TRUE(soma.Somar(*TDecimalExato::Ler(quantidade, 3)));
    }
    const TDecimalExato somas[] = {TDecimalExato(), TDecimalExato(), soma};
    saida.Total("Total geral", somas, QString());
    saida.Concluir();
  }
  const int total = int(GetParam().planilhas.size());
  for (int numero = 1; numero <= total; ++numero) {
    const QStringList celulas = Planilha(arquivo, numero);
    for (const char* esperada : GetParam().planilhas[size_t(numero - 1)]) {
      EXPECT_TRUE(celulas.contains(QString::fromUtf8(esperada)))
          << "sheet " << numero << ": " << esperada << "\n"
          << celulas.join('\n').toStdString();
    }
    EXPECT_TRUE(celulas.contains(QStringLiteral("sheets %1").arg(total)));
    if (numero == 1) continue;
    for (const char* titulo :
         {"pane A2 frozen", "col 1-1 10.7109375", "col 2-2 30.7109375", "col 3-3 12.7109375",
          "A1\ts\tCódigo", "B1\ts\tDescrição", "C1\ts\tQuantidade"}) {
      EXPECT_TRUE(celulas.contains(QString::fromUtf8(titulo)))
          << "sheet " << numero << ": " << titulo;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaXlsxContinuacaoTest,
    ::testing::Values(
        // The total on the first sheet's last row: no second sheet.
        Continuacao{"CabeNaPrimeira",
                    2,
                    {{"sheet Relatório", "pane A5 frozen", "A1\ts\tPosição de Estoque",
                      "A4\ts\tCódigo", "A5\ts\tFornecedor: 10", "A7\tn\t2", "B7\ts\tProduto 2",
                      "A8\ts\tTotal geral", "C8\tn\t4"}}},
        // One row more: the total alone on the second sheet, under the titles.
        Continuacao{"OTotalNaSegunda",
                    3,
                    {{"sheet Relatório", "pane A5 frozen", "A8\tn\t3", "C8\tn\t3.5"},
                     {"sheet Relatório (2)", "A2\ts\tTotal geral", "C2\tn\t7.5"}}},
        Continuacao{
            "TresPlanilhas",
            11,
            {{"sheet Relatório", "A8\tn\t3"},
             {"sheet Relatório (2)", "A2\tn\t4", "B2\ts\tProduto 4", "A8\tn\t10", "C8\tn\t10.5"},
             {"sheet Relatório (3)", "A2\tn\t11", "A3\ts\tTotal geral", "C3\tn\t71.5"}}}),
    [](const ::testing::TestParamInfo<Continuacao>& info) { return info.param.nome; });
}  // namespace
