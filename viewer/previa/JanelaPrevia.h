#pragma once

#include "platform/db/RowStream.h"
#include "viewer/geracao/RelatorioPreparado.h"
#include "viewer/previa/CargaPaginas.h"
#include "viewer/previa/LocalizacaoPrevia.h"

#include <QMainWindow>
#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class TFolhaPrevia;

// The report on screen, one page at a time: the query and the layout run in a worker thread that
// lays the pages out into a temporary file (TCargaPaginas), and the window reads back only the
// page shown, so page 1 shows as soon as its lines have come while the rest still loads. Until
// the page count is known the window's own indicator reads "de ..." and the pages go without
// their footer. Navigation (toolbar, PgUp/PgDn, Home/End, the page box, the mouse wheel past a
// page's edge), zoom (fit width, fit page, steps; Ctrl+Plus/Minus, Ctrl+wheel), printing the
// pages through the print dialog once they are all there, and exporting the report anew to a
// file, whose path the status bar then shows. Find (Ctrl+F or "Localizar": Enter or F3 the next
// match, Shift+Enter or Shift+F3 the previous, Esc closes the bar) over the text of the pages laid
// out, going on as pages come; the match is highlighted on screen only. Closing it cancels the
// query still running.
class TJanelaPrevia : public QMainWindow {
  Q_OBJECT

 public:
  explicit TJanelaPrevia(std::unique_ptr<TRelatorioPreparado> relatorio, QWidget* parent = nullptr);
  ~TJanelaPrevia() override;

  // The page shown, from 1; 0 while none has come yet.
  int PaginaAtual() const { return fPagina; }
  // Shows page `numero` of those laid out so far (clamped to them).
  void IrParaPagina(int numero);
  // How many screen pixels a point of the page takes.
  qreal Zoom() const { return fZoom; }
  const TCargaPaginas& Carga() const { return *fCarga; }
  const TLocalizacaoPrevia& Localizacao() const { return *fLocalizacao; }
  // The match highlighted, in the page widget's pixels; empty when none is.
  QRect Destaque() const;
  // Why the loading failed and the window closed; empty when it did not.
  const QString& Erro() const { return fErro; }

 signals:
  void Fechada();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  enum class TAjuste { Nenhum, Largura, Pagina };

  void CriarBarra();
  void CriarBarraLocalizar();
  void AbrirLocalizar();
  void FecharLocalizar();
  // Ends the find on: its count and highlight go.
  void EncerrarLocalizacao();
  // Enter, F3: the next match, or the first of a text changed since; with Shift the previous.
  void Localizar(bool proxima);
  // The match on screen: its page, highlighted and scrolled into view; the bar's count.
  void MostrarOcorrencia();
  void AtualizarLocalizacao();
  // Follows the loading: the first page as soon as it is there, the counts, the end.
  void Atualizar();
  void AjustarZoom(TAjuste ajuste);
  // The zoom again, for a new page size or room: the fit kept, else the same zoom.
  void ReaplicarZoom();
  void Ampliar(bool ampliar);
  void DefinirZoom(qreal zoom, TAjuste ajuste);
  void Imprimir();
  void Exportar(const TFormatoRelatorio& formato);
  // The page count once known, 0 before.
  int Paginas() const;
  // Handles the wheel on the page: zoom with Ctrl, else the next or previous page once the page
  // is scrolled to its edge. True when it did.
  bool Rolar(const QWheelEvent& roda);

  std::unique_ptr<TRelatorioPreparado> fRelatorio;
  TRowStream fLinhas;
  std::atomic<qint64> fLinhasFeitas{0};
  std::atomic<bool> fAvisoPendente{false};
  std::unique_ptr<TCargaPaginas> fCarga;
  std::unique_ptr<TLocalizacaoPrevia> fLocalizacao;
  int fPagina = 0;
  qreal fZoom = 1;
  TAjuste fAjuste = TAjuste::Largura;
  QString fErro;
  QScrollArea* fArea;
  TFolhaPrevia* fFolha;
  QSpinBox* fEditPagina;
  QLabel* fLabelPaginas;
  QLabel* fLabelZoom;
  QLabel* fLabelCarga;
  QAction* fImprimir = nullptr;
  QToolBar* fBarraLocalizar = nullptr;
  QLineEdit* fEditLocalizar = nullptr;
  QLabel* fLabelLocalizar = nullptr;
};
