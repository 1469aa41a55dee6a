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
