/*
 * Drives the multi-select window with simulated keys and clicks over a temporary table, then reads
 * back the marks, the row order, the status text and the query parameter. The fixture stores the
 * window in the global FormLAvanc, opens its query and builds the grid columns from the fields.
 * Tests either show the window with Mostrar and act on it directly, or register their actions with
 * AoAbrirModal before ShowModal. After a modal run the outcome is read from UnLAvanc::Escolheu and
 * from whether the query is still open.
 */
#include "common/Eventos.h"
#include "lookup/EventosLooKup.h"
#include "lookup/UnLAvanc.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace {
// A multi-select window loaded as the multi-select search loads it, over four families, shown.
// Every test starts from the shared lookup state's start values.
class FormLAvancTest : public BancoTest {
 protected:
  void SetUp() override {
    // Has to come before the window is created, because the reset sets FormLAvanc to null without
    // deleting what it points to.
    ReiniciarEstadoLookup();
    // A temporary table lives as long as its connection, so the drop lets a later test on the same
    // connection create it again.
    Conexao().Executar(
        "drop table if exists familias; create temp table familias (famcod int, famdes "
        "varchar(40)); insert into familias values (4, 'ARROZ'), (7, 'FEIJÃO'), (12, 'MACARRÃO'), "
        "(15, 'ÓLEO')");
    FormLAvanc = new TFormLAvanc();
    FormLAvanc->QueryLoc.SetSQL(
        "select cast('' as varchar(1)) as check, famcod, famdes from familias where famdes like "
        ":0 order by famdes");
    // Matches the four rows, and must be set before the query is opened.
    FormLAvanc->QueryLoc.Params()[0].Value = "%";
    FormLAvanc->QueryLoc.Open();
    for (int i = 0; i < FormLAvanc->QueryLoc.FieldCount(); ++i) {
      TColumn* coluna = FormLAvanc->DBGridB->AddColumn();
      coluna->FieldName = FormLAvanc->QueryLoc.Fields(i)->FieldName();
      coluna->Title.Caption = i == 0 ? QString() : coluna->FieldName;
      coluna->SetWidth(i == 0 ? 20 : 120);
    }
  }
  void TearDown() override {
    // Deleted before the reset, which would otherwise lose the pointer and leak the window.
    delete FormLAvanc;
    FormLAvanc = nullptr;
    ReiniciarEstadoLookup();
  }
  void Mostrar() {
    FormLAvanc->show();
    QApplication::setActiveWindow(FormLAvanc);
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormLAvanc));
    FormLAvanc->FocusControl(FormLAvanc->DBGridB);
  }
  TDBGrid* Grade() { return FormLAvanc->DBGridB; }
  TFDQuery& Query() { return FormLAvanc->QueryLoc; }
  void Tecla(int tecla) { QTest::keyClick(Grade(), Qt::Key(tecla)); }
  void ClicarTitulo(int coluna) {
    QHeaderView* titulos = Grade()->horizontalHeader();
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
  }
  // The row counts from 0 here, while RecNo counts from 1: DuploClique(2) hits the third row.
  void DuploClique(int linha) {
    const QRect celula = Grade()->visualRect(Grade()->model()->index(linha, 2));
    QTest::mouseDClick(Grade()->viewport(), Qt::LeftButton, {}, celula.center());
  }
  // The codes of the marked rows, in list order.
  QStringList Marcados() {
    QStringList codigos;
    // The walk moves the current record, so its position is saved and put back; callers can then
    // check RecNo after reading the marks.
    const int atual = Query().RecNo();
    for (Query().First(); !Query().Eof(); Query().Next()) {
      if (Query().Fields(0)->AsString() == "X") codigos << Query().Fields(1)->AsString();
    }
    Query().SetRecNo(atual);
    return codigos;
  }
  QStringList Codigos() {
    QStringList codigos;
    for (int linha = 0; linha < Grade()->model()->rowCount(); ++linha) {
      codigos << Grade()->model()->index(linha, 1).data().toString();
    }
    return codigos;
  }
};

TEST_F(FormLAvancTest, IsTheLocalizacaoWindowWithItsComponents) {
  EXPECT_EQ(FormLAvanc->windowTitle(), "Localização");
  EXPECT_EQ(FormLAvanc->size(), QSize(734, 448));
  EXPECT_EQ(FormLAvanc->parentWidget(), nullptr);
  EXPECT_EQ(FormLAvanc->Timer1->interval(), 300);
  EXPECT_TRUE(FormLAvanc->Timer1->isActive());
  EXPECT_EQ(FormLAvanc->StatusBar1->Panel(1)->Width(), 200);
  EXPECT_TRUE(FormLAvanc->QueryLoc.CachedUpdates);
  EXPECT_FALSE(UnLAvanc::Escolheu);
}

struct AoMostrarAvancado {
  // The column index left by an earlier search: 0 is the check column and 5 lies beyond the three
  // columns.
  int colAnt;
  QStringList codigos;
};
void PrintTo(const AoMostrarAvancado& c, std::ostream* os) {
  *os << "ColAntDBGridBL " << c.colAnt;
}

class FormLAvancMostrarTest : public FormLAvancTest,
                              public ::testing::WithParamInterface<AoMostrarAvancado> {};

TEST_P(FormLAvancMostrarTest, ShowingSortsOnTheFirstDataColumnUnlessAnotherWasSearched) {
  // Set before showing, since the first sort happens as the window appears. Codes and names rank
  // alike in this data, so 15, 12, 7, 4 is descending order on either column.
  ColAntDBGridBL = GetParam().colAnt;
  Mostrar();
  EXPECT_EQ(Codigos(), GetParam().codigos);
  EXPECT_EQ(Grade()->SelectedIndex(), 0);
  EXPECT_EQ(UnLAvanc::TipoCampo, 1);  // the check column is text
}

INSTANTIATE_TEST_SUITE_P(Casos, FormLAvancMostrarTest,
                         ::testing::Values(AoMostrarAvancado{0, {"15", "12", "7", "4"}},
                                           AoMostrarAvancado{5, {"15", "12", "7", "4"}},
                                           // The window's last searched column is the
                                           // remembered one: the first sort descends.
                                           AoMostrarAvancado{2, {"15", "12", "7", "4"}}));

TEST_F(FormLAvancTest, SpaceOnTheCheckColumnAndADoubleClickToggleTheCurrentRow) {
  Mostrar();
  // The shown order is 15, 12, 7, 4, so record 2 is code 12 and the double click on row 2 reaches
  // code 7.
  Query().SetRecNo(2);
  Tecla(Qt::Key_Space);
  EXPECT_EQ(Marcados(), QStringList{"12"});
  DuploClique(2);
  EXPECT_EQ(Marcados(), (QStringList{"12", "7"}));
  DuploClique(2);
  EXPECT_EQ(Marcados(), QStringList{"12"});
  // The double clicks landed on column 2, where a space would count as search text, so the check
  // column is selected again before the key is pressed.
  Grade()->SetSelectedIndex(0);
  Query().SetRecNo(2);
  Tecla(Qt::Key_Space);
  EXPECT_TRUE(Marcados().isEmpty());
  EXPECT_TRUE(FormLAvanc->isVisible());
  EXPECT_EQ(FormLAvanc->StatusBar1->Panel(1)->Text(), "");
}

TEST_F(FormLAvancTest, TheCheckColumnTitleMarksAndUnmarksEveryRow) {
  Mostrar();
  Query().SetRecNo(3);
  ClicarTitulo(0);
  EXPECT_EQ(Grade()->Columns(0)->Title.Caption, "X");
  EXPECT_EQ(Marcados(), (QStringList{"15", "12", "7", "4"}));
  EXPECT_EQ(Query().RecNo(), 1);
  ClicarTitulo(0);
  EXPECT_EQ(Grade()->Columns(0)->Title.Caption, "");
  EXPECT_TRUE(Marcados().isEmpty());
}

TEST_F(FormLAvancTest, TypingSearchesAgainAndDropsTheMarks) {
  Mostrar();
  Query().SetRecNo(1);
  Tecla(Qt::Key_Space);
  Grade()->SetSelectedIndex(2);
  // A text column is searched for the typed text anywhere, in upper case: %R% keeps MACARRÃO (12)
  // and ARROZ (4). The mark on the first row goes because the query runs again.
  QTest::keyClicks(Grade(), "r");
  EXPECT_EQ(Query().Params()[0].Value.AsText(), "%R%");
  // The descending order carries over to the new column.
  EXPECT_EQ(Codigos(), (QStringList{"12", "4"}));
  EXPECT_TRUE(Marcados().isEmpty());
  QTest::keyClicks(Grade(), " a");
  EXPECT_EQ(FormLAvanc->StatusBar1->Panel(1)->Text(), "R A");
}

TEST_F(FormLAvancTest, ANumericColumnRefusesLettersAndTakesACommaAsAFullStop) {
  Mostrar();
  Grade()->SetSelectedIndex(1);
  // The 1 is kept, the letter refused, the comma turned into a full stop and the 5 added, giving
  // 1.5. A numeric column is searched by its beginning, so the pattern has no leading percent
  // sign.
  QTest::keyClicks(Grade(), "1a,5");
  EXPECT_EQ(FormLAvanc->StatusBar1->Panel(1)->Text(), "1.5");
  EXPECT_EQ(Query().Params()[0].Value.AsText(), "1.5%");
}

struct Confirmacao {
  const char* nome;
  std::vector<int> marcar;  // rows, from 1, marked before Enter
  int atual;                // the current row at Enter
  QStringList escolhidos;
};
void PrintTo(const Confirmacao& c, std::ostream* os) {
  *os << c.nome;
}

class FormLAvancConfirmacaoTest : public FormLAvancTest,
                                  public ::testing::WithParamInterface<Confirmacao> {};

TEST_P(FormLAvancConfirmacaoTest, EnterConfirmsTheMarkedRowsOrTheCurrentOne) {
  // ShowModal does not return until the window closes, so the key presses are registered first and
  // run while it is open.
  AoAbrirModal([](QWidget*) {
    for (int linha : GetParam().marcar) {
      FormLAvanc->QueryLoc.SetRecNo(linha);
      QTest::keyClick(FormLAvanc->DBGridB, Qt::Key_Space);
    }
    FormLAvanc->QueryLoc.SetRecNo(GetParam().atual);
    QTest::keyClick(FormLAvanc->DBGridB, Qt::Key_Return);
  });
  FormLAvanc->ShowModal();
  EXPECT_TRUE(UnLAvanc::Escolheu);
  // A confirmed choice leaves the query open, and Marcados needs it to be. With nothing marked,
  // Enter takes current row 3, code 7; with rows 1 and 4 marked it takes 15 and 4 and leaves the
  // current row out.
  ASSERT_TRUE(Query().Active());
  EXPECT_FALSE(Query().Filtered());
  EXPECT_EQ(Marcados(), GetParam().escolhidos);
}

INSTANTIATE_TEST_SUITE_P(Casos, FormLAvancConfirmacaoTest,
                         ::testing::Values(Confirmacao{"NadaMarcado", {}, 3, {"7"}},
                                           Confirmacao{"Marcados", {1, 4}, 3, {"15", "4"}}),
                         [](const ::testing::TestParamInfo<Confirmacao>& info) {
                           return info.param.nome;
                         });

TEST_F(FormLAvancTest, EnterOnAnEmptyListConfirmsNothingAndTheCallerSeesACancel) {
  AoAbrirModal([](QWidget*) {
    FormLAvanc->DBGridB->SetSelectedIndex(2);
    // No description contains ZZ, so the list is empty and Enter has no row to take; the result is
    // the same as a cancel, with Escolheu false and the query closed.
    QTest::keyClicks(FormLAvanc->DBGridB, "zz");
    EXPECT_TRUE(FormLAvanc->QueryLoc.IsEmpty());
    QTest::keyClick(FormLAvanc->DBGridB, Qt::Key_Return);
  });
  FormLAvanc->ShowModal();
  EXPECT_FALSE(UnLAvanc::Escolheu);
  EXPECT_FALSE(Query().Active());
}

TEST_F(FormLAvancTest, EscAndTheCloseBoxCancel) {
  AoAbrirModal([](QWidget*) {
    // A row is marked first, to show that Esc discards the choice even then.
    QTest::keyClick(FormLAvanc->DBGridB, Qt::Key_Space);
    QTest::keyClick(FormLAvanc->DBGridB, Qt::Key_Escape);
  });
  FormLAvanc->ShowModal();
  EXPECT_FALSE(Query().Active());
  // The first cancel closed the query, so it is opened again for the second run.
  Query().Open();
  AoAbrirModal([](QWidget*) { FormLAvanc->close(); });
  FormLAvanc->ShowModal();
  EXPECT_FALSE(UnLAvanc::Escolheu);
  EXPECT_FALSE(Query().Active());
}

TEST_F(FormLAvancTest, TheSearchedColumnIsSharedWithTheNextWindow) {
  Mostrar();
  // The list was descending after the first sort, and this click makes it ascending on the
  // description column. The index goes into a global, which is how a window opened later can know
  // it.
  ClicarTitulo(2);
  EXPECT_EQ(ColAntDBGridBL, 2);
  EXPECT_EQ(Codigos(), (QStringList{"4", "7", "12", "15"}));
}
}  // namespace
