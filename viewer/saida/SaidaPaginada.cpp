/*
 * Sends a report to pages in two stages: the rows are laid out into stored pages, and Concluir
 * then hands these to the function given at construction, which writes a PDF or prints. An error
 * in that function therefore surfaces from Concluir, after the rows have been taken.
 */
#include "viewer/saida/SaidaPaginada.h"

#include "platform/Exception.h"
#include "viewer/paginas/PinturaPagina.h"
#include "viewer/saida/SaidaPdf.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

// The callback fills fPaginas through this object; fPaginas is declared before fPaginacao, so it
// is built first and destroyed last.
TSaidaPaginada::TSaidaPaginada(TEscrever escrever)
    : fEscrever(std::move(escrever)),
      fPaginacao([this](const TPagina& pagina) { fPaginas.Adicionar(pagina); }) {}

void TSaidaPaginada::Iniciar(const TCabecalhoRelatorio& cabecalho,
                             const QList<TColunaDefinicao>& colunas) {
  fTitulo = cabecalho.titulo;
  fPaginacao.Iniciar(cabecalho, colunas);
}

void TSaidaPaginada::Concluir() {
  // The pagination ends first, so that pages it still hands over are stored before fEscrever reads
  // them.
  fPaginacao.Concluir();
  fEscrever(fPaginas, fTitulo);
}

// Needs at least one page: page 0 is read at once, and its orientation sets the layout for the
// whole job.
void PintarPaginas(const TPaginasGravadas& paginas, QPagedPaintDevice& dispositivo) {
  const auto orientacao = [](const TPagina& pagina) {
    return pagina.tamanho.width() > pagina.tamanho.height() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait;
  };
  // The layout keeps its own margins: the device prints the whole sheet.
  const TPagina primeira = paginas.Pagina(0);
  dispositivo.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), orientacao(primeira), QMarginsF(), QPageLayout::Point));
  TPintorPagina pintorPagina;
  QPainter pintor;
  if (!pintor.begin(&dispositivo)) {
    throw Exception(QStringLiteral("Não foi possível iniciar a impressão do relatório"));
  }
  // Pages are measured in points, 72 to the inch: at 600 dpi the scale is about 8.33, and 72
  // points cover 600 device units.
  pintor.scale(dispositivo.logicalDpiX() / 72.0, dispositivo.logicalDpiY() / 72.0);
  const int quantidade = paginas.Quantidade();
  for (int i = 0; i < quantidade; ++i) {
    // The painter begins on an open page, so 3 pages need only 2 calls.
    if (i > 0 && !dispositivo.newPage()) {
      throw Exception(QStringLiteral("Não foi possível continuar a impressão do relatório"));
    }
    pintorPagina.Pintar(pintor, i == 0 ? primeira : paginas.Pagina(i), quantidade);
  }
  if (!pintor.end()) throw Exception(QStringLiteral("Erro ao concluir a impressão do relatório"));
}

std::unique_ptr<TSaidaRelatorio> CriarSaidaPdf(const QString& arquivo) {
  return std::make_unique<TSaidaPaginada>(
      [arquivo](const TPaginasGravadas& paginas, const QString& titulo) {
        // The path is captured by value because this runs in Concluir, after CriarSaidaPdf has
        // returned.
        EscreverPdf(paginas, titulo, arquivo);
      });
}

std::unique_ptr<TSaidaRelatorio> CriarSaidaImpressora() {
  const QPrinterInfo impressora = QPrinterInfo::defaultPrinter();
  if (impressora.isNull()) {
    throw Exception(
        QStringLiteral("Nenhuma impressora está instalada; use o formato PDF e imprima o arquivo"));
  }
  return std::make_unique<TSaidaPaginada>(
      [impressora](const TPaginasGravadas& paginas, const QString& titulo) {
        QPrinter papel(impressora, QPrinter::HighResolution);
        // Puts the origin at the sheet's corner rather than the printable area's, to match the
        // zero margins PintarPaginas sets.
        papel.setFullPage(true);
        papel.setDocName(titulo);
        PintarPaginas(paginas, papel);
      });
}
