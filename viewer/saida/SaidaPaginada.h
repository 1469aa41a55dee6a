#pragma once

#include "viewer/paginas/PaginacaoRelatorio.h"
#include "viewer/paginas/PaginasGravadas.h"

#include <QPagedPaintDevice>
#include <functional>
#include <memory>

// A report on paper-like pages (the PDF, the printer): laid out as it streams into pages kept on
// disk, then, once the page count is known, handed whole with the report's title to `escrever`.
class TSaidaPaginada : public TSaidaRelatorio {
 public:
  using TEscrever = std::function<void(const TPaginasGravadas& paginas, const QString& titulo)>;
  explicit TSaidaPaginada(TEscrever escrever);

  void Iniciar(const TCabecalhoRelatorio& cabecalho,
               const QList<TColunaDefinicao>& colunas) override;
  void Grupo(const QString& titulo) override { fPaginacao.Grupo(titulo); }
  void Linha(std::span<const TCelula> celulas) override { fPaginacao.Linha(celulas); }
  void Total(const QString& rotulo, std::span<const TDecimalExato> somas,
             const QString& nota) override {
    fPaginacao.Total(rotulo, somas, nota);
  }
  void Aviso(const QString& texto) override { fPaginacao.Aviso(texto); }
  void Concluir() override;

 private:
  TEscrever fEscrever;
  TPaginasGravadas fPaginas;
  TPaginacaoRelatorio fPaginacao;
  QString fTitulo;
};

// Paints every page of `paginas` onto `dispositivo` (a printer), laid out as the pages say. Raises
// Exception when the device cannot be painted on.
void PintarPaginas(const TPaginasGravadas& paginas, QPagedPaintDevice& dispositivo);

// The PDF file `arquivo`, its fonts embedded and its title the report's; see EscreverPdf.
std::unique_ptr<TSaidaRelatorio> CriarSaidaPdf(const QString& arquivo);

// The desktop's default printer, with no dialog; raises Exception when there is no printer.
std::unique_ptr<TSaidaRelatorio> CriarSaidaImpressora();
