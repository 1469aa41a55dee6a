// The page layout on a small report fed by hand: where lines, headings and totals fall.
#include "viewer/PaginacaoRelatorio.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <ostream>
#include <string>
#include <vector>

namespace {
const QList<TColunaDefinicao> kColunas = {
    {"codigo", "Código", 10, TAlinhamento::Direita, TFormatoColuna::Inteiro, 0, false},
    {"descricao", "Descrição", 20, TAlinhamento::Esquerda, TFormatoColuna::Texto, 0, false},
    {"quantidade", "Quantidade", 12, TAlinhamento::Direita, TFormatoColuna::Decimal, 3, true}};

const TCabecalhoRelatorio kCabecalho{"Posição de Estoque",
                                     {"Empresa: Todas", "Fornecedor: 10 - Fornecedor Dez",
                                      "Usuário: 7", "Emitido em: 31/03/2024 10:00:00"}};

// Feeds a report to the layout and keeps the pages it hands over.
class Paginas {
 public:
  explicit Paginas(const QList<TColunaDefinicao>& colunas = kColunas)
      : fPaginacao([this](const TPagina& pagina) { fPaginas.push_back(pagina); }) {
    fPaginacao.Iniciar(kCabecalho, colunas);
  }
  void Linha(const std::string& descricao = "Arroz") {
    const TCelula celulas[] = {{"100"}, {descricao}, {"2.5"}};
    fPaginacao.Linha(celulas);
  }
  void Grupo(const QString& titulo) { fPaginacao.Grupo(titulo); }
  void Total(const QString& rotulo) {
    const TDecimalExato somas[] = {TDecimalExato(), TDecimalExato(),
                                   *TDecimalExato::Ler("12.5", 3)};
    fPaginacao.Total(rotulo, somas, QString());
  }
  const std::vector<TPagina>& Concluir() {
    fPaginacao.Concluir();
    return fPaginas;
  }

 private:
  std::vector<TPagina> fPaginas;
  TPaginacaoRelatorio fPaginacao;
};

std::vector<const TItemPagina*> Itens(const TPagina& pagina, TEstiloItem estilo) {
  std::vector<const TItemPagina*> itens;
  for (const TItemPagina& item : pagina.itens) {
    if (item.estilo == estilo) itens.push_back(&item);
  }
  return itens;
}

bool Tem(const TPagina& pagina, const QString& texto) {
  for (const TItemPagina& item : pagina.itens) {
    if (item.texto == texto) return true;
  }
  return false;
}

// How many lines of the fixture's columns fill a page.
int LinhasPorPagina() {
  Paginas paginas;
  for (int i = 0; i < 200; ++i) paginas.Linha();
  return int(Itens(paginas.Concluir().front(), TEstiloItem::Linha).size()) / int(kColunas.size());
}

TEST(PaginacaoRelatorioTest, EveryPageHasTheHeaderAndColumnTitlesThenItsShareOfLines) {
  const int porPagina = LinhasPorPagina();
  ASSERT_GT(porPagina, 30);  // an A4 page in 8-pixel lines
  Paginas paginas;
  for (int i = 0; i < 2 * porPagina + 1; ++i) paginas.Linha();
  paginas.Total("Total geral");
  const std::vector<TPagina>& feitas = paginas.Concluir();
  ASSERT_EQ(feitas.size(), 3u);
  for (size_t i = 0; i < feitas.size(); ++i) {
    const TPagina& pagina = feitas[i];
    EXPECT_EQ(pagina.numero, int(i) + 1);
    EXPECT_NEAR(pagina.tamanho.width(), 595.28, 0.01);
    for (const QString& texto :
         kCabecalho.linhas + QStringList{kCabecalho.titulo, "Código", "Descrição", "Quantidade"}) {
      EXPECT_TRUE(Tem(pagina, texto)) << i << ' ' << texto.toStdString();
    }
    // Nothing reaches into the footer.
    for (const TItemPagina& item : pagina.itens) {
      EXPECT_LE(item.caixa.bottom(), pagina.rodape.top());
    }
  }
  EXPECT_EQ(Itens(feitas[2], TEstiloItem::Linha).size(), kColunas.size());
  EXPECT_EQ(Itens(feitas[0], TEstiloItem::Total).size(), 0u);
  EXPECT_EQ(Itens(feitas[2], TEstiloItem::Total).size(), 2u);  // the label and the sum
  EXPECT_TRUE(Tem(feitas[2], "12,500"));
  EXPECT_EQ(TextoRodape(2, 3), "Página 2 de 3");
}

// A heading placed where only it, or it and nothing, would still fit.
struct CasoGrupo {
  int linhasAntes;  // counted back from a full first page
};
void PrintTo(const CasoGrupo& caso, std::ostream* os) {
  *os << caso.linhasAntes << " lines short of a full page";
}

class GrupoNoPeTest : public ::testing::TestWithParam<CasoGrupo> {};

TEST_P(GrupoNoPeTest, AGroupHeadingNeverSitsAloneAtTheFootOfAPage) {
  const int porPagina = LinhasPorPagina();
  Paginas paginas;
  paginas.Grupo("Fornecedor: 10 - Fornecedor Dez");
  for (int i = 0; i < porPagina - 1 - GetParam().linhasAntes; ++i) paginas.Linha();
  paginas.Total("Total do fornecedor");
  paginas.Grupo("Fornecedor: 20 - Fornecedor Vinte");
  paginas.Linha();
  paginas.Total("Total do fornecedor");
  paginas.Total("Total geral");
  for (const TPagina& pagina : paginas.Concluir()) {
    const TItemPagina* ultimo = nullptr;
    for (const TItemPagina& item : pagina.itens) {
      if (!ultimo || item.caixa.top() >= ultimo->caixa.top()) ultimo = &item;
    }
    EXPECT_NE(ultimo->estilo, TEstiloItem::Grupo) << "page " << pagina.numero;
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoNoPeTest,
                         ::testing::Values(CasoGrupo{0}, CasoGrupo{1}, CasoGrupo{2}, CasoGrupo{3}));

TEST(PaginacaoRelatorioTest, AReportWithoutLinesIsOnePageSayingSoWithItsFilters) {
  Paginas paginas;
  paginas.Total("Total geral");
  const std::vector<TPagina>& feitas = paginas.Concluir();
  ASSERT_EQ(feitas.size(), 1u);
  EXPECT_TRUE(Tem(feitas[0], "Nenhum registro"));
  EXPECT_TRUE(Tem(feitas[0], "Fornecedor: 10 - Fornecedor Dez"));
  EXPECT_TRUE(Itens(feitas[0], TEstiloItem::Total).empty());
}

TEST(PaginacaoRelatorioTest, ALongDescriptionIsCutInsideItsColumn) {
  const std::string descricao(60, 'W');
  Paginas paginas;
  paginas.Linha(descricao);
  const std::vector<TPagina>& feitas = paginas.Concluir();
  const std::vector<const TItemPagina*> celulas = Itens(feitas[0], TEstiloItem::Linha);
  ASSERT_EQ(celulas.size(), 3u);
  const TItemPagina& texto = *celulas[1];
  EXPECT_TRUE(texto.texto.endsWith(QChar(0x2026))) << texto.texto.toStdString();
  EXPECT_TRUE(texto.texto.startsWith("WWW"));
  EXPECT_LE(QFontMetricsF(FonteDoEstilo(TEstiloItem::Linha)).horizontalAdvance(texto.texto),
            texto.caixa.width());
  EXPECT_LT(texto.caixa.right(), celulas[2]->caixa.left());
  EXPECT_EQ(celulas[2]->texto, "2,500");
  EXPECT_EQ(celulas[2]->alinhamento, Qt::AlignRight);
}

TEST(PaginacaoRelatorioTest, ColumnsTooWideForPortraitTurnThePageAndStillFit) {
  QList<TColunaDefinicao> largas = kColunas;
  largas[1].largura = 150;
  Paginas paginas(largas);
  paginas.Linha();
  const std::vector<TPagina>& feitas = paginas.Concluir();
  EXPECT_NEAR(feitas[0].tamanho.width(), 841.89, 0.01);  // A4 on its side
  for (const TItemPagina& item : feitas[0].itens) {
    EXPECT_LE(item.caixa.right(), feitas[0].tamanho.width());
  }
}
}  // namespace
