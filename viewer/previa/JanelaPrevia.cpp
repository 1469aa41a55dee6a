#include "viewer/previa/JanelaPrevia.h"

#include "platform/ui/Application.h"
#include "viewer/paginas/PinturaPagina.h"
#include "viewer/saida/SaidaPaginada.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <optional>

namespace {
// The zoom steps, as parts of the page's real size.
constexpr std::array kPassosZoom{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// The grey around the page, in pixels.
constexpr int kBorda = 12;
// The match found, behind its text; on screen only.
const QColor kCorDestaque(255, 226, 64);

// Why the worker stopped, as the user reads it; empty for a cancel, which the user asked for.
QString MensagemDe(const std::exception_ptr& erro) {
  try {
    std::rethrow_exception(erro);
  } catch (const ECanceled&) {
    return QString();
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return QStringLiteral("Erro inesperado ao gerar o relatório");
  }
}

// What the find bar says of a find.
QString SituacaoDaLocalizacao(const TLocalizacaoPrevia& localizacao) {
  if (localizacao.Procurado().isEmpty()) return QString();
  if (localizacao.Esperando()) return QStringLiteral("Procurando…");
  const std::optional<TOcorrencia>& atual = localizacao.Atual();
  if (!atual) return QStringLiteral("Não encontrado");
  QString texto = QStringLiteral("%L1 de %L2").arg(atual->ordem).arg(localizacao.Total());
  // More pages may bring more.
  if (!localizacao.TotalConhecido()) texto += QStringLiteral("…");
  switch (localizacao.Volta()) {
    case TLocalizacaoPrevia::TVolta::Nenhuma:
      break;
    case TLocalizacaoPrevia::TVolta::DoInicio:
      texto += QStringLiteral(" · Do início");
      break;
    case TLocalizacaoPrevia::TVolta::DoFim:
      texto += QStringLiteral(" · Do fim");
      break;
  }
  return texto;
}
}  // namespace

// The page shown, painted at the window's zoom, with the match found highlighted.
class TFolhaPrevia : public QWidget {
 public:
  explicit TFolhaPrevia(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FolhaPagina"));
  }

  // `destaque`: the item highlighted, -1 for none.
  void Mostrar(TPagina pagina, int paginas, int destaque) {
    fPagina = std::move(pagina);
    fPaginas = paginas;
    fDestaque = destaque;
    update();
  }
  void Destacar(int item) {
    fDestaque = item;
    update();
  }
  void Contar(int paginas) {
    fPaginas = paginas;
    update();
  }
  // The page's size in points; A4 portrait before any page.
  QSizeF Tamanho() const { return fPagina ? fPagina->tamanho : QSizeF(595.28, 841.89); }
  // The highlighted item's box, a little wider than its text, in this widget's pixels.
  QRect Destaque() const {
    if (!fPagina || fDestaque < 0) return QRect();
    const QRectF caixa = fPagina->itens.at(size_t(fDestaque)).caixa.adjusted(-1.5, 0, 1.5, 0);
    return QRectF(caixa.topLeft() * Escala(), caixa.size() * Escala()).toAlignedRect();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter pintor(this);
    pintor.fillRect(rect(), Qt::white);
    if (!fPagina) return;
    pintor.fillRect(Destaque(), kCorDestaque);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.scale(Escala(), Escala());
    fPintor.Pintar(pintor, *fPagina, fPaginas);
  }

 private:
  qreal Escala() const { return width() / fPagina->tamanho.width(); }

  std::optional<TPagina> fPagina;
  int fPaginas = 0;
  int fDestaque = -1;
  TPintorPagina fPintor;
};

TJanelaPrevia::TJanelaPrevia(std::unique_ptr<TRelatorioPreparado> relatorio, QWidget* parent)
    : QMainWindow(parent),
      fRelatorio(std::move(relatorio)),
      fLinhas(fRelatorio->Conexao()),
      fArea(new QScrollArea(this)),
      fFolha(new TFolhaPrevia(fArea)),
      fEditPagina(new QSpinBox(this)),
      fLabelPaginas(new QLabel(this)),
      fLabelZoom(new QLabel(this)),
      fLabelCarga(new QLabel(this)) {
  // The query first, so the server works while the window is built. The worker tells of each
  // page; one queued update at a time is enough, as each reads the state anew. An error there
  // (a page that does not read back) is shown: one escaping a queued call would end the program.
  fCarga = std::make_unique<TCargaPaginas>(
      [this](TSaidaRelatorio& saida) { fRelatorio->GerarPrevia(fLinhas, saida, fLinhasFeitas); },
      [this] { fLinhas.Cancel(); },
      [this] {
        if (!fAvisoPendente.exchange(true)) {
          QMetaObject::invokeMethod(
              this, [this] { Dispatch([this] { Atualizar(); }); }, Qt::QueuedConnection);
        }
      });
  fLocalizacao = std::make_unique<TLocalizacaoPrevia>(*fCarga);
  setObjectName(QStringLiteral("JanelaPrevia"));
  setWindowTitle(fRelatorio->Titulo());
  // A page's width at about its real size, and most of the screen's height.
  const QRect tela = screen()->availableGeometry();
  resize(std::min(900, tela.width()), tela.height() * 9 / 10);
  fArea->setObjectName(QStringLiteral("AreaPagina"));
  fArea->setBackgroundRole(QPalette::Dark);
  fArea->setAlignment(Qt::AlignCenter);
  fArea->setWidget(fFolha);
  fArea->setFocusPolicy(Qt::StrongFocus);
  fArea->installEventFilter(this);
  fArea->viewport()->installEventFilter(this);
  setCentralWidget(fArea);
  CriarBarra();
  CriarBarraLocalizar();
  fLabelCarga->setObjectName(QStringLiteral("LabelCarga"));
  statusBar()->setObjectName(QStringLiteral("BarraStatus"));
  statusBar()->addPermanentWidget(fLabelCarga);
  fArea->setFocus();
  AjustarZoom(TAjuste::Largura);
  Atualizar();
}

TJanelaPrevia::~TJanelaPrevia() {
  // Before any member goes: the worker uses the stream, the report and this window.
  fCarga->Parar();
}

void TJanelaPrevia::CriarBarra() {
  QToolBar* barra = addToolBar(QStringLiteral("Navegação"));
  barra->setObjectName(QStringLiteral("BarraPrevia"));
  barra->setMovable(false);
  const auto acao = [&](const char* nome, const QString& texto, QList<QKeySequence> teclas,
                        auto aoAcionar) {
    QAction* nova = barra->addAction(texto, this, aoAcionar);
    nova->setObjectName(QLatin1String(nome));
    nova->setShortcuts(teclas);
    return nova;
  };
  // Navigation by icons (their names in the tooltips), so the toolbar fits a page's width.
  const auto icone = [&](QAction* nova, QStyle::StandardPixmap figura) {
    nova->setIcon(style()->standardIcon(figura));
  };
  icone(acao("acPrimeira", QStringLiteral("Primeira"), {Qt::Key_Home, Qt::CTRL | Qt::Key_Home},
             [this] { IrParaPagina(1); }),
        QStyle::SP_MediaSkipBackward);
  icone(acao("acAnterior", QStringLiteral("Anterior"), {Qt::Key_PageUp},
             [this] { IrParaPagina(fPagina - 1); }),
        QStyle::SP_ArrowLeft);
  barra->addWidget(new QLabel(QStringLiteral(" Página "), barra));
  fEditPagina->setObjectName(QStringLiteral("EditPagina"));
  fEditPagina->setRange(0, 0);
  fEditPagina->setKeyboardTracking(false);  // goes once the number is typed, on Enter
  fEditPagina->setButtonSymbols(QAbstractSpinBox::NoButtons);
  fEditPagina->setMinimumWidth(70);
  connect(fEditPagina, &QSpinBox::valueChanged, this, [this](int numero) {
    if (numero != fPagina) IrParaPagina(numero);
  });
  barra->addWidget(fEditPagina);
  fLabelPaginas->setObjectName(QStringLiteral("LabelPaginas"));
  barra->addWidget(fLabelPaginas);
  icone(acao("acProxima", QStringLiteral("Próxima"), {Qt::Key_PageDown},
             [this] { IrParaPagina(fPagina + 1); }),
        QStyle::SP_ArrowRight);
  icone(acao("acUltima", QStringLiteral("Última"), {Qt::Key_End, Qt::CTRL | Qt::Key_End},
             [this] { IrParaPagina(fCarga->Paginas().Quantidade()); }),
        QStyle::SP_MediaSkipForward);
  barra->addSeparator();
  acao("acReduzir", QStringLiteral("Reduzir"), {QKeySequence::ZoomOut}, [this] { Ampliar(false); });
  fLabelZoom->setObjectName(QStringLiteral("LabelZoom"));
  barra->addWidget(fLabelZoom);
  acao("acAmpliar", QStringLiteral("Ampliar"), {QKeySequence::ZoomIn, Qt::CTRL | Qt::Key_Equal},
       [this] { Ampliar(true); });
  acao("acAjustarLargura", QStringLiteral("Largura"), {},
       [this] { AjustarZoom(TAjuste::Largura); });
  acao("acAjustarPagina", QStringLiteral("Página inteira"), {},
       [this] { AjustarZoom(TAjuste::Pagina); });
  barra->addSeparator();
  fImprimir = acao("acImprimir", QStringLiteral("Imprimir..."), {QKeySequence::Print},
                   [this] { Imprimir(); });
  fImprimir->setEnabled(false);
  auto* exportar = new QToolButton(barra);
  exportar->setObjectName(QStringLiteral("btExportar"));
  exportar->setText(QStringLiteral("Exportar"));
  exportar->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(exportar);
  for (const TFormatoRelatorio& formato : FormatosSaida()) {
    if (!formato.rotuloMenu) continue;
    QAction* item = menu->addAction(QString::fromUtf8(formato.rotuloMenu), this,
                                    [this, &formato] { Exportar(formato); });
    item->setObjectName(QStringLiteral("acExportar") + QLatin1String(formato.nome));
  }
  exportar->setMenu(menu);
  barra->addWidget(exportar);
  barra->addSeparator();
  acao("acLocalizar", QStringLiteral("Localizar"), {QKeySequence::Find},
       [this] { AbrirLocalizar(); });
}

void TJanelaPrevia::CriarBarraLocalizar() {
  fBarraLocalizar = new QToolBar(QStringLiteral("Localizar"), this);
  fBarraLocalizar->setObjectName(QStringLiteral("BarraLocalizar"));
  fBarraLocalizar->setMovable(false);
  addToolBar(Qt::BottomToolBarArea, fBarraLocalizar);
  fBarraLocalizar->hide();
  fEditLocalizar = new QLineEdit(fBarraLocalizar);
  fEditLocalizar->setObjectName(QStringLiteral("EditLocalizar"));
  fEditLocalizar->setPlaceholderText(QStringLiteral("Localizar no relatório"));
  fEditLocalizar->setMaximumWidth(300);
  fEditLocalizar->installEventFilter(this);
  // A find of the text before ends as the text changes.
  connect(fEditLocalizar, &QLineEdit::textEdited, this, [this] { EncerrarLocalizacao(); });
  fBarraLocalizar->addWidget(fEditLocalizar);
  // F3 and Shift+F3 also with the bar closed: the window holds them, not the hidden bar.
  const auto acao = [&](const char* nome, const QString& texto, const QKeySequence& tecla,
                        QStyle::StandardPixmap figura, auto aoAcionar) {
    auto* nova = new QAction(style()->standardIcon(figura), texto, this);
    nova->setObjectName(QLatin1String(nome));
    nova->setShortcut(tecla);
    connect(nova, &QAction::triggered, this, aoAcionar);
    addAction(nova);
    fBarraLocalizar->addAction(nova);
  };
  acao("acLocalizarAnterior", QStringLiteral("Anterior"), Qt::SHIFT | Qt::Key_F3,
       QStyle::SP_ArrowUp, [this] { Localizar(false); });
  acao("acLocalizarProxima", QStringLiteral("Próxima"), Qt::Key_F3, QStyle::SP_ArrowDown,
       [this] { Localizar(true); });
  fLabelLocalizar = new QLabel(fBarraLocalizar);
  fLabelLocalizar->setObjectName(QStringLiteral("LabelLocalizar"));
  fBarraLocalizar->addWidget(fLabelLocalizar);
  auto* fechar = new QAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                             QStringLiteral("Fechar"), fBarraLocalizar);
  fechar->setObjectName(QStringLiteral("acFecharLocalizar"));
  // Wherever the focus is in the window, while the bar shows.
  fechar->setShortcut(Qt::Key_Escape);
  connect(fechar, &QAction::triggered, this, [this] { FecharLocalizar(); });
  fBarraLocalizar->addAction(fechar);
}

void TJanelaPrevia::closeEvent(QCloseEvent* evento) {
  fCarga->Parar();
  evento->accept();
  emit Fechada();
}

int TJanelaPrevia::Paginas() const {
  return fCarga->Estado() == TCargaPaginas::TEstado::Concluida ? fCarga->Paginas().Quantidade() : 0;
}

void TJanelaPrevia::Atualizar() {
  fAvisoPendente = false;
  const int feitas = fCarga->Paginas().Quantidade();
  {
    // A new range moves no page.
    const QSignalBlocker bloqueio(fEditPagina);
    fEditPagina->setRange(std::min(feitas, 1), feitas);
  }
  if (fPagina == 0 && feitas > 0) {
    IrParaPagina(1);
    // Every page has the first one's size, landscape or not.
    ReaplicarZoom();
  }
  switch (fCarga->Estado()) {
    case TCargaPaginas::TEstado::Carregando:
      fLabelPaginas->setText(QStringLiteral(" de ... "));
      fLabelCarga->setText(QStringLiteral("Carregando: %L1 linhas, %L2 páginas")
                               .arg(fLinhasFeitas.load())
                               .arg(feitas));
      break;
    case TCargaPaginas::TEstado::Concluida:
      fLabelPaginas->setText(QStringLiteral(" de %1 ").arg(feitas));
      fLabelCarga->setText(QStringLiteral("%L1 linhas").arg(fLinhasFeitas.load()));
      fFolha->Contar(feitas);
      fImprimir->setEnabled(true);
      break;
    case TCargaPaginas::TEstado::Falhou:
      fErro = MensagemDe(fCarga->Erro());
      if (!fErro.isEmpty()) close();
      return;
  }
  // The find goes on over the pages just laid out.
  if (fLocalizacao->Continuar()) {
    MostrarOcorrencia();
  } else {
    AtualizarLocalizacao();
  }
}

void TJanelaPrevia::AbrirLocalizar() {
  fBarraLocalizar->show();
  fEditLocalizar->setFocus();
  fEditLocalizar->selectAll();
}

void TJanelaPrevia::FecharLocalizar() {
  fBarraLocalizar->hide();
  EncerrarLocalizacao();
  fArea->setFocus();
}

void TJanelaPrevia::EncerrarLocalizacao() {
  if (fLocalizacao->Procurado().isEmpty()) return;
  fLocalizacao->Limpar();
  AtualizarLocalizacao();
  fFolha->Destacar(-1);
}

void TJanelaPrevia::Localizar(bool proxima) {
  Dispatch([&] {
    if (fBarraLocalizar->isHidden()) fBarraLocalizar->show();
    const QString procurado = fEditLocalizar->text();
    if (procurado.isEmpty()) {
      AbrirLocalizar();
      return;
    }
    // A text changed since starts from the top of the page shown.
    if (procurado != fLocalizacao->Procurado()) {
      fLocalizacao->Procurar(procurado, std::max(fPagina - 1, 0));
    } else if (proxima) {
      fLocalizacao->Proxima();
    } else {
      fLocalizacao->Anterior();
    }
    MostrarOcorrencia();
  });
}

void TJanelaPrevia::MostrarOcorrencia() {
  AtualizarLocalizacao();
  const std::optional<TOcorrencia>& atual = fLocalizacao->Atual();
  if (!atual) {
    fFolha->Destacar(-1);
    return;
  }
  // The page shown stays where it is scrolled until the match is brought into sight.
  if (atual->pagina + 1 == fPagina) {
    fFolha->Destacar(atual->item);
  } else {
    IrParaPagina(atual->pagina + 1);
  }
  const QRect destaque = Destaque();
  fArea->ensureVisible(destaque.center().x(), destaque.center().y(), destaque.width() / 2 + kBorda,
                       destaque.height() / 2 + kBorda);
}

void TJanelaPrevia::AtualizarLocalizacao() {
  fLabelLocalizar->setText(SituacaoDaLocalizacao(*fLocalizacao));
}

QRect TJanelaPrevia::Destaque() const {
  return fFolha->Destaque();
}

void TJanelaPrevia::IrParaPagina(int numero) {
  const int feitas = fCarga->Paginas().Quantidade();
  if (feitas == 0) return;
  fPagina = std::clamp(numero, 1, feitas);
  const std::optional<TOcorrencia>& atual = fLocalizacao->Atual();
  fFolha->Mostrar(fCarga->Paginas().Pagina(fPagina - 1), Paginas(),
                  atual && atual->pagina == fPagina - 1 ? atual->item : -1);
  {
    // The box's range may not yet know the pages laid out since it was set: it must not clamp
    // the page shown back to its old last one.
    const QSignalBlocker bloqueio(fEditPagina);
    fEditPagina->setRange(1, feitas);
    fEditPagina->setValue(fPagina);
  }
  fArea->verticalScrollBar()->setValue(0);
}

void TJanelaPrevia::AjustarZoom(TAjuste ajuste) {
  const QSizeF pagina = fFolha->Tamanho() * logicalDpiX() / 72.0;  // at its real size
  QSize area = fArea->maximumViewportSize() - QSize(2 * kBorda, 2 * kBorda);
  // Fitting its width, the page runs past the bottom: room for the scroll bar.
  if (ajuste == TAjuste::Largura) area.rwidth() -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const qreal largura = area.width() / pagina.width();
  DefinirZoom(
      ajuste == TAjuste::Largura ? largura : std::min(largura, area.height() / pagina.height()),
      ajuste);
}

void TJanelaPrevia::ReaplicarZoom() {
  if (fAjuste == TAjuste::Nenhum) {
    DefinirZoom(fZoom, fAjuste);
  } else {
    AjustarZoom(fAjuste);
  }
}

void TJanelaPrevia::Ampliar(bool ampliar) {
  // The next step beyond the zoom shown, whatever fit made it.
  qreal zoom = ampliar ? kPassosZoom.back() : kPassosZoom.front();
  for (const qreal passo : kPassosZoom) {
    if (ampliar && passo > fZoom + 1e-6) {
      zoom = passo;
      break;
    }
    if (!ampliar && passo < fZoom - 1e-6) zoom = passo;
  }
  DefinirZoom(zoom, TAjuste::Nenhum);
}

void TJanelaPrevia::DefinirZoom(qreal zoom, TAjuste ajuste) {
  fAjuste = ajuste;
  fZoom = std::clamp(zoom, kPassosZoom.front(), kPassosZoom.back());
  fFolha->setFixedSize((fFolha->Tamanho() * fZoom * logicalDpiX() / 72.0).toSize());
  fLabelZoom->setText(QStringLiteral(" %1% ").arg(qRound(fZoom * 100)));
}

bool TJanelaPrevia::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == fEditLocalizar && evento->type() == QEvent::KeyPress) {
    const auto& tecla = *static_cast<QKeyEvent*>(evento);
    if (tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter) {
      Localizar(!(tecla.modifiers() & Qt::ShiftModifier));
      return true;
    }
  } else if (objeto == fArea && evento->type() == QEvent::Resize) {
    ReaplicarZoom();
  } else if (objeto == fArea->viewport() && evento->type() == QEvent::Wheel) {
    return Rolar(*static_cast<QWheelEvent*>(evento));
  }
  return QMainWindow::eventFilter(objeto, evento);
}

bool TJanelaPrevia::Rolar(const QWheelEvent& roda) {
  const int passo = roda.angleDelta().y();
  if (passo == 0) return false;
  if (roda.modifiers() & Qt::ControlModifier) {
    Ampliar(passo > 0);
    return true;
  }
  QScrollBar* barra = fArea->verticalScrollBar();
  if (passo < 0 && barra->value() == barra->maximum() && fPagina < fCarga->Paginas().Quantidade()) {
    IrParaPagina(fPagina + 1);
    return true;
  }
  if (passo > 0 && barra->value() == barra->minimum() && fPagina > 1) {
    IrParaPagina(fPagina - 1);
    barra->setValue(barra->maximum());
    return true;
  }
  return false;
}

void TJanelaPrevia::Imprimir() {
  Dispatch([this] {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setFullPage(true);
    impressora.setDocName(windowTitle());
    QPrintDialog dialogo(&impressora, this);
    // Every page goes: no range to choose.
    dialogo.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialogo.exec() != QDialog::Accepted) return;
    PintarPaginas(fCarga->Paginas(), impressora);
    statusBar()->showMessage(
        impressora.outputFileName().isEmpty()
            ? QStringLiteral("Relatório enviado para %1").arg(impressora.printerName())
            : QStringLiteral("Relatório salvo em %1")
                  .arg(QDir::toNativeSeparators(impressora.outputFileName())));
  });
}

void TJanelaPrevia::Exportar(const TFormatoRelatorio& formato) {
  Dispatch([this, &formato] {
    // A session of its own, as the preview's may still be loading.
    TFDConnection sessao;
    fRelatorio->AbrirOutraSessao(sessao);
    try {
      const QString arquivo = fRelatorio->GerarArquivo(formato, sessao, true);
      statusBar()->showMessage(
          QStringLiteral("Relatório salvo em %1").arg(QDir::toNativeSeparators(arquivo)));
    } catch (const ECanceled&) {
      statusBar()->showMessage(QStringLiteral("Exportação cancelada"));
    }
  });
}
