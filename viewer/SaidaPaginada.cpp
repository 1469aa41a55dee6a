#include "viewer/SaidaPaginada.h"

#include "platform/Exception.h"
#include "viewer/PinturaPagina.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

TSaidaPaginada::TSaidaPaginada(TCriarDispositivo dispositivo)
    : fCriarDispositivo(std::move(dispositivo)),
      fPaginacao([this](const TPagina& pagina) { fPaginas.Adicionar(pagina); }) {}

void TSaidaPaginada::Iniciar(const TCabecalhoRelatorio& cabecalho,
                             const QList<TColunaDefinicao>& colunas) {
  fTitulo = cabecalho.titulo;
  fPaginacao.Iniciar(cabecalho, colunas);
}

void TSaidaPaginada::Concluir() {
  fPaginacao.Concluir();
  const std::unique_ptr<QPagedPaintDevice> dispositivo = fCriarDispositivo(fTitulo);
  PintarPaginas(fPaginas, *dispositivo);
}

void PintarPaginas(const TPaginasGravadas& paginas, QPagedPaintDevice& dispositivo) {
  const auto orientacao = [](const TPagina& pagina) {
    return pagina.tamanho.width() > pagina.tamanho.height() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait;
  };
  // The layout keeps its own margins: the device prints the whole sheet.
  const TPagina primeira = paginas.Pagina(0);
  dispositivo.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), orientacao(primeira), QMarginsF(), QPageLayout::Point));
  QPainter pintor;
  if (!pintor.begin(&dispositivo)) {
    throw Exception(QStringLiteral("Não foi possível iniciar a impressão do relatório"));
  }
  pintor.scale(dispositivo.logicalDpiX() / 72.0, dispositivo.logicalDpiY() / 72.0);
  const int quantidade = paginas.Quantidade();
  for (int i = 0; i < quantidade; ++i) {
    if (i > 0 && !dispositivo.newPage()) {
      throw Exception(QStringLiteral("Não foi possível continuar a impressão do relatório"));
    }
    PintarPagina(pintor, i == 0 ? primeira : paginas.Pagina(i), quantidade);
  }
  if (!pintor.end()) throw Exception(QStringLiteral("Erro ao concluir a impressão do relatório"));
}

std::unique_ptr<TSaidaRelatorio> CriarSaidaPdf(const QString& arquivo) {
  return std::make_unique<TSaidaPaginada>([arquivo](const QString& titulo) {
    auto pdf = std::make_unique<QPdfWriter>(arquivo);
    pdf->setTitle(titulo);
    pdf->setCreator(QStringLiteral("Trevalis"));
    pdf->setResolution(600);
    return pdf;
  });
}

std::unique_ptr<TSaidaRelatorio> CriarSaidaImpressora() {
  const QPrinterInfo impressora = QPrinterInfo::defaultPrinter();
  if (impressora.isNull()) {
    throw Exception(
        QStringLiteral("Nenhuma impressora está instalada; use o formato PDF e imprima o arquivo"));
  }
  return std::make_unique<TSaidaPaginada>([impressora](const QString& titulo) {
    auto papel = std::make_unique<QPrinter>(impressora, QPrinter::HighResolution);
    papel->setFullPage(true);
    papel->setDocName(titulo);
    return papel;
  });
}
