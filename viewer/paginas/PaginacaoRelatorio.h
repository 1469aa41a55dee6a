#pragma once

#include "viewer/montagem/SaidaRelatorio.h"
#include "viewer/paginas/ModeloPagina.h"
#include "viewer/paginas/QuebraPaginas.h"

#include <functional>
#include <optional>
#include <vector>

// The one page layout of the preview, the PDF and the printer. As an output, it takes the report
// as it streams and hands each page over as soon as nothing more goes on it, so a report of any
// length costs one page of memory. A4 portrait, or landscape when the columns need the room; the
// columns share the whole printable width in proportion to what their characters need; on every
// page the header and the column titles; numbers on the right and always whole (one wider than
// its column is left to the painter to condense), texts on one line and cut with an ellipsis
// only beyond their column; the pages break as TQuebraPaginas says.
class TPaginacaoRelatorio : public TSaidaRelatorio {
 public:
  explicit TPaginacaoRelatorio(std::function<void(const TPagina&)> paginaPronta);

  // How many lines the body of each page of such a report holds.
  static int LinhasPorPagina(const TCabecalhoRelatorio& cabecalho,
                             const QList<TColunaDefinicao>& colunas);

  void Iniciar(const TCabecalhoRelatorio& cabecalho,
               const QList<TColunaDefinicao>& colunas) override;
  void Grupo(const QString& titulo) override;
  void Linha(std::span<const TCelula> celulas) override;
  void Total(const QString& rotulo, std::span<const TDecimalExato> somas,
             const QString& nota) override;
  void Aviso(const QString& texto) override;
  void Concluir() override;

 private:
  void NovaPagina();
  // To the body's line where the next piece goes, on a new page when it says so, which opens
  // with the headings it names.
  void Ir(const TQuebraPaginas::TLugar& lugar);
  void IrParaLinha(int linha);
  // A group heading on the current line.
  void TituloGrupo(const QString& titulo);
  // A text cut to its box, on the current line unless `y` says otherwise.
  void Texto(qreal x, qreal largura, const QString& texto, TEstiloItem estilo,
             Qt::Alignment alinhamento, std::optional<qreal> y = std::nullopt);
  // A number whole in the box of a column, on the current line: a cut figure is a wrong one.
  void Numero(size_t coluna, const QString& numero, TEstiloItem estilo);
  void EntregarPagina();

  std::function<void(const TPagina&)> fPaginaPronta;
  QList<TColunaDefinicao> fColunas;
  std::vector<qreal> fX;  // left edge of each column
  std::vector<qreal> fLarguras;
  std::vector<TItemPagina> fTopo;  // the header and column titles of every page
  TPagina fPagina;
  qreal fY = 0;            // where the current line goes
  qreal fInicioCorpo = 0;  // below the column titles
  qreal fAlturaLinha = 0;
  TQuebraPaginas fQuebra;
};
