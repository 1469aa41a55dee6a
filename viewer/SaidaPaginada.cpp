/*
 * Sends a report to a paged device, a PDF or a printer, in two phases. While the report is made,
 * pages are laid out and stored in a temporary file; in Concluir, when their number is known, the
 * device is created and they are read back and painted. The two factories differ only in the
 * device they create and in the check that follows the painting.
 */
#include "viewer/SaidaPaginada.h"

#include "platform/Exception.h"
#include "viewer/ArquivoSaida.h"
#include "viewer/PinturaPagina.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

// The layout hands over each finished page through this callback, which holds the object's
// address: the object must stay where it was built.
TSaidaPaginada::TSaidaPaginada(TCriarDispositivo dispositivo, std::function<void()> conferir)
    : fCriarDispositivo(std::move(dispositivo)),
      fConferir(std::move(conferir)),
      fPaginacao([this](const TPagina& pagina) { fPaginas.Adicionar(pagina); }) {}

void TSaidaPaginada::Iniciar(const TCabecalhoRelatorio& cabecalho,
                             const QList<TColunaDefinicao>& colunas) {
  fTitulo = cabecalho.titulo;
  fPaginacao.Iniciar(cabecalho, colunas);
}

void TSaidaPaginada::Concluir() {
  // Ends the layout before anything is painted, so that its last page is stored and counted too.
  fPaginacao.Concluir();
  // Outside the try: if the device can't be created, its own exception goes up and fConferir isn't
  // called.
  const std::unique_ptr<QPagedPaintDevice> dispositivo = fCriarDispositivo(fTitulo);
  try {
    PintarPaginas(fPaginas, *dispositivo);
  } catch (const Exception&) {
    // The device's own reason, when it has one, says more than that painting stopped.
    if (fConferir) fConferir();
    throw;
  }
  if (fConferir) fConferir();
}

void PintarPaginas(const TPaginasGravadas& paginas, QPagedPaintDevice& dispositivo) {
  // The sheet follows the page's shape: wider than high is landscape, anything else portrait. Only
  // the first page is asked, and its answer holds for the whole document.
  const auto orientacao = [](const TPagina& pagina) {
    return pagina.tamanho.width() > pagina.tamanho.height() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait;
  };
  // The layout keeps its own margins: the device prints the whole sheet.
  const TPagina primeira = paginas.Pagina(0);
  // Set before the painter begins, as beginning already opens the first page with the layout in
  // force.
  dispositivo.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), orientacao(primeira), QMarginsF(), QPageLayout::Point));
  QPainter pintor;
  if (!pintor.begin(&dispositivo)) {
    throw Exception(QStringLiteral("Não foi possível iniciar a impressão do relatório"));
  }
  // Pages are laid out in points, 72 to an inch: at 600 dpi one point becomes 600 / 72, about 8.33
  // device units.
  pintor.scale(dispositivo.logicalDpiX() / 72.0, dispositivo.logicalDpiY() / 72.0);
  const int quantidade = paginas.Quantidade();
  for (int i = 0; i < quantidade; ++i) {
    // begin has opened page one, so a new page is asked for only from the second on; otherwise the
    // document would start with a blank sheet.
    if (i > 0 && !dispositivo.newPage()) {
      throw Exception(QStringLiteral("Não foi possível continuar a impressão do relatório"));
    }
    PintarPagina(pintor, i == 0 ? primeira : paginas.Pagina(i), quantidade);
  }
  // Ending the painter completes the document, so a failure here counts as much as one in the
  // middle.
  if (!pintor.end()) throw Exception(QStringLiteral("Erro ao concluir a impressão do relatório"));
}

std::unique_ptr<TSaidaRelatorio> CriarSaidaPdf(const QString& arquivo) {
  // The PDF goes through a file of ours: a failed write is seen with the system's reason.
  auto pdf = std::make_shared<QFile>(arquivo);
  // Both functions share ownership of the QFile, which therefore outlives the writer that holds a
  // bare pointer to it.
  return std::make_unique<TSaidaPaginada>(
      [pdf](const QString& titulo) {
        if (!pdf->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
          throw Exception(QStringLiteral("Não foi possível criar %1: %2")
                              .arg(pdf->fileName(), pdf->errorString()));
        }
        auto escritor = std::make_unique<QPdfWriter>(pdf.get());
        escritor->setTitle(titulo);
        escritor->setCreator(QStringLiteral("Trevalis"));
        escritor->setResolution(600);
        return escritor;
      },
      [pdf] {
        // Flushed before the error is looked at: a full disk may show only when the last buffered
        // bytes go out.
        if (pdf->isOpen()) pdf->flush();
        if (pdf->error() != QFileDevice::NoError) ErroAoGravar(pdf->fileName(), pdf->errorString());
        pdf->close();
      });
}

std::unique_ptr<TSaidaRelatorio> CriarSaidaImpressora() {
  // Looked up at creation, so a missing printer is reported before any row is laid out.
  const QPrinterInfo impressora = QPrinterInfo::defaultPrinter();
  if (impressora.isNull()) {
    throw Exception(
        QStringLiteral("Nenhuma impressora está instalada; use o formato PDF e imprima o arquivo"));
  }
  return std::make_unique<TSaidaPaginada>([impressora](const QString& titulo) {
    auto papel = std::make_unique<QPrinter>(impressora, QPrinter::HighResolution);
    // Puts the origin at the sheet's corner instead of the printable area's, in keeping with the
    // zero margins PintarPaginas sets.
    papel->setFullPage(true);
    papel->setDocName(titulo);
    return papel;
  });
}
