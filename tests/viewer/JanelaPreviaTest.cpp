// The preview window on the demo database, driven as a user would on the offscreen platform.
#include "tests/support/Banco.h"
#include "tests/support/CasaTemporaria.h"
#include "tests/support/Modal.h"
#include "tests/support/Poppler.h"
#include "tests/support/QtGTest.h"
#include "viewer/Visualizador.h"
#include "viewer/previa/JanelaPrevia.h"
#include "viewer/saida/ArquivoPublicado.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
QString Relatorio(const QString& nome) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/relatorios/") + nome;
}

// Every product of the demo database, a day after all its movements: some 40 pages.
const QStringList kTodosOsProdutos{"P_DTDE=2099-12-31"};

class JanelaPreviaTest : public ::testing::Test {
 protected:
  // The preview of `relatorio`, shown, its pages loading.
  void Abrir(const QString& relatorio, const QStringList& pecas = {}) {
    fJanela = std::make_unique<TJanelaPrevia>(std::make_unique<TRelatorioPreparado>(
        LerPedido(QStringList{"Zelmora", Relatorio(relatorio), "VIS", "N"} + pecas)));
    fJanela->show();
  }
  // The window takes the keys.
  void Ativar() {
    QApplication::setActiveWindow(fJanela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fJanela.get()));
  }
  // The preview once the window has taken in its last page: printing is then offered.
  void AbrirCarregada() {
    Abrir("zl_trevalis_novo", kTodosOsProdutos);
    Ativar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Filho<QAction>("acImprimir")->isEnabled(); }, 60000));
    ASSERT_EQ(fJanela->Carga().Estado(), TCargaPaginas::TEstado::Concluida);
    ASSERT_GT(Paginas(), 5);
  }

  int Paginas() const { return fJanela->Carga().Paginas().Quantidade(); }
  template <typename T>
  T* Filho(const char* nome) const {
    T* filho = fJanela->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(filho, nullptr) << nome;
    return filho;
  }
  void Clicar(const char* acao) const {
    QWidget* botao = Filho<QToolBar>("BarraPrevia")->widgetForAction(Filho<QAction>(acao));
    ASSERT_NE(botao, nullptr) << acao;
    QTest::mouseClick(botao, Qt::LeftButton);
  }
  void Tecla(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) const {
    QTest::keyClick(fJanela.get(), Qt::Key(tecla), modificadores);
  }
  void Roda(int passo, Qt::KeyboardModifiers modificadores = Qt::NoModifier) const {
    QWidget* area = Filho<QScrollArea>("AreaPagina")->viewport();
    const QPointF meio = QRectF(area->rect()).center();
    QWheelEvent roda(meio, area->mapToGlobal(meio), QPoint(), QPoint(0, passo), Qt::NoButton,
                     modificadores, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &roda);
  }
  QScrollBar* Barra() const { return Filho<QScrollArea>("AreaPagina")->verticalScrollBar(); }
  // Prints the pages through the print dialog into the PDF `arquivo`.
  void ImprimirEm(const QString& arquivo) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    AoAbrirModal([&](QWidget* janela) {
      auto* dialogo = qobject_cast<QPrintDialog*>(janela);
      ASSERT_NE(dialogo, nullptr);
      auto* nome = dialogo->findChild<QLineEdit*>("filename");
      ASSERT_NE(nome, nullptr);
      nome->setText(arquivo);
      dialogo->accept();
    });
    Clicar("acImprimir");
  }

  CasaTemporaria fCasa;
  std::unique_ptr<TJanelaPrevia> fJanela;
};

TEST_F(JanelaPreviaTest, TitledWithTheReportAndCountingItsPagesOnceLoaded) {
  AbrirCarregada();
  EXPECT_EQ(fJanela->windowTitle(), "Posição de Estoque");
  EXPECT_EQ(fJanela->PaginaAtual(), 1);
  EXPECT_EQ(Filho<QLabel>("LabelPaginas")->text(), QStringLiteral(" de %1 ").arg(Paginas()));
  EXPECT_EQ(Filho<QSpinBox>("EditPagina")->maximum(), Paginas());
  EXPECT_TRUE(Filho<QAction>("acImprimir")->isEnabled());
  EXPECT_EQ(fJanela->Erro(), QString());
}

TEST_F(JanelaPreviaTest, ALandscapeReportShowsLandscapePages) {
  Abrir("teste_paisagem");
  ASSERT_TRUE(QTest::qWaitFor([&] { return fJanela->PaginaAtual() == 1; }, 30000));
  QWidget* folha = Filho<QWidget>("FolhaPagina");
  EXPECT_GT(folha->width(), folha->height());
}

// What a page of the preview shows below its column titles, line by line, left to right.
QStringList CorpoDaPagina(const TPagina& pagina) {
  std::vector<const TItemPagina*> itens;
  for (const TItemPagina& item : pagina.itens) {
    if (item.estilo == TEstiloItem::Grupo || item.estilo == TEstiloItem::Linha ||
        item.estilo == TEstiloItem::Total) {
      itens.push_back(&item);
    }
  }
  std::stable_sort(itens.begin(), itens.end(), [](const auto* a, const auto* b) {
    return std::pair(a->caixa.top(), a->caixa.left()) < std::pair(b->caixa.top(), b->caixa.left());
  });
  QStringList textos;
  for (const TItemPagina* item : itens) textos.append(item->texto);
  return textos;
}

// The preview's pages begin as the PDF's: a page inside a group opens with its heading marked as
// going on, and a report without lines says so above its total.
struct CasoCorpo {
  const char* relatorio;
  int pagina;  // from 0
  QStringList inicio;
};
void PrintTo(const CasoCorpo& caso, std::ostream* os) {
  *os << caso.relatorio;
}

class CorpoPreviaTest : public JanelaPreviaTest, public ::testing::WithParamInterface<CasoCorpo> {};

TEST_P(CorpoPreviaTest, PagesBeginAsTheFilesDo) {
  Abrir(GetParam().relatorio);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return fJanela->Carga().Estado() != TCargaPaginas::TEstado::Carregando; }, 60000));
  ASSERT_EQ(fJanela->Carga().Estado(), TCargaPaginas::TEstado::Concluida);
  ASSERT_GT(Paginas(), GetParam().pagina);
  const QStringList corpo = CorpoDaPagina(fJanela->Carga().Paginas().Pagina(GetParam().pagina));
  EXPECT_EQ(corpo.mid(0, GetParam().inicio.size()), GetParam().inicio)
      << corpo.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CorpoPreviaTest,
    ::testing::Values(
        CasoCorpo{"teste_grupo_longo", 0, {"Fornecedor: 12 - ATACADO BOM PRECO"}},
        CasoCorpo{"teste_grupo_longo", 1, {"Fornecedor: 12 - ATACADO BOM PRECO (continuação)"}},
        CasoCorpo{"teste_sem_linhas", 0, {"Nenhum registro", "Total geral", "0,000"}}),
    [](const auto& info) {
      return std::string(info.param.relatorio) + "_page_" + std::to_string(info.param.pagina + 1);
    });

// On a database in the C collation (what initdb gives where no other locale is installed), whose
// bytes put ACÉM after ACUCAR and AÇÚCAR after AZEITE, the stock report by description lists as a
// Brazilian reads it, an accent stored as a combining mark too: the same order in the preview and
// in the files it exports, in every grouping.
class OrdemDeLeituraTest : public JanelaPreviaTest, public ::testing::WithParamInterface<int> {
 protected:
  static constexpr const char* kBanco = "trevalis_previa_leitura";
  static void SetUpTestSuite() {
    banco::ExecutarComoAdmin(QStringLiteral("drop database if exists %1 with (force)").arg(kBanco));
    banco::ExecutarComoAdmin(
        QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' "
                       "lc_ctype 'C'")
            .arg(kBanco));
    QFile esquema(QStringLiteral(TREVALIS_SOURCE_DIR "/demo/schema.sql"));
    ASSERT_TRUE(esquema.open(QIODevice::ReadOnly));
    banco::ExecutarComoAdmin(QString::fromUtf8(esquema.readAll()), kBanco);
    banco::ExecutarComoAdmin(QStringLiteral(R"SQL(
insert into mun values (1, 'São Paulo', 'SP');
insert into par (parcod, pardes, parmuncod) values (1, 'Empresa Um', 1), (10, 'Fornecedor Dez', 1);
insert into emp values (1);
insert into forn values (10);
insert into pro values (1, 'AZEITE DE OLIVA', null, 10, 1, 1, 1, 1, 1),
  (2, 'ACUCAR REFINADO', null, 10, 1, 1, 1, 1, 1), (3, 'AÇÚCAR CRISTAL', null, 10, 1, 1, 1, 1, 1),
  (4, 'ACHOCOLATADO EM PÓ', null, 10, 1, 1, 1, 1, 1), (5, 'ACÉM BOVINO', null, 10, 1, 1, 1, 1, 1),
  (6, 'ACE' || U&'\0301' || 'M MOÍDO', null, 10, 1, 1, 1, 1, 1);
insert into movest values (1, 3, 1, '2024-01-10', 2);
)SQL"),
                             kBanco);
  }
  static void TearDownTestSuite() {
    banco::ExecutarComoAdmin(QStringLiteral("drop database if exists %1 with (force)").arg(kBanco));
  }
  void SetUp() override {
    fBancoAnterior = qgetenv("PGDATABASE");
    qputenv("PGDATABASE", kBanco);
  }
  void TearDown() override {
    fJanela.reset();
    qputenv("PGDATABASE", fBancoAnterior);
  }
  // The product codes in the order the lines of `linhas` give them: a line or a heading starting
  // with one and its description (every one begins with an A).
  static QStringList Codigos(const QStringList& linhas) {
    static const QRegularExpression kCodigo(QStringLiteral("^(?:Produto: )?([1-6]) (?:- )?A"));
    QStringList codigos;
    for (const QString& linha : linhas) {
      const QRegularExpressionMatch codigo = kCodigo.match(linha.simplified());
      if (codigo.hasMatch()) codigos.append(codigo.captured(1));
    }
    return codigos;
  }
  // The file the export action writes, as another program reads it.
  QStringList Exportado(const char* acao, const char* formato) {
    Filho<QAction>(acao)->trigger();
    const QString mensagem = fJanela->statusBar()->currentMessage();
    EXPECT_TRUE(mensagem.startsWith("Relatório salvo em ")) << mensagem.toStdString();
    const QString arquivo = mensagem.mid(19);
    if (QString::fromLatin1(formato) == "pdf") {
      return Poppler("pdftotext", {"-layout", arquivo, "-"}).split(u'\n');
    }
    QProcess leitor;
    leitor.start("/usr/bin/python3",
                 {QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_linhas.py"),
                  QString::fromLatin1(formato), arquivo});
    EXPECT_TRUE(leitor.waitForFinished(30000));
    return QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n');
  }

  QByteArray fBancoAnterior;
};

TEST_P(OrdemDeLeituraTest, ThePreviewAndItsFilesListDescriptionsAsRead) {
  const QStringList comoSeLe{"5", "6", "4", "3", "2", "1"};
  Abrir("zl_trevalis_novo",
        {"P_DTDE=2099-12-31", QStringLiteral("P_AGRUP=%1").arg(GetParam()), "P_ORDEM=0"});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return fJanela->Carga().Estado() != TCargaPaginas::TEstado::Carregando; }, 30000));
  ASSERT_EQ(fJanela->Carga().Estado(), TCargaPaginas::TEstado::Concluida)
      << fJanela->Erro().toStdString();
  // Page 1's lines, each the texts of its items left to right.
  std::map<int, QStringList> linhas;
  for (const TItemPagina& item : fJanela->Carga().Paginas().Pagina(0).itens) {
    linhas[item.caixa.top()].append(item.texto);
  }
  QStringList pagina;
  for (const auto& [topo, textos] : linhas) pagina.append(textos.join(u' '));
  EXPECT_EQ(Codigos(pagina), comoSeLe) << pagina.join(u'\n').toStdString();
  EXPECT_EQ(Codigos(Exportado("acExportarCSV", "csv")), comoSeLe);
  EXPECT_EQ(Codigos(Exportado("acExportarPDF", "pdf")), comoSeLe);
}

// Ungrouped, by supplier, by product and company.
INSTANTIATE_TEST_SUITE_P(Agrupamentos, OrdemDeLeituraTest, ::testing::Values(0, 1, 2));

// One step of the user's and the page it leads to; 0 stands for the last page.
struct PassoNavegacao {
  const char* nome;
  std::function<void()> passo;
  int pagina;
};

TEST_F(JanelaPreviaTest, NavigatesByButtonsKeysPageBoxAndWheel) {
  AbrirCarregada();
  const PassoNavegacao passos[] = {
      {"next button", [&] { Clicar("acProxima"); }, 2},
      {"page down", [&] { Tecla(Qt::Key_PageDown); }, 3},
      {"page up", [&] { Tecla(Qt::Key_PageUp); }, 2},
      {"last button", [&] { Clicar("acUltima"); }, 0},
      {"next past the last", [&] { Tecla(Qt::Key_PageDown); }, 0},
      {"home", [&] { Tecla(Qt::Key_Home); }, 1},
      {"previous before the first", [&] { Clicar("acAnterior"); }, 1},
      {"end", [&] { Tecla(Qt::Key_End); }, 0},
      {"first button", [&] { Clicar("acPrimeira"); }, 1},
      {"page box",
       [&] {
         QSpinBox* caixa = Filho<QSpinBox>("EditPagina");
         caixa->selectAll();
         QTest::keyClicks(caixa, "5");
         QTest::keyClick(caixa, Qt::Key_Return);
       },
       5},
      {"wheel at the page's foot",
       [&] {
         Barra()->setValue(Barra()->maximum());
         Roda(-120);
       },
       6},
      {"wheel at the page's top",
       [&] {
         Barra()->setValue(0);
         Roda(120);
       },
       5},
      {"wheel inside the page",
       [&] {
         Barra()->setValue(0);
         Roda(-120);
       },
       5},
  };
  for (const PassoNavegacao& passo : passos) {
    SCOPED_TRACE(passo.nome);
    passo.passo();
    const int esperada = passo.pagina == 0 ? Paginas() : passo.pagina;
    EXPECT_EQ(fJanela->PaginaAtual(), esperada);
    EXPECT_EQ(Filho<QSpinBox>("EditPagina")->value(), esperada);
  }
  // Inside the page the wheel scrolls it.
  EXPECT_GT(Barra()->value(), 0);
}

TEST_F(JanelaPreviaTest, ZoomsByStepsAndFitsThePage) {
  AbrirCarregada();
  QWidget* folha = Filho<QWidget>("FolhaPagina");
  QScrollArea* area = Filho<QScrollArea>("AreaPagina");
  const auto largura = [&](qreal zoom) {
    return qRound(595.28 * zoom * folha->logicalDpiX() / 72);
  };

  // It opens fitting the width: the page as wide as the room beside the scroll bar.
  EXPECT_EQ(Barra()->isVisible(), true);
  EXPECT_LE(folha->width(), area->viewport()->width());
  EXPECT_GT(folha->width(), area->viewport()->width() - 40);

  Clicar("acAjustarPagina");
  EXPECT_LE(folha->height(), area->viewport()->height());
  EXPECT_GT(folha->height(), area->viewport()->height() - 40);

  struct PassoZoom {
    const char* nome;
    std::function<void()> passo;
    qreal zoom;
  };
  const PassoZoom passos[] = {
      {"ctrl+minus to the smallest",
       [&] {
         for (int i = 0; i < 10; ++i) Tecla(Qt::Key_Minus, Qt::ControlModifier);
       },
       0.25},
      {"ctrl+plus", [&] { Tecla(Qt::Key_Plus, Qt::ControlModifier); }, 0.5},
      {"zoom in button", [&] { Clicar("acAmpliar"); }, 0.75},
      {"ctrl+wheel up", [&] { Roda(120, Qt::ControlModifier); }, 1.0},
      {"ctrl+wheel down", [&] { Roda(-120, Qt::ControlModifier); }, 0.75},
      {"zoom out button", [&] { Clicar("acReduzir"); }, 0.5},
  };
  for (const PassoZoom& passo : passos) {
    SCOPED_TRACE(passo.nome);
    passo.passo();
    EXPECT_DOUBLE_EQ(fJanela->Zoom(), passo.zoom);
    EXPECT_EQ(folha->width(), largura(passo.zoom));
    EXPECT_EQ(Filho<QLabel>("LabelZoom")->text(),
              QStringLiteral(" %1% ").arg(qRound(passo.zoom * 100)));
  }

  Clicar("acAjustarLargura");
  EXPECT_GT(folha->width(), area->viewport()->width() - 40);
}

TEST_F(JanelaPreviaTest, PrintsTheLaidOutPagesThroughThePrintDialog) {
  // Without a printer the dialog offers a PDF file, which this test reads back.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  AbrirCarregada();
  const QString arquivo = QDir(PastaSaida()).filePath("impresso.pdf");
  ImprimirEm(arquivo);
  EXPECT_EQ(fJanela->statusBar()->currentMessage(), "Relatório salvo em " + arquivo);
  QFile pdf(arquivo);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  // One page object per laid-out page.
  pdf.seek(0);
  EXPECT_EQ(pdf.readAll().count("/Type /Page\n"), Paginas());
  // The pages go to the device as text in the embedded fonts, not as outlines: a printer gets a
  // job of the PDF's size, and the file reads back.
  const QString texto = Poppler("pdftotext", {"-l", "1", arquivo, "-"});
  EXPECT_TRUE(texto.contains("Posição de Estoque")) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de %1").arg(Paginas())));
  EXPECT_TRUE(Poppler("pdffonts", {arquivo}).contains("DejaVuSans"));
}

struct CasoExportacao {
  const char* acao;
  const char* extensao;
};

TEST_F(JanelaPreviaTest, ExportsToEveryFormatAndShowsThePath) {
  Abrir("zl_trevalis_novo", kTodosOsProdutos);
  for (const CasoExportacao& caso :
       {CasoExportacao{"acExportarPDF", ".pdf"}, CasoExportacao{"acExportarXLS", ".xlsx"},
        CasoExportacao{"acExportarDOCX", ".docx"}, CasoExportacao{"acExportarCSV", ".csv"},
        CasoExportacao{"acExportarTXT", ".txt"}, CasoExportacao{"acExportarHTML", ".html"}}) {
    SCOPED_TRACE(caso.acao);
    Filho<QAction>(caso.acao)->trigger();
    const QString mensagem = fJanela->statusBar()->currentMessage();
    ASSERT_TRUE(mensagem.startsWith("Relatório salvo em ")) << mensagem.toStdString();
    const QFileInfo arquivo(mensagem.mid(19));
    EXPECT_EQ(arquivo.absolutePath(), PastaSaida());
    EXPECT_TRUE(arquivo.fileName().startsWith("zl_trevalis_novo-"));
    EXPECT_TRUE(arquivo.fileName().endsWith(caso.extensao));
    EXPECT_GT(arquivo.size(), 1000);
  }
}

TEST_F(JanelaPreviaTest, PageOneShowsWhileTheRestLoadsAndClosingCancelsTheQuery) {
  // Five thousand lines, the last one after a minute: the cursor's first slices (1,280 lines)
  // come at once, the slice that holds the last one only after it.
  Abrir("teste_paginas_lentas");
  Ativar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return fJanela->PaginaAtual() == 1; }, 30000));
  EXPECT_EQ(fJanela->Carga().Estado(), TCargaPaginas::TEstado::Carregando);
  EXPECT_GE(Paginas(), 1);
  EXPECT_EQ(Filho<QLabel>("LabelPaginas")->text(), " de ... ");
  EXPECT_FALSE(Filho<QAction>("acImprimir")->isEnabled());
  // End goes to the last page laid out so far, while the rest still loads.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Paginas() >= 5; }, 30000));
  const int feitas = Paginas();
  Tecla(Qt::Key_End);
  EXPECT_GE(fJanela->PaginaAtual(), feitas);
  EXPECT_LE(fJanela->PaginaAtual(), Paginas());

  fJanela->close();
  EXPECT_EQ(fJanela->Carga().Estado(), TCargaPaginas::TEstado::Falhou);
  EXPECT_EQ(fJanela->Erro(), QString());  // a cancel is no error
  EXPECT_EQ(banco::ConsultarComoAdmin("select count(*) from pg_stat_activity where state = "
                                      "'active' and query like '%pg_sleep(60)%' and pid <> "
                                      "pg_backend_pid()"),
            "0");
  fJanela.reset();
}

TEST_F(JanelaPreviaTest, AQueryThatFailsOnTheWayClosesTheWindowWithItsError) {
  Abrir("teste_falha_no_meio");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fJanela->isVisible(); }, 30000));
  EXPECT_EQ(fJanela->Carga().Estado(), TCargaPaginas::TEstado::Falhou);
  EXPECT_TRUE(fJanela->Erro().contains("division by zero") ||
              fJanela->Erro().contains("divisão por zero"))
      << fJanela->Erro().toStdString();
}
// Find runs on a report of 2,000 lines whose "feijão" lines, in several spellings, fall on
// several pages, one of them past line 1,300, which waits for an advisory lock the test holds: the
// pages before it load at once, the rest once the test lets it go.
class LocalizarTest : public JanelaPreviaTest {
 protected:
  void SetUp() override {
    fTrava = PQconnectdb("");
    ASSERT_EQ(PQstatus(fTrava), CONNECTION_OK) << PQerrorMessage(fTrava);
  }
  void TearDown() override { PQfinish(fTrava); }

  QString Situacao() const { return Filho<QLabel>("LabelLocalizar")->text(); }
  // Types `texto` into the find field, over what it held; a letter beyond ASCII, which Qt Test
  // has no key for, as an input method gives it.
  void Digitar(const QString& texto) const {
    auto* campo = Filho<QLineEdit>("EditLocalizar");
    campo->selectAll();
    for (const QChar letra : texto) {
      if (letra.unicode() < 128) {
        QTest::keyClick(campo, char(letra.unicode()));
        continue;
      }
      QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letra));
      QApplication::sendEvent(campo, &tecla);
    }
  }
  void TeclaNoCampo(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) const {
    QTest::keyClick(Filho<QLineEdit>("EditLocalizar"), Qt::Key(tecla), modificadores);
  }
  // The text of the item highlighted, which must be on the page shown and in sight.
  QString Destacado() const {
    const std::optional<TOcorrencia>& atual = fJanela->Localizacao().Atual();
    if (!atual) return QString();
    EXPECT_EQ(fJanela->PaginaAtual(), atual->pagina + 1);
    QWidget* area = Filho<QScrollArea>("AreaPagina")->viewport();
    const QRect destaque(Filho<QWidget>("FolhaPagina")->mapTo(area, fJanela->Destaque().topLeft()),
                         fJanela->Destaque().size());
    EXPECT_FALSE(destaque.isEmpty());
    EXPECT_TRUE(destaque.top() >= 0 && destaque.bottom() < area->height() &&
                destaque.intersects(area->rect()))
        << "out of sight at zoom " << fJanela->Zoom();
    return fJanela->Carga().Paginas().Pagina(atual->pagina).itens.at(size_t(atual->item)).texto;
  }

  PGconn* fTrava = nullptr;
};

// One step of the user's in the find bar, what the bar then says and the text highlighted (none
// when empty: the highlight stays where it was).
struct PassoLocalizar {
  const char* nome;
  std::function<void()> passo;
  QString situacao;
  QString destacado;
};

TEST_F(LocalizarTest, FindsInOrderAsPagesComeWrapsAndIgnoresCaseAndAccents) {
  banco::ExecutarEm(fTrava, "select pg_advisory_lock(31031)");
  Abrir("teste_localizar");
  Ativar();
  // The lines before the lock, several pages of them, are laid out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Paginas() >= 8; }, 30000));
  Tecla(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(Filho<QLineEdit>("EditLocalizar")->hasFocus());
  const auto executar = [&](const std::vector<PassoLocalizar>& passos) {
    for (const PassoLocalizar& passo : passos) {
      SCOPED_TRACE(passo.nome);
      passo.passo();
      EXPECT_EQ(Situacao(), passo.situacao);
      if (!passo.destacado.isEmpty()) EXPECT_EQ(Destacado(), passo.destacado);
    }
  };
  executar({
      {"none yet, the rest still loading",
       [&] {
         Digitar("lentilha");
         TeclaNoCampo(Qt::Key_Return);
       },
       "Procurando…", ""},
      {"first",
       [&] {
         Digitar("feijao");
         TeclaNoCampo(Qt::Key_Return);
       },
       "1 de 3…", "Feijão carioca"},
      {"enter", [&] { TeclaNoCampo(Qt::Key_Enter); }, "2 de 3…", "FEIJAO PRETO"},
      {"f3", [&] { Tecla(Qt::Key_F3); }, "3 de 3…", "feijão fradinho"},
      {"shift+enter", [&] { TeclaNoCampo(Qt::Key_Return, Qt::ShiftModifier); }, "2 de 3…",
       "FEIJAO PRETO"},
      {"shift+f3", [&] { Tecla(Qt::Key_F3, Qt::ShiftModifier); }, "1 de 3…", "Feijão carioca"},
      {"previous before the first: the last so far", [&] { Tecla(Qt::Key_F3, Qt::ShiftModifier); },
       "3 de 3… · Do fim", "feijão fradinho"},
      {"next past the last while loading waits for the pages to come",
       [&] { TeclaNoCampo(Qt::Key_Return); }, "Procurando…", "feijão fradinho"},
  });
  const int antes = Paginas();

  banco::ExecutarEm(fTrava, "select pg_advisory_unlock(31031)");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return fJanela->Carga().Estado() == TCargaPaginas::TEstado::Concluida; }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Situacao() == "4 de 4"; }, 30000))
      << Situacao().toStdString();
  EXPECT_EQ(Destacado(), "Feijão rajado");
  EXPECT_GT(fJanela->PaginaAtual(), antes);

  // Large, so the match must be scrolled to.
  for (int i = 0; i < 10 && fJanela->Zoom() < 3.0; ++i) Clicar("acAmpliar");
  ASSERT_DOUBLE_EQ(fJanela->Zoom(), 3.0);
  executar({
      {"past the last: from the start", [&] { TeclaNoCampo(Qt::Key_Return); }, "1 de 4 · Do início",
       "Feijão carioca"},
      {"before the first: from the end", [&] { TeclaNoCampo(Qt::Key_Return, Qt::ShiftModifier); },
       "4 de 4 · Do fim", "Feijão rajado"},
      {"back", [&] { Tecla(Qt::Key_F3, Qt::ShiftModifier); }, "3 de 4", "feijão fradinho"},
      {"capitals and accents, from the page shown",
       [&] {
         Digitar("FEIJÃO");
         TeclaNoCampo(Qt::Key_Return);
       },
       "3 de 4", "feijão fradinho"},
      {"mixed case",
       [&] {
         Digitar("fEiJãO Pr");
         TeclaNoCampo(Qt::Key_Return);
       },
       "1 de 1 · Do início", "FEIJAO PRETO"},
      {"a number as printed",
       [&] {
         Digitar("2.550,000");
         TeclaNoCampo(Qt::Key_Return);
       },
       "1 de 1", "2.550,000"},
      {"a column's title is no line",
       [&] {
         Digitar("descrição");
         TeclaNoCampo(Qt::Key_Return);
       },
       "Não encontrado", ""},
      {"no match",
       [&] {
         Digitar("lentilha");
         TeclaNoCampo(Qt::Key_Return);
       },
       "Não encontrado", ""},
  });
  EXPECT_TRUE(fJanela->Destaque().isEmpty());

  // Esc closes the bar and the highlight goes, wherever the focus is.
  for (const bool noCampo : {true, false}) {
    SCOPED_TRACE(noCampo ? "esc in the field" : "esc on the page");
    Tecla(Qt::Key_F, Qt::ControlModifier);
    Digitar("feijao");
    TeclaNoCampo(Qt::Key_Return);
    EXPECT_FALSE(fJanela->Destaque().isEmpty());
    if (noCampo) {
      TeclaNoCampo(Qt::Key_Escape);
    } else {
      Filho<QScrollArea>("AreaPagina")->setFocus();
      Tecla(Qt::Key_Escape);
    }
    EXPECT_FALSE(Filho<QWidget>("BarraLocalizar")->isVisible());
    EXPECT_TRUE(fJanela->Destaque().isEmpty());
    EXPECT_EQ(Situacao(), "");
  }
}

// Text whose accents are stored as combining marks (as imports write it) is found as the composed
// text, whichever way the text sought is written, typed or pasted: teste_localizar_acentos has
// four lines of feijão (two of them decomposed) and one of açúcar (decomposed), counted by hand.
struct CasoAcentos {
  const char* procurado;
  const char* situacao;
  const char* destacado;
};
void PrintTo(const CasoAcentos& caso, std::ostream* os) {
  *os << caso.procurado;
}

class LocalizarAcentosTest : public LocalizarTest,
                             public ::testing::WithParamInterface<CasoAcentos> {};

TEST_P(LocalizarAcentosTest, FindsAccentsStoredAsCombiningMarks) {
  Abrir("teste_localizar_acentos");
  Ativar();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return fJanela->Carga().Estado() == TCargaPaginas::TEstado::Concluida; }, 30000));
  Tecla(Qt::Key_F, Qt::ControlModifier);
  Filho<QLineEdit>("EditLocalizar")->setText(QString::fromUtf8(GetParam().procurado));
  TeclaNoCampo(Qt::Key_Return);
  EXPECT_EQ(Situacao(), QString::fromUtf8(GetParam().situacao));
  EXPECT_EQ(Destacado(), QString::fromUtf8(GetParam().destacado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LocalizarAcentosTest,
    ::testing::Values(CasoAcentos{"feijao", "1 de 4", "Feijão carioca"},
                      CasoAcentos{"FEIJÃO", "1 de 4", "Feijão carioca"},
                      CasoAcentos{"feija\u0303o", "1 de 4", "Feijão carioca"},
                      CasoAcentos{"FEIJÃO COMBINADO", "1 de 1", "FEIJA\u0303O COMBINADO"},
                      CasoAcentos{"feijão preto", "1 de 1", "Feija\u0303o preto"},
                      CasoAcentos{"açúcar", "1 de 1", "Ac\u0327u\u0301car cristal"}));

// Whether an image has a pixel of the highlight's yellow.
bool TemAmarelo(const QImage& imagem) {
  for (int y = 0; y < imagem.height(); ++y) {
    for (int x = 0; x < imagem.width(); ++x) {
      const QColor cor = imagem.pixelColor(x, y);
      if (cor.red() > 200 && cor.green() > 180 && cor.blue() < 150) return true;
    }
  }
  return false;
}

TEST_F(LocalizarTest, TheHighlightIsNeverPrinted) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  Abrir("teste_localizar");
  Ativar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Filho<QAction>("acImprimir")->isEnabled(); }, 30000));
  Filho<QAction>("acLocalizar")->trigger();
  Digitar("feijao");
  TeclaNoCampo(Qt::Key_Return);
  ASSERT_EQ(Destacado(), "Feijão carioca");
  ASSERT_EQ(fJanela->PaginaAtual(), 1);
  // The screen shows it: the check below would see it.
  ASSERT_TRUE(TemAmarelo(Filho<QWidget>("FolhaPagina")->grab().toImage()));

  const QString arquivo = QDir(PastaSaida()).filePath("impresso.pdf");
  ImprimirEm(arquivo);
  const QString imagem = QDir(PastaSaida()).filePath("pagina1");
  Poppler("pdftoppm", {"-f", "1", "-l", "1", "-r", "50", "-png", "-singlefile", arquivo, imagem});
  const QImage pagina(imagem + ".png");
  ASSERT_FALSE(pagina.isNull());
  EXPECT_FALSE(TemAmarelo(pagina));
  EXPECT_TRUE(Poppler("pdftotext", {"-l", "1", arquivo, "-"}).contains("Feijão carioca"));
}

// The program's own way in: VIS shows the preview until it is closed, and a loading that fails is
// the program's one error.
struct CasoPrograma {
  const char* nome;
  const char* relatorio;
  int codigo;
  bool erro;
};
void PrintTo(const CasoPrograma& caso, std::ostream* os) {
  *os << caso.nome;
}

class ProgramaPreviaTest : public ::testing::TestWithParam<CasoPrograma> {};

TEST_P(ProgramaPreviaTest, ShowsThePreviewUntilItIsClosed) {
  const CasoPrograma& caso = GetParam();
  // Closes the preview once page 1 shows.
  QTimer fechar;
  QObject::connect(&fechar, &QTimer::timeout, [] {
    for (QWidget* janela : QApplication::topLevelWidgets()) {
      auto* previa = qobject_cast<TJanelaPrevia*>(janela);
      if (previa && previa->isVisible() && previa->PaginaAtual() == 1) previa->close();
    }
  });
  fechar.start(10);
  CaixaDeErro caixa;
  if (caso.erro) AceitarCaixaDeErro(caixa);
  EXPECT_EQ(ExecutarVisualizador({"Zelmora", Relatorio(caso.relatorio), "VIS", "N"}, true),
            caso.codigo);
  EXPECT_EQ(caixa.mostrada, caso.erro);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ProgramaPreviaTest,
    ::testing::Values(CasoPrograma{"closed_while_loading", "teste_paginas_lentas", 0, false},
                      CasoPrograma{"query_failing_on_the_way", "teste_falha_no_meio", 1, true}),
    [](const auto& info) { return std::string(info.param.nome); });
}  // namespace
