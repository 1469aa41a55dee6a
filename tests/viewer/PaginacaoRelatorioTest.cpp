// The page layout on a small report fed by hand: where lines, headings and totals fall.
#include "viewer/paginas/PaginacaoRelatorio.h"

#include "tests/support/Poppler.h"
#include "viewer/paginas/FonteRelatorio.h"
#include "viewer/paginas/PinturaPagina.h"
#include "viewer/saida/SaidaPaginada.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
const QList<TColunaDefinicao> kColunas = {
    {"codigo", "Código", 10, TAlinhamento::Direita, TFormatoColuna::Inteiro, 0, false},
    {"descricao", "Descrição", 20, TAlinhamento::Esquerda, TFormatoColuna::Texto, 0, false},
    {"quantidade", "Quantidade", 12, TAlinhamento::Direita, TFormatoColuna::Decimal, 3, true}};

// As wide as the stock report's.
const QList<TColunaDefinicao> kColunasEstoque = {
    {"codigo", "Código", 10, TAlinhamento::Direita, TFormatoColuna::Inteiro, 0, false},
    {"descricao", "Descrição", 60, TAlinhamento::Esquerda, TFormatoColuna::Texto, 0, false},
    {"quantidade", "Quantidade", 16, TAlinhamento::Direita, TFormatoColuna::Decimal, 3, true}};

const TCabecalhoRelatorio kCabecalho{"Posição de Estoque",
                                     {"Empresa: Todas", "Fornecedor: 10 - Fornecedor Dez",
                                      "Usuário: 7", "Emitido em: 31/03/2024 10:00:00"}};

// Feeds a report to an output by hand: one code, one description and one quantity a line.
class Relatorio {
 public:
  explicit Relatorio(TSaidaRelatorio& saida) : fSaida(saida) {}
  void Iniciar(const QList<TColunaDefinicao>& colunas) { fSaida.Iniciar(kCabecalho, colunas); }
  void Linha(const std::string& descricao = "Arroz", const std::string& quantidade = "2.5") {
    const TCelula celulas[] = {{"100"}, {descricao}, {quantidade}};
    fSaida.Linha(celulas);
  }
  void Grupo(const QString& titulo) { fSaida.Grupo(titulo); }
  void Aviso(const QString& texto) { fSaida.Aviso(texto); }
  void Total(const QString& rotulo, const std::string& soma = "12.5") {
    const TDecimalExato somas[] = {TDecimalExato(), TDecimalExato(), *TDecimalExato::Ler(soma, 3)};
    fSaida.Total(rotulo, somas, QString());
  }

 private:
  TSaidaRelatorio& fSaida;
};

// The layout's pages of a report fed by hand.
class Paginas : public Relatorio {
 public:
  explicit Paginas(const QList<TColunaDefinicao>& colunas = kColunas) : Relatorio(fPaginacao) {
    Iniciar(colunas);
  }
  const std::vector<TPagina>& Concluir() {
    fPaginacao.Concluir();
    return fPaginas;
  }

 private:
  std::vector<TPagina> fPaginas;
  TPaginacaoRelatorio fPaginacao{[this](const TPagina& pagina) { fPaginas.push_back(pagina); }};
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

// The leftmost text of each line of a page's body, top to bottom, as the preview shows it.
QStringList Corpo(const TPagina& pagina) {
  std::vector<const TItemPagina*> primeiros;
  for (const TItemPagina& item : pagina.itens) {
    if (item.estilo != TEstiloItem::Grupo && item.estilo != TEstiloItem::Linha &&
        item.estilo != TEstiloItem::Total) {
      continue;
    }
    auto mesma = std::find_if(primeiros.begin(), primeiros.end(), [&](const TItemPagina* outro) {
      return outro->caixa.top() == item.caixa.top();
    });
    if (mesma == primeiros.end()) {
      primeiros.push_back(&item);
    } else if (item.caixa.left() < (*mesma)->caixa.left()) {
      *mesma = &item;
    }
  }
  std::stable_sort(primeiros.begin(), primeiros.end(),
                   [](const auto* a, const auto* b) { return a->caixa.top() < b->caixa.top(); });
  QStringList textos;
  for (const TItemPagina* item : primeiros) textos.append(item->texto);
  return textos;
}

// A report fed by hand whose first page fills up inside its groups (or just after one), and how
// the second page begins.
struct CasoContinua {
  const char* nome;
  std::function<void(Paginas&, int porPagina)> alimentar;
  QStringList inicioSegunda;
};
void PrintTo(const CasoContinua& caso, std::ostream* os) {
  *os << caso.nome;
}

class GrupoContinuaTest : public ::testing::TestWithParam<CasoContinua> {};

TEST_P(GrupoContinuaTest, APageThatStartsInsideAGroupRepeatsItsHeadingAsContinued) {
  const int porPagina = LinhasPorPagina();
  Paginas paginas;
  GetParam().alimentar(paginas, porPagina);
  const std::vector<TPagina>& feitas = paginas.Concluir();
  ASSERT_GE(feitas.size(), 2u);
  const QStringList corpo = Corpo(feitas[1]);
  EXPECT_EQ(corpo.mid(0, GetParam().inicioSegunda.size()), GetParam().inicioSegunda)
      << corpo.join(u'\n').toStdString();
}

const QString kDez = "Fornecedor: 10 - Fornecedor Dez";
const QString kDezContinua = "Fornecedor: 10 - Fornecedor Dez (continuação)";

INSTANTIATE_TEST_SUITE_P(
    Casos, GrupoContinuaTest,
    ::testing::Values(
        CasoContinua{"lines_go_on",
                     [](Paginas& paginas, int porPagina) {
                       paginas.Grupo(kDez);
                       for (int i = 0; i < porPagina + 5; ++i) paginas.Linha();
                       paginas.Total("Total do fornecedor");
                       paginas.Total("Total geral");
                     },
                     {kDezContinua, "100", "100"}},
        // The heading and every line fill the first page: the total still names its group.
        CasoContinua{"only_its_total_goes_on",
                     [](Paginas& paginas, int porPagina) {
                       paginas.Grupo(kDez);
                       for (int i = 0; i < porPagina - 1; ++i) paginas.Linha();
                       paginas.Total("Total do fornecedor");
                       paginas.Total("Total geral");
                     },
                     {kDezContinua, "Total do fornecedor", "Total geral"}},
        // A group closed on the first page: the second starts with the next one, not continued.
        CasoContinua{
            "next_group_starts_the_page",
            [](Paginas& paginas, int porPagina) {
              paginas.Grupo(kDez);
              for (int i = 0; i < porPagina - 2; ++i) paginas.Linha();
              paginas.Total("Total do fornecedor");
              paginas.Grupo("Fornecedor: 20 - Fornecedor Vinte");
              paginas.Linha();
              paginas.Total("Total do fornecedor");
              paginas.Total("Total geral");
            },
            {"Fornecedor: 20 - Fornecedor Vinte", "100", "Total do fornecedor", "Total geral"}},
        // The overall total after every group closed names none.
        CasoContinua{"overall_total_alone",
                     [](Paginas& paginas, int porPagina) {
                       paginas.Grupo(kDez);
                       for (int i = 0; i < porPagina - 2; ++i) paginas.Linha();
                       paginas.Total("Total do fornecedor");
                       paginas.Total("Total geral");
                     },
                     {"Total geral"}},
        // Groups inside groups: every open heading, the outermost first.
        CasoContinua{"nested_groups",
                     [](Paginas& paginas, int porPagina) {
                       paginas.Grupo(kDez);
                       paginas.Grupo("Marca: 1 - Marca A");
                       for (int i = 0; i < porPagina; ++i) paginas.Linha();
                       paginas.Total("Total da marca");
                       paginas.Total("Total do fornecedor");
                       paginas.Total("Total geral");
                     },
                     {kDezContinua, "Marca: 1 - Marca A (continuação)", "100"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(PaginacaoRelatorioTest, AReportWithoutLinesIsOnePageSayingSoWithItsFiltersAndTotal) {
  Paginas paginas;
  paginas.Aviso("Nenhum registro");
  paginas.Total("Total geral", "0");
  const std::vector<TPagina>& feitas = paginas.Concluir();
  ASSERT_EQ(feitas.size(), 1u);
  EXPECT_TRUE(Tem(feitas[0], "Fornecedor: 10 - Fornecedor Dez"));
  EXPECT_EQ(Corpo(feitas[0]), QStringList({"Nenhum registro", "Total geral"}));
  EXPECT_TRUE(Tem(feitas[0], "0,000"));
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
  EXPECT_LE(FonteDoEstilo(TEstiloItem::Linha).Largura(texto.texto), texto.caixa.width());
  EXPECT_LT(texto.caixa.right(), celulas[2]->caixa.left());
  EXPECT_EQ(celulas[2]->texto, "2,500");
  EXPECT_EQ(celulas[2]->alinhamento, Qt::AlignRight);
}

// A character the font lacks is drawn as the font's replacement character, a glyph of its own
// width like any other; never as glyph 0, which the PDF's Latin font has no width for.
TEST(PaginacaoRelatorioTest, ACharacterTheFontLacksIsDrawnAsTheReplacementCharacter) {
  const TFonteRelatorio& fonte = FonteDoEstilo(TEstiloItem::Linha);
  std::vector<quint32> glifos;
  const auto indices = [&](QStringView texto) {
    glifos.clear();
    fonte.Percorrer(texto, [&](quint32 indice, qreal) { glifos.push_back(indice); });
    return glifos;
  };
  const quint32 substituto = indices(u"\uFFFD").at(0);
  EXPECT_NE(substituto, 0u);
  EXPECT_EQ(indices(u"日本🍎"), std::vector<quint32>(3, substituto));
  EXPECT_DOUBLE_EQ(fonte.Largura(u"日本🍎"), 3 * fonte.Largura(u"\uFFFD"));
}

// Columns narrower or wider than a portrait page, laid out across its printable width.
struct CasoPagina {
  const char* nome;
  int larguraDescricao;  // in characters
  qreal larguraPagina;   // A4, upright or on its side
};
void PrintTo(const CasoPagina& caso, std::ostream* os) {
  *os << caso.nome;
}

class LarguraPaginaTest : public ::testing::TestWithParam<CasoPagina> {};

TEST_P(LarguraPaginaTest, TheColumnsSpanThePrintableWidth) {
  QList<TColunaDefinicao> colunas = kColunas;
  colunas[1].largura = GetParam().larguraDescricao;
  Paginas paginas(colunas);
  paginas.Linha();
  const TPagina& pagina = paginas.Concluir().front();
  EXPECT_NEAR(pagina.tamanho.width(), GetParam().larguraPagina, 0.01);
  const qreal margem = pagina.rodape.left();
  for (const TItemPagina& item : pagina.itens) {
    EXPECT_LE(item.caixa.right(), pagina.tamanho.width() - margem);
  }
  // The last column ends at the right margin, less the blank kept between columns.
  qreal direita = 0;
  for (const TItemPagina* item : Itens(pagina, TEstiloItem::Linha)) {
    direita = std::max(direita, item->caixa.right());
  }
  EXPECT_GT(direita, pagina.tamanho.width() - margem - 10);
}

// The PDF's sheet is the layout's, turned when it is.
TEST_P(LarguraPaginaTest, ThePdfPageIsTheLayoutsSheet) {
  QList<TColunaDefinicao> colunas = kColunas;
  colunas[1].largura = GetParam().larguraDescricao;
  const QTemporaryDir pasta;
  const QString pdf = pasta.filePath("relatorio.pdf");
  {
    const std::unique_ptr<TSaidaRelatorio> saida = CriarSaidaPdf(pdf);
    Relatorio relatorio(*saida);
    relatorio.Iniciar(colunas);
    relatorio.Linha();
    saida->Concluir();
  }
  const QString altura = GetParam().larguraPagina < 600 ? "841.89" : "595.28";
  EXPECT_TRUE(
      Poppler("pdfinfo", {pdf})
          .contains(QRegularExpression("Page size: +" + QString::number(GetParam().larguraPagina) +
                                       " x " + altura + " pts")))
      << Poppler("pdfinfo", {pdf}).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, LarguraPaginaTest,
                         ::testing::Values(CasoPagina{"narrow_on_portrait", 20, 595.28},
                                           CasoPagina{"too_wide_for_portrait", 150, 841.89}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A line and the total under it, as pdftotext reads them back from the PDF.
struct CasoInteiro {
  const char* nome;
  std::string descricao;
  std::string quantidade;
  std::string soma;
  QStringList linhas;
};
void PrintTo(const CasoInteiro& caso, std::ostream* os) {
  *os << caso.nome;
}

class InteiroTest : public ::testing::TestWithParam<CasoInteiro> {};

// Numbers are never cut, whatever their width; a text is cut only beyond its column's real width.
TEST_P(InteiroTest, ThePdfShowsTheValueWhole) {
  const QTemporaryDir pasta;
  const QString pdf = pasta.filePath("relatorio.pdf");
  {
    const std::unique_ptr<TSaidaRelatorio> saida = CriarSaidaPdf(pdf);
    Relatorio relatorio(*saida);
    relatorio.Iniciar(kColunasEstoque);
    relatorio.Linha(GetParam().descricao, GetParam().quantidade);
    relatorio.Total("Total geral", GetParam().soma);
    saida->Concluir();
  }
  const QStringList linhas = LinhasDoPdf(pdf);
  for (const QString& esperada : GetParam().linhas) {
    EXPECT_TRUE(linhas.contains(esperada)) << esperada.toStdString() << "\n"
                                           << linhas.join(u'\n').toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InteiroTest,
    ::testing::Values(CasoInteiro{"description_of_52_characters",
                                  "BISCOITO RECHEADO CHOCOLATE COM MORANGO PACOTE 140GR",
                                  "2.5",
                                  "2.5",
                                  {"100 BISCOITO RECHEADO CHOCOLATE COM MORANGO PACOTE 140GR 2,500",
                                   "Total geral 2,500"}},
                      CasoInteiro{"huge_quantity",
                                  "Arroz",
                                  "1234567890.123",
                                  "1234567890.123",
                                  {"100 Arroz 1.234.567.890,123", "Total geral 1.234.567.890,123"}},
                      // The font lacks these: each shows as its box, one after the other,
                      // and reads back as written.
                      CasoInteiro{"characters_the_font_lacks",
                                  "CAFÉ 日本語 🍎 FIM",
                                  "2.5",
                                  "2.5",
                                  {"100 CAFÉ 日本語 🍎 FIM 2,500"}},
                      CasoInteiro{"bold_total_wider_than_its_column",
                                  "Arroz",
                                  "98765432109.876",
                                  "100000000000000000000",
                                  {"100 Arroz 98.765.432.109,876",
                                   "Total geral 100.000.000.000.000.000.000,000"}}),
    [](const auto& info) { return std::string(info.param.nome); });
}  // namespace

namespace {
// Where the ink of a page image lies across a box given in points (widened by `folga` points on
// both sides), in points; nothing when the box is blank.
std::optional<std::pair<qreal, qreal>> Tinta(const QImage& imagem, qreal pontos,
                                             const QRectF& caixa, qreal folga) {
  const int topo = int(caixa.top() * pontos);
  const int base = int(caixa.bottom() * pontos);
  const int esquerda = int((caixa.left() - folga) * pontos);
  const int direita = int((caixa.right() + folga) * pontos);
  std::optional<int> inicio;
  std::optional<int> fim;
  for (int y = topo; y < base; ++y) {
    for (int x = esquerda; x < direita; ++x) {
      if (qGray(imagem.pixel(x, y)) >= 128) continue;
      inicio = std::min(x, inicio.value_or(x));
      fim = std::max(x + 1, fim.value_or(x + 1));
    }
  }
  if (!inicio) return std::nullopt;
  return std::pair(*inicio / pontos, *fim / pontos);
}
}  // namespace

// The preview paints a page where the PDF draws it: a description cut to its column ends, and a
// number condensed into its column starts and ends, at the same place on both. Both draw the
// same outlines at the same advances, but their rasterisers differ in antialiasing and Qt puts
// each glyph on its pixel grid: an edge may fall a pixel either way at 216 dpi, so half a point
// (1.5 px) is allowed. Measuring the layout apart from the drawing is off by more: one kerning
// pair of DejaVu Sans at 8 points moves what follows by 0.2 to 0.6 point, and this description
// has several (AV, AT, TA, WA, YO, VO).
TEST(PaginacaoRelatorioTest, PreviewAndPdfPlaceTheCutTextAndTheCondensedNumberAlike) {
  const std::string descricao = "PANIFICADORA AVÓ TEREZA WAFFLE YOGURTE VOVÓ TAVARES LTDA";
  const std::string quantidade = "12345678901234567890123456789012.345";
  const auto alimentar = [&](Relatorio& relatorio) { relatorio.Linha(descricao, quantidade); };
  Paginas paginas;
  alimentar(paginas);
  const TPagina pagina = paginas.Concluir().front();
  const std::vector<const TItemPagina*> celulas = Itens(pagina, TEstiloItem::Linha);
  ASSERT_EQ(celulas.size(), 3u);
  const TItemPagina& texto = *celulas[1];
  const TItemPagina& numero = *celulas[2];
  ASSERT_TRUE(texto.texto.endsWith(QChar(0x2026))) << texto.texto.toStdString();
  ASSERT_GT(FonteDoEstilo(TEstiloItem::Linha).Largura(numero.texto), numero.caixa.width());

  const QTemporaryDir pasta;
  const QString pdf = pasta.filePath("relatorio.pdf");
  {
    const std::unique_ptr<TSaidaRelatorio> saida = CriarSaidaPdf(pdf);
    Relatorio relatorio(*saida);
    relatorio.Iniciar(kColunas);
    alimentar(relatorio);
    saida->Concluir();
  }
  EXPECT_TRUE(LinhasDoPdf(pdf).contains("100 " + texto.texto + " " + numero.texto))
      << LinhasDoPdf(pdf).join(u'\n').toStdString();

  constexpr int kDpi = 216;
  constexpr qreal kPontos = kDpi / 72.0;
  QImage previa((pagina.tamanho * kPontos).toSize(), QImage::Format_RGB32);
  previa.fill(Qt::white);
  {
    QPainter pintor(&previa);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.scale(kPontos, kPontos);
    TPintorPagina().Pintar(pintor, pagina, 1);
  }
  Poppler("pdftoppm",
          {"-r", QString::number(kDpi), "-gray", "-singlefile", pdf, pasta.filePath("pagina")});
  const QImage papel(pasta.filePath("pagina.pgm"));
  ASSERT_EQ(papel.size(), previa.size());

  constexpr qreal kTolerancia = 1.5 / kPontos;
  // The description's box holds its ink; the number may reach a little past its box's edges.
  const auto naPrevia = Tinta(previa, kPontos, texto.caixa, 0);
  const auto noPdf = Tinta(papel, kPontos, texto.caixa, 0);
  ASSERT_TRUE(naPrevia && noPdf);
  EXPECT_NEAR(naPrevia->second, noPdf->second, kTolerancia) << "where the cut description ends";
  EXPECT_NEAR(naPrevia->first, noPdf->first, kTolerancia);
  const auto numeroNaPrevia = Tinta(previa, kPontos, numero.caixa, 2);
  const auto numeroNoPdf = Tinta(papel, kPontos, numero.caixa, 2);
  ASSERT_TRUE(numeroNaPrevia && numeroNoPdf);
  EXPECT_NEAR(numeroNaPrevia->first, numeroNoPdf->first, kTolerancia) << "where the number starts";
  EXPECT_NEAR(numeroNaPrevia->second, numeroNoPdf->second, kTolerancia) << "where it ends";
  EXPECT_LT(numeroNoPdf->second, numero.caixa.right() + 1);
  EXPECT_GT(numeroNoPdf->first, numero.caixa.left() - 1);
}
