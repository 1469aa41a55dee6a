/*
 * Drives a data grid through a live query on a temporary PostgreSQL table and checks what its
 * model reports as well as the pixels it paints. The fixture chains query, data source and grid,
 * so a test changes one end, by reopening the query, pressing a key or clicking, and reads the
 * result at the other. Drawing is checked by grabbing widgets into images and comparing them pixel
 * by pixel with Qt's own delegate or with a plain table view. Query rows count from 1 and model
 * rows from 0, which explains the offsets between expected numbers. Two short tests of a status
 * bar and a timer follow the grid's.
 */
#include "platform/Exception.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Forms.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {
// A shown form with a grid of two columns (id, nome) over three rows.
class DBGridTest : public BancoTest {
 protected:
  void SetUp() override {
    // A temporary table lasts as long as its database session, so where the session outlives one
    // test the create would fail without the drop before it.
    Conexao().Executar(
        "drop table if exists itens; create temp table itens (id int, nome text);"
        "insert into itens values (1, 'um'), (2, 'dois'), (3, 'três')");
    fQuery.SetConnection(&Conexao().Conexao());
    fFonte.SetDataSet(&fQuery);
    // The form is the Qt parent and deletes the grid; fGrid is a plain pointer and must not be
    // deleted here.
    fGrid = new TDBGrid(fForm.get());
    fGrid->setObjectName("DBGrid");
    (new QVBoxLayout(fForm.get()))->addWidget(fGrid);
    // The data source is attached while the query is still closed. The rows reach the grid only
    // when Abrir opens it below, after the columns exist.
    fGrid->SetDataSource(&fFonte);
    for (const char* nome : {"id", "nome"}) {
      TColumn* coluna = fGrid->AddColumn();
      coluna->FieldName = nome;
      coluna->Title.Caption = QString(nome).toUpper();
      coluna->SetWidth(80);
    }
    Abrir("select id, nome from itens order by id");
    fForm->resize(300, 200);
    fForm->show();
    QApplication::setActiveWindow(fForm.get());
    // Keys and focus depend on the window being active. A failed ASSERT in SetUp also keeps the
    // test body from running, so a test never goes on with an inactive form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fForm.get()));
    fForm->FocusControl(fGrid);
  }
  // Closes before changing the SQL, so the new text never meets an open result. The grid is not
  // told: it has to notice through the data source, which is what several tests check.
  void Abrir(const QString& sql) {
    fQuery.Close();
    fQuery.SetSQL(sql);
    fQuery.Open();
  }
  // Reads the display role through the model, as a view does. Both indices start at 0, and an
  // invalid value turns into an empty string.
  QString Celula(int linha, int coluna) {
    return fGrid->model()->index(linha, coluna).data().toString();
  }
  // The point is in viewport coordinates. Clicks must therefore go to the viewport, and looking it
  // up in an image of the whole grid needs the viewport's position added.
  QPoint Centro(int linha, int coluna) {
    return fGrid->visualRect(fGrid->model()->index(linha, coluna)).center();
  }

  // Members are destroyed in reverse order, so the form and its grid go first, while the data
  // source and the query they refer to still exist. Keep this order.
  TFDQuery fQuery;
  TDataSource fFonte;
  std::unique_ptr<TForm> fForm = std::make_unique<TForm>();
  TDBGrid* fGrid;
};

TEST_F(DBGridTest, ShowsTheColumnsItWasGivenReadFromTheResult) {
  ASSERT_EQ(fGrid->model()->rowCount(), 3);
  ASSERT_EQ(fGrid->model()->columnCount(), 2);
  EXPECT_EQ(Celula(2, 0), "3");
  EXPECT_EQ(Celula(2, 1), "três");
  EXPECT_EQ(fGrid->model()->headerData(1, Qt::Horizontal).toString(), "NOME");
  EXPECT_EQ(fGrid->columnWidth(1), 80);
  // Numbers are right-aligned, texts left-aligned.
  EXPECT_TRUE(fGrid->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  // Each horizontal alignment is a bit of its own, so the mask ignores a vertical alignment
  // carried in the same value.
  EXPECT_TRUE(fGrid->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
  // Reading a cell leaves the query's current row where it was.
  EXPECT_EQ(fQuery.RecNo(), 1);
  // The record number could be right while the fields still held another row's values, so a field
  // is read as well.
  EXPECT_EQ(fQuery.FieldByName("nome")->AsString(), "um");
  EXPECT_EQ(fGrid->Columns(1)->Index(), 1);
  EXPECT_EQ(fGrid->Columns(1)->Field(), fQuery.FieldByName("nome"));
  // With two columns the valid indices are 0 and 1; an index equal to the count already throws.
  EXPECT_THROW(fGrid->Columns(2), EListError);
}

// Checks the link in both directions. RecNo 3 puts the grid on row 2; Up then moves the query to
// RecNo 2, and a click in row 0 moves it to RecNo 1.
TEST_F(DBGridTest, TheGridsCurrentRowIsTheQuerys) {
  fQuery.SetRecNo(3);
  EXPECT_EQ(fGrid->currentIndex().row(), 2);
  QTest::keyClick(fGrid, Qt::Key_Up);
  EXPECT_EQ(fQuery.RecNo(), 2);
  QTest::mouseClick(fGrid->viewport(), Qt::LeftButton, {}, Centro(0, 1));
  EXPECT_EQ(fQuery.RecNo(), 1);
  EXPECT_EQ(fGrid->SelectedIndex(), 1);
  // A reopened query with other rows resets the grid onto its first row, in the same column.
  Abrir("select id, nome from itens where id > 1 order by id");
  EXPECT_EQ(fGrid->model()->rowCount(), 2);
  EXPECT_EQ(fGrid->currentIndex(), fGrid->model()->index(0, 1));
  fQuery.Close();
  EXPECT_EQ(fGrid->model()->rowCount(), 0);
}

TEST_F(DBGridTest, TabMovesBetweenColumnsAndEveryMoveFiresColumnEnter) {
  QStringList entradas;
  fGrid->OnColEnter = [&](QObject* s) {
    // Logs the column as read inside the handler, so the test also proves that the selection has
    // already changed when the event fires.
    entradas << QString::number(static_cast<TDBGrid*>(s)->SelectedIndex());
  };
  fGrid->SetTabs(true);
  QTest::keyClick(fGrid, Qt::Key_Tab);
  // Tab would normally pass the focus to another widget; with tabs on it has to stay in the grid
  // and change the column.
  EXPECT_TRUE(fGrid->hasFocus());
  QTest::keyClick(fGrid, Qt::Key_Left);
  fGrid->SetSelectedField(fQuery.FieldByName("nome"));
  // The grid starts in column 0: Tab goes to 1, Left back to 0, and selecting the field nome goes
  // to 1 again.
  EXPECT_EQ(entradas, (QStringList{"1", "0", "1"}));
  EXPECT_EQ(fGrid->SelectedField(), fQuery.FieldByName("nome"));
  // The column stays selected on an empty list, and moving it there fires the event too.
  Abrir("select id, nome from itens where false");
  fGrid->SetSelectedIndex(0);
  EXPECT_EQ(entradas.last(), "0");
  // An index past the last column is ignored, not clamped: 5 leaves column 0 selected, where
  // clamping would give 1.
  fGrid->SetSelectedIndex(5);
  EXPECT_EQ(fGrid->SelectedIndex(), 0);
}

TEST_F(DBGridTest, TitleClickDoubleClickAndKeysReachTheirEvents) {
  QStringList eventos;
  fGrid->OnTitleClick = [&](TColumn* coluna) { eventos << "title " + coluna->FieldName; };
  fGrid->OnDblClick = [&](QObject*) { eventos << "dblclick"; };
  fGrid->OnKeyPress = [&](QObject*, QChar& tecla) {
    eventos << "key " + QString::number(tecla.unicode());
    // The character comes by reference and is overwritten with a null one, so it has to be logged
    // first.
    tecla = QChar();
  };
  QHeaderView* titulos = fGrid->horizontalHeader();
  // Ten pixels inside the section keeps the click off its edge, where a header takes the mouse for
  // resizing.
  QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                    QPoint(titulos->sectionViewportPosition(1) + 10, titulos->height() / 2));
  QTest::mouseDClick(fGrid->viewport(), Qt::LeftButton, {}, Centro(1, 0));
  QTest::keyClick(fGrid, Qt::Key_A);
  QTest::keyClick(fGrid, Qt::Key_Return);
  QTest::keyClick(fGrid, Qt::Key_Escape);
  // Key_A without Shift types a small a, code 97; Return arrives as 13 and Escape as 27.
  EXPECT_EQ(eventos, (QStringList{"title nome", "dblclick", "key 97", "key 13", "key 27"}));
}

TEST_F(DBGridTest, TheDrawEventReadsTheRowBeingPaintedWithTheCellsCanvas) {
  fQuery.SetRecNo(2);
  QStringList desenhadas;
  fGrid->OnDrawColumnCell = [&](QObject*, const QRect& rect, int coluna, TColumn*, TGridDrawState) {
    // ASSERT returns from the enclosing function, which here is the handler and not the test, so
    // painting goes on after a failure.
    ASSERT_NE(fGrid->Canvas(), nullptr);
    // The handler runs for each cell; logging column 1 alone gives one entry per row.
    if (coluna == 1) desenhadas << fQuery.FieldByName("nome")->AsString();
    if (fQuery.FieldByName("id")->AsString() == "3") fGrid->Canvas()->fillRect(rect, Qt::red);
  };
  const QImage imagem = fGrid->grab().toImage();
  EXPECT_EQ(desenhadas, (QStringList{"um", "dois", "três"}));
  // The image covers the whole grid, with header and frame, while Centro counts from the viewport,
  // hence the added offset.
  EXPECT_EQ(imagem.pixelColor(Centro(2, 1) + fGrid->viewport()->pos()), QColor(Qt::red));
  EXPECT_NE(imagem.pixelColor(Centro(0, 1) + fGrid->viewport()->pos()), QColor(Qt::red));
  // The canvas exists only while a cell is being drawn. The next two checks show that reading the
  // painted rows did not move the query off row 2.
  EXPECT_EQ(fGrid->Canvas(), nullptr);
  EXPECT_EQ(fQuery.RecNo(), 2);
  EXPECT_EQ(fQuery.FieldByName("nome")->AsString(), "dois");
}

// The grid draws its own cells; a user must see them exactly as Qt's item delegate draws them.
struct Desenho {
  // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* nome;
  // Puts the grid into the state to be compared. It runs once, before either delegate paints, so
  // both draw the same state.
  std::function<void(TDBGrid*)> preparar;
};
// googletest finds this by argument lookup and uses it in failure messages; otherwise it would
// dump the bytes of the struct.
void PrintTo(const Desenho& desenho, std::ostream* os) {
  *os << desenho.nome;
}

class DBGridDesenhoTest : public DBGridTest, public ::testing::WithParamInterface<Desenho> {};

// The pixels where two images of the same size differ.
int PixelsDiferentes(const QImage& a, const QImage& b) {
  int diferentes = 0;
  // The loops run over the size of a alone, so callers must first assert that both sizes are
  // equal. Each differing pixel adds 1.
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) diferentes += a.pixel(x, y) != b.pixel(x, y);
  }
  return diferentes;
}

// The same grid is painted with its own delegate and then with Qt's. Data, fonts and current cell
// stay the same, so a difference comes from the drawing of the cells.
TEST_P(DBGridDesenhoTest, CellsLookAsQtsItemDelegateDrawsThem) {
  // Numbers, a text too long for its column, accents, an empty text, two lines.
  Abrir(
      "select id, nome from (values (1, 'um'), (22, 'Descrição longa demais para a coluna'), "
      "(-333, 'três'), (4444, ''), (5, E'duas\\nlinhas')) v(id, nome)");
  fQuery.SetRecNo(2);
  GetParam().preparar(fGrid);
  // Painted twice: the second paint draws the texts the first one laid out.
  fGrid->viewport()->grab();
  const QImage nosso = fGrid->viewport()->grab().toImage();
  // A view does not own its delegate, so the replaced one stays alive. It must be put back before
  // doQt leaves scope, or the grid would lose its delegate.
  QAbstractItemDelegate* delegate = fGrid->itemDelegate();
  QStyledItemDelegate doQt;
  fGrid->setItemDelegate(&doQt);
  const QImage esperado = fGrid->viewport()->grab().toImage();
  fGrid->setItemDelegate(delegate);
  ASSERT_EQ(nosso.size(), esperado.size());
  EXPECT_EQ(PixelsDiferentes(nosso, esperado), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DBGridDesenhoTest,
    ::testing::Values(Desenho{"CelulaAtualComFoco", [](TDBGrid*) {}},
                      Desenho{"SemFoco", [](TDBGrid* grid) { grid->clearFocus(); }},
                      Desenho{"ColunaEmNegritoItalicoSublinhadoColorida",
                              [](TDBGrid* grid) {
                                TColumn* coluna = grid->Columns(1);
                                coluna->Font.Style = fsBold | fsItalic | fsUnderline;
                                // Red is the lowest byte and blue the highest: 0x0000FF is pure
                                // red, and 0x00FFFF is red with green, which makes yellow.
                                coluna->Font.Color = 0x0000FF;  // red
                                coluna->Color = 0x00FFFF;       // yellow
                              }},
                      Desenho{"ColunasEstreitas",
                              [](TDBGrid* grid) {
                                grid->Columns(0)->SetWidth(20);
                                grid->Columns(1)->SetWidth(30);
                              }},
                      Desenho{"FonteDaJanelaDeBusca",
                              [](TDBGrid* grid) {
                                QFont fonte(QStringLiteral("MS Sans Serif"));
                                // A size in pixels, unlike one in points, does not change with the
                                // screen's resolution.
                                fonte.setPixelSize(11);
                                grid->setFont(fonte);
                              }}),
    [](const ::testing::TestParamInfo<Desenho>& info) { return info.param.nome; });

// A plain table view beside the grid over the grid's model, laid out as the grid, both of the
// same size and without focus.
void ComoAGrade(QTableView& qt, TDBGrid* grid) {
  grid->clearFocus();
  qt.setFocusPolicy(Qt::NoFocus);
  qt.setModel(grid->model());
  qt.verticalHeader()->hide();
  qt.horizontalHeader()->setHighlightSections(false);
  qt.verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
  qt.setWordWrap(false);
  // The layout makes the form the parent of qt, which callers keep on the stack. It is destroyed
  // before the fixture's form and then leaves its parent, so it is not deleted twice.
  grid->parentWidget()->layout()->addWidget(&qt);
  for (QTableView* vista : {static_cast<QTableView*>(grid), &qt}) vista->setFixedSize(200, 90);
  // Widths come after setModel, since a header without a model has no sections to size.
  for (int coluna = 0; coluna < 2; ++coluna) qt.setColumnWidth(coluna, grid->columnWidth(coluna));
  // setModel gave the view a selection model of its own, so the current cell has to be copied
  // over.
  qt.setCurrentIndex(grid->currentIndex());
}

TEST_F(DBGridTest, LooksAsAPlainTableViewOverTheSameModel) {
  Abrir(
      "select id, nome from (values (1, 'um'), (22, 'Descrição longa demais para a coluna'), "
      "(-333, 'três')) v(id, nome)");
  fQuery.SetRecNo(2);
  QTableView qt;
  ComoAGrade(qt, fGrid);
  // Only the viewports are grabbed, so headers and frames are not compared here.
  const QImage nosso = fGrid->viewport()->grab().toImage();
  const QImage esperado = qt.viewport()->grab().toImage();
  ASSERT_EQ(nosso.size(), esperado.size());
  EXPECT_EQ(PixelsDiferentes(nosso, esperado), 0);
}

// Gives a grid the search window's colours, its columns included.
void CoresDaJanelaDeBusca(TDBGrid* grid) {
  const QPalette janela = grid->window()->palette();
  grid->SetColor(FromQColor(janela.color(QPalette::ToolTipBase)));
  grid->SetFontColor(FromQColor(janela.color(QPalette::ToolTipText)));
  for (int coluna = 0; coluna < grid->ColumnCount(); ++coluna) {
    grid->Columns(coluna)->Color = grid->Color();
    grid->Columns(coluna)->Font.Color = grid->FontColor();
  }
}

// Every search window colours its grid. The style caches the pieces of scroll bars under their
// palette's key, so grids coloured alike must look as a table view given those colours, scroll
// bars and frame included, while their scroll bars share one palette: one set of pieces for all
// the windows, not one more for each window shown.
TEST_F(DBGridTest, GridsColouredAlikeLookAsAColouredTableViewAndShareTheirScrollBarsPalette) {
  // Thirty rows cannot fit into the 90 pixels set by ComoAGrade, so the vertical scroll bar has to
  // show.
  Abrir("select g as id, 'nome ' || g as nome from generate_series(1, 30) g");
  CoresDaJanelaDeBusca(fGrid);
  QTableView qt;
  ComoAGrade(qt, fGrid);
  QPalette cores = qt.palette();
  cores.setColor(QPalette::Base, ToQColor(fGrid->Color()));
  cores.setColor(QPalette::Text, ToQColor(fGrid->FontColor()));
  qt.setPalette(cores);
  qt.setAutoFillBackground(true);
  const QImage nosso = fGrid->grab().toImage();
  const QImage esperado = qt.grab().toImage();
  ASSERT_TRUE(fGrid->verticalScrollBar()->isVisible());
  ASSERT_EQ(nosso.size(), esperado.size());
  EXPECT_EQ(PixelsDiferentes(nosso, esperado), 0);
  // Tests one known pixel against the expected background, since two images that were wrong in the
  // same way would still match each other.
  EXPECT_EQ(nosso.pixelColor(fGrid->viewport()->geometry().topRight() + QPoint(-2, 2)),
            cores.color(QPalette::Base));

  TForm outra;
  auto* segunda = new TDBGrid(&outra);
  segunda->SetDataSource(&fFonte);
  CoresDaJanelaDeBusca(segunda);
  outra.show();
  segunda->grab();
  // Comparing colours would not be enough: palettes built separately have different cache keys
  // even with equal colours. Equal keys mean that both scroll bars hold copies of one palette.
  EXPECT_EQ(segunda->verticalScrollBar()->palette().cacheKey(),
            fGrid->verticalScrollBar()->palette().cacheKey());
}

TEST_F(DBGridTest, AFailingDrawEventIsReportedOnceOutsideThePaint) {
  int chamadas = 0;
  fGrid->OnDrawColumnCell = [&](QObject*, const QRect&, int, TColumn*, TGridDrawState) {
    ++chamadas;
    fQuery.FieldByName("situacao");
  };
  CaixaDeErro caixa;
  AceitarCaixaDeErro(caixa);
  fGrid->grab();
  // Three rows by two columns make six cells, yet the handler ran once: after its first failure
  // the grid stops calling it.
  EXPECT_EQ(chamadas, 1);
  // The box is not shown during the paint but later from the event loop, so the test has to let
  // events run.
  EXPECT_TRUE(QTest::qWaitFor([&] { return caixa.mostrada; }, 5000));
  EXPECT_EQ(caixa.texto, "Campo 'situacao' não encontrado.");
  fGrid->grab();
  EXPECT_EQ(chamadas, 1);
  // Reopened, the grid tries the event again.
  Abrir("select id, nome from itens where id = 1");
  // Needs a fresh record, because mostrada in the first one is already true.
  CaixaDeErro outra;
  AceitarCaixaDeErro(outra);
  fGrid->grab();
  EXPECT_EQ(chamadas, 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return outra.mostrada; }, 5000));
}

// With controls disabled, the grid keeps its old count of three rows while the result has only
// one. Row 0 then reads the new data and row 2, past the end, reads as empty. Enabling the
// controls brings the count to 1.
TEST_F(DBGridTest, WhileTheQuerysControlsAreDisabledTheGridWaitsAndNeverReadsPastTheResult) {
  fQuery.DisableControls();
  Abrir("select id, nome from itens where id = 3");
  EXPECT_EQ(fGrid->model()->rowCount(), 3);
  EXPECT_EQ(Celula(0, 1), "três");
  EXPECT_EQ(Celula(2, 1), "");
  // Paints while the row count is stale, when all three rows are still asked for.
  fGrid->grab();
  fQuery.EnableControls();
  EXPECT_EQ(fGrid->model()->rowCount(), 1);
  EXPECT_EQ(fGrid->currentIndex().row(), 0);
}

TEST_F(DBGridTest, AnEditInProgressShowsOnlyInTheRowBeingEdited) {
  fQuery.CachedUpdates = true;
  fQuery.SetRecNo(2);
  fQuery.Edit();
  fQuery.FieldByName("nome")->SetAsString("editado");
  // Another row is read while row 2 of the query is in edit; the unsaved value must not leak into
  // it.
  EXPECT_EQ(Celula(0, 1), "um");
  EXPECT_EQ(Celula(1, 1), "editado");
  fQuery.Post();
  EXPECT_EQ(Celula(1, 1), "editado");
  EXPECT_EQ(Celula(2, 1), "três");
}

TEST_F(DBGridTest, AHundredThousandRowsArePagedFromTheResult) {
  Abrir("select g as id, 'nome ' || g as nome from generate_series(1, 100000) g");
  EXPECT_EQ(fGrid->model()->rowCount(), 100000);
  fQuery.SetRecNo(99999);
  EXPECT_EQ(fGrid->currentIndex().row(), 99998);
  // The last row is 99999, and g starts at 1, so it holds 100000.
  EXPECT_EQ(Celula(99999, 1), "nome 100000");
  fGrid->grab();
}

TEST(StatusBarTest, PanelsKeepTheirWidthsTextsAndBevels) {
  TStatusBar barra({125, 90, 50});
  ASSERT_EQ(barra.PanelCount(), 3);
  // An index equal to the panel count gives null, whereas the grid's Columns throws.
  EXPECT_EQ(barra.Panel(3), nullptr);
  barra.Panel(0)->SetText("Busca por CÓDIGO:");
  barra.Panel(1)->SetBevel(pbRaised);
  barra.Panel(1)->SetWidth(140);
  barra.Panel(2)->SetBevel(pbNone);
  EXPECT_EQ(barra.Panel(0)->Text(), "Busca por CÓDIGO:");
  EXPECT_EQ(barra.Panel(0)->Width(), 125);
  EXPECT_EQ(barra.Panel(1)->Width(), 140);
  EXPECT_EQ(barra.Panel(1)->frameShadow(), QFrame::Raised);
  EXPECT_EQ(barra.Panel(2)->frameShape(), QFrame::NoFrame);
}

TEST(TimerTest, FiresItsEventAtItsInterval) {
  TTimer timer;
  int disparos = 0;
  timer.OnTimer = [&](QObject*) { ++disparos; };
  timer.setInterval(10);
  timer.start();
  // Waits for two ticks, because a single one would not show that the timer repeats.
  EXPECT_TRUE(QTest::qWaitFor([&] { return disparos >= 2; }, 5000));
}
}  // namespace
