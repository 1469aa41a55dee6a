#include "app/UnPrincipal.h"
#include "common/UnDM.h"
#include "platform/ui/Application.h"
#include "tests/support/JavaGravador.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMap>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

namespace {
// The window in the reduced state (no command line): it needs no database for any of this.
class JanelaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DM = fDM.get();
    SetCommandLine({});
    CaixaDeErro caixa;
    AceitarCaixaDeErro(caixa);
    fForm = std::make_unique<TFormControleInventario>();
    ASSERT_TRUE(caixa.mostrada);
  }
  void TearDown() override {
    fForm.reset();
    DM = nullptr;
  }
  void Mostrar() {
    fForm->show();
    QApplication::setActiveWindow(fForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fForm.get()));
  }
  template <typename T>
  T* Controle(const char* nome) {
    return fForm->findChild<T*>(QString::fromLatin1(nome));
  }

  std::unique_ptr<TDM> fDM = std::make_unique<TDM>();
  std::unique_ptr<TFormControleInventario> fForm;
};

const char* const kCodigos[] = {"EditEmp", "EditForn", "EditDep",  "EditSecp", "EditMarca",
                                "EditFam", "EditCat",  "EditSCat", "EditPro"};

TEST_F(JanelaTest, EveryControlHasItsNameKindAndStartValue) {
  EXPECT_EQ(fForm->windowTitle(), "Controle de inventário");
  EXPECT_EQ(fForm->size(), QSize(946, 430));
  EXPECT_EQ(Controle<QLabel>("PanelTitulo")->text(), "Trevalis - Novo [v" TREVALIS_VERSAO "]");
  EXPECT_EQ(Controle<QLabel>("PanelTitulo")->height(), 30);
  EXPECT_EQ(Controle<QGroupBox>("GroupFiltros")->title(), "Filtros");
  EXPECT_EQ(Controle<QGroupBox>("GroupEstoque")->title(), "Estoque do dia");
  EXPECT_EQ(Controle<TDateTimePicker>("DTAte")->displayFormat(), "dd/MM/yyyy");
  EXPECT_TRUE(Controle<TDateTimePicker>("DTAte")->calendarPopup());
  for (const char* codigo : kCodigos) {
    const QString nome = QString::fromLatin1(codigo);
    auto* edit = Controle<TEdit>(codigo);
    ASSERT_NE(edit, nullptr) << codigo;
    EXPECT_EQ(edit->size(), QSize(71, 24));
    auto* botao = fForm->findChild<TBitBtn*>("bb" + nome.mid(4));
    ASSERT_NE(botao, nullptr) << codigo;
    EXPECT_EQ(botao->text(), "...");
    EXPECT_FALSE(botao->focusPolicy() & Qt::TabFocus);
    auto* descricao = fForm->findChild<TEdit*>(nome + "Des");
    ASSERT_NE(descricao, nullptr) << codigo;
    EXPECT_TRUE(descricao->isReadOnly());
    EXPECT_FALSE(descricao->focusPolicy() & Qt::TabFocus);
  }
  for (const char* restrita :
       {"EditSecpDes", "EditMarcaDes", "EditFamDes", "EditCatDes", "EditSCatDes", "EditProDes"}) {
    auto* descricao = Controle<TEdit>(restrita);
    EXPECT_EQ(descricao->MaxLength(), 40);
    descricao->SetText("açúcar cristal");
    EXPECT_EQ(descricao->Text(), "AÇÚCAR CRISTAL");
    EXPECT_EQ(descricao->toolTip(), "AÇÚCAR CRISTAL");
    // The limit is the user's: a longer description from the database shows whole.
    const QString longa(60, u'A');
    descricao->SetText(longa);
    EXPECT_EQ(descricao->Text(), longa);
  }
  EXPECT_EQ(Controle<TRadioGroup>("rgSitEstoque")->Items(),
            (QStringList{"Todos", "Estoque Positivo", "Estoque Zero/Negativo"}));
  EXPECT_EQ(Controle<TRadioGroup>("rgSitEstoque")->ItemIndex(), 0);
  EXPECT_EQ(Controle<TRadioGroup>("rgFormato")->Items(),
            (QStringList{"Visualização", "PDF", "Excel(XLS)"}));
  EXPECT_EQ(Controle<TRadioGroup>("rgFormato")->ItemIndex(), 0);
  auto* apr = Controle<TComboBox>("ComboApr");
  EXPECT_EQ(apr->count(), 3);
  EXPECT_EQ(apr->itemText(2), "Produto");
  EXPECT_EQ(apr->ItemIndex(), 0);
  auto* ordem = Controle<TComboBox>("ComboOrdem");
  EXPECT_EQ(ordem->count(), 3);
  EXPECT_EQ(ordem->itemText(1), "Cód.Produto");
  EXPECT_EQ(ordem->itemText(2), "");
  EXPECT_EQ(ordem->ItemIndex(), 0);
  EXPECT_EQ(Controle<TBitBtn>("bbSelecionar")->text(), "&Imprimir");
  EXPECT_EQ(Controle<TBitBtn>("bbSelecionar")->size(), QSize(120, 30));
  EXPECT_FALSE(Controle<TBitBtn>("bbSelecionar")->icon().isNull());
  EXPECT_EQ(Controle<QWidget>("Panel2")->height(), 45);
  auto* status = Controle<TStatusBar>("StatusBar1");
  EXPECT_EQ(status->Panel(0)->width(), 300);
  EXPECT_EQ(status->Panel(1)->width(), 100);
  EXPECT_EQ(status->Panel(2)->width(), 50);
}

// The leaf controls of the window, which must never overlap.
QList<QWidget*> Folhas(QWidget* janela) {
  QList<QWidget*> folhas;
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    // A drop-down list's or a date picker's own line edit is part of it.
    if (qobject_cast<QComboBox*>(w->parentWidget()) ||
        qobject_cast<QAbstractSpinBox*>(w->parentWidget())) {
      continue;
    }
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w) ||
        (qobject_cast<QLabel*>(w) && !w->objectName().isEmpty())) {
      if (w->isVisibleTo(janela)) folhas.append(w);
    }
  }
  return folhas;
}

TEST_F(JanelaTest, GrowsWithoutOverlapsAndNeverNeedsMoreThanTheBaseSize) {
  Mostrar();
  EXPECT_LE(fForm->minimumSizeHint().width(), 946);
  EXPECT_LE(fForm->minimumSizeHint().height(), 430);
  int larguraBase = 0;
  for (QSize tamanho : {QSize(946, 430), QSize(1400, 800)}) {
    fForm->resize(tamanho);
    QApplication::processEvents();
    const QList<QWidget*> folhas = Folhas(fForm.get());
    ASSERT_GE(folhas.size(), 38);
    for (qsizetype i = 0; i < folhas.size(); ++i) {
      const QRect a(folhas[i]->mapTo(fForm.get(), QPoint(0, 0)), folhas[i]->size());
      EXPECT_TRUE(fForm->rect().contains(a)) << folhas[i]->objectName().toStdString();
      for (qsizetype j = i + 1; j < folhas.size(); ++j) {
        const QRect b(folhas[j]->mapTo(fForm.get(), QPoint(0, 0)), folhas[j]->size());
        EXPECT_FALSE(a.intersects(b)) << folhas[i]->objectName().toStdString() << " / "
                                      << folhas[j]->objectName().toStdString();
      }
    }
    const int largura = Controle<TEdit>("EditFornDes")->width();
    EXPECT_GT(largura, larguraBase);
    larguraBase = largura;
  }
}

TEST_F(JanelaTest, TabVisitsTheFiltersInOrderAndSkipsButtonsAndDescriptions) {
  Mostrar();
  fForm->FocusControl(fForm->DTAte);
  const QStringList esperada{"EditEmp",  "EditForn",   "EditDep",   "EditSecp",     "EditMarca",
                             "EditFam",  "EditCat",    "EditSCat",  "EditPro",      "rgSitEstoque",
                             "ComboApr", "ComboOrdem", "rgFormato", "bbSelecionar", "DTAte"};
  QStringList visitados;
  for (qsizetype i = 0; i < esperada.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visitados.append(fForm->ActiveControl() ? fForm->ActiveControl()->objectName() : "?");
  }
  EXPECT_EQ(visitados, esperada);
}

TEST_F(JanelaTest, TabFromAClickedButtonOrDescriptionGoesToTheFieldAfterItsCode) {
  Mostrar();
  const QStringList proximos{"EditForn", "EditDep",  "EditSecp", "EditMarca",   "EditFam",
                             "EditCat",  "EditSCat", "EditPro",  "rgSitEstoque"};
  for (qsizetype i = 0; i < proximos.size(); ++i) {
    const QString linha = QString::fromLatin1(kCodigos[i]).mid(4);
    for (const QString& nome : {"bb" + linha, "Edit" + linha + "Des"}) {
      SCOPED_TRACE(nome.toStdString());
      auto* clicado = fForm->findChild<QWidget*>(nome);
      QTest::mouseClick(clicado, Qt::LeftButton, {}, QPoint(5, 5));
      ASSERT_EQ(fForm->ActiveControl(), clicado);
      QTest::keyClick(clicado, Qt::Key_Tab);
      ASSERT_NE(fForm->ActiveControl(), nullptr);
      EXPECT_EQ(fForm->ActiveControl()->objectName(), proximos[i]);
    }
  }
}

// The fourteen parameters as the viewer receives them, with the defaults of an untouched window.
QStringList Parametros(const QMap<QString, QString>& diferentes) {
  QStringList parametros;
  for (const char* chave :
       {"P_DTDE", "P_USU", "P_EMP", "P_FORN", "P_DEPP", "P_SECP", "P_MARCA", "P_FAM", "P_CAT",
        "P_SCAT", "P_PRO", "P_SITEST", "P_AGRUP", "P_ORDEM"}) {
    const QString k = QString::fromLatin1(chave);
    const QString padrao = k == "P_DTDE" ? "2024-03-31" : k == "P_USU" ? "7" : "0";
    parametros.append(k + "=" + diferentes.value(k, padrao));
  }
  return parametros;
}

struct Impressao {
  const char* descricao;
  std::function<void(TFormControleInventario*)> preparar;
  const char* formato;
  QMap<QString, QString> parametros;
};

void PrintTo(const Impressao& i, std::ostream* os) {
  *os << i.descricao;
}

class ImpressaoTest : public JanelaTest, public ::testing::WithParamInterface<Impressao> {};

TEST_P(ImpressaoTest, StartsTheViewerWithTheReportTheFormatAndTheFourteenParameters) {
  const Impressao& caso = GetParam();
  JavaGravador java;
  fForm->CodigoFuncionarioLogado = 7;
  fForm->DTAte->SetDateTime(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
  caso.preparar(fForm.get());
  QTest::mouseClick(fForm->bbSelecionar, Qt::LeftButton);
  const QStringList argumentos = java.Argumentos();
  ASSERT_EQ(argumentos.size(), 20) << argumentos.join(' ').toStdString();
  EXPECT_TRUE(argumentos[3].endsWith("/relatorios/zl_trevalis_novo"));
  EXPECT_EQ(argumentos[4], caso.formato);
  EXPECT_EQ(argumentos[5], "N");
  EXPECT_EQ(argumentos.mid(6), Parametros(caso.parametros));
}

void Digitar(QWidget* w, const QString& texto) {
  w->setFocus();
  QTest::keyClicks(w, texto);
}

INSTANTIATE_TEST_SUITE_P(
    Filtros, ImpressaoTest,
    ::testing::Values(
        Impressao{"defaults", [](auto*) {}, "VIS", {}},
        Impressao{
            "leading zeros", [](auto* f) { Digitar(f->EditEmp, "007"); }, "VIS", {{"P_EMP", "7"}}},
        Impressao{"the ends of 32 bits",
                  [](auto* f) {
                    f->EditPro->SetText("2147483647");
                    f->EditEmp->SetText("-2147483648");
                  },
                  "VIS",
                  {{"P_PRO", "2147483647"}, {"P_EMP", "-2147483648"}}},
        Impressao{"every code field in its own parameter",
                  [](auto* f) {
                    int codigo = 1;
                    for (TEdit* e : {f->EditEmp, f->EditForn, f->EditDep, f->EditSecp, f->EditMarca,
                                     f->EditFam, f->EditCat, f->EditSCat, f->EditPro}) {
                      e->SetText(QString::number(codigo++));
                    }
                  },
                  "VIS",
                  {{"P_EMP", "1"},
                   {"P_FORN", "2"},
                   {"P_DEPP", "3"},
                   {"P_SECP", "4"},
                   {"P_MARCA", "5"},
                   {"P_FAM", "6"},
                   {"P_CAT", "7"},
                   {"P_SCAT", "8"},
                   {"P_PRO", "9"}}},
        Impressao{"PDF", [](auto* f) { f->rgFormato->SetItemIndex(1); }, "PDF", {}},
        Impressao{"Excel", [](auto* f) { f->rgFormato->SetItemIndex(2); }, "XLS", {}},
        Impressao{"condition",
                  [](auto* f) { f->rgSitEstoque->SetItemIndex(2); },
                  "VIS",
                  {{"P_SITEST", "2"}}},
        Impressao{"grouping by product",
                  [](auto* f) { f->ComboApr->SetItemIndex(2); },
                  "VIS",
                  {{"P_AGRUP", "2"}}},
        Impressao{"the empty order item",
                  [](auto* f) { f->ComboOrdem->SetItemIndex(2); },
                  "VIS",
                  {{"P_ORDEM", "2"}}},
        Impressao{"the empty order item picked from the list",
                  [](auto* f) {
                    f->ComboOrdem->showPopup();
                    f->ComboOrdem->view()->setCurrentIndex(f->ComboOrdem->model()->index(2, 0));
                    QTest::keyClick(f->ComboOrdem->view(), Qt::Key_Return);
                  },
                  "VIS",
                  {{"P_ORDEM", "2"}}},
        Impressao{"the selected item picked again from the list after typing",
                  [](auto* f) {
                    Digitar(f->ComboApr, "Marca");
                    f->ComboApr->showPopup();
                    QTest::keyClick(f->ComboApr->view(), Qt::Key_Return);
                  },
                  "VIS",
                  {}},
        Impressao{"a date picked at midnight",
                  [](auto* f) { f->DTAte->SetDateTime(QDateTime(QDate(2024, 3, 31), QTime())); },
                  "VIS",
                  {}},
        Impressao{"a date picked a second before midnight",
                  [](auto* f) {
                    f->DTAte->SetDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
                  },
                  "VIS",
                  {}},
        Impressao{"no employee after a failed start",
                  [](auto* f) { f->CodigoFuncionarioLogado = 0; },
                  "VIS",
                  {{"P_USU", "0"}}}),
    [](const auto& info) { return "Caso" + std::to_string(info.index); });

// A whole number beyond the parameter's 32 bits, or a text pasted and printed before the field was
// left, cannot be a code: the report must not cover every row instead, so the print stops and
// says which field holds it.
TEST_F(JanelaTest, ATextThatIsNoCodeStopsThePrintNamingItsField) {
  const struct {
    const char* campo;
    const char* texto;
    const char* rotulo;
  } casos[] = {{"EditForn", "99999999999", "Fornecedor"},
               {"EditPro", "2147483648", "Produto"},
               {"EditEmp", "-2147483649", "Empresa"},
               {"EditSCat", "+000099999999999", "Sub-Categoria"},
               {"EditForn", "1645 ", "Fornecedor"},
               {"EditForn", "1,2", "Fornecedor"},
               {"EditMarca", "1.645", "Marca"},
               {"EditDep", "abc", "Departamento"},
               // Without a session no lookup finds row 0, and 0 is every row to the report.
               {"EditDep", "0", "Departamento"},
               {"EditEmp", "00", "Empresa"},
               {"EditSecp", "+0", "Seção"},
               {"EditCat", "-0", "Categoria"}};
  JavaGravador java;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.campo);
    auto* edit = Controle<TEdit>(caso.campo);
    edit->SetText(QString::fromLatin1(caso.texto));
    CaixaDeErro caixa;
    AceitarCaixaDeErro(caixa);
    QTest::mouseClick(fForm->bbSelecionar, Qt::LeftButton);
    ASSERT_TRUE(caixa.mostrada);
    EXPECT_TRUE(caixa.texto.contains(QString::fromLatin1(caso.texto))) << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.texto.contains(QString::fromUtf8(caso.rotulo))) << caixa.texto.toStdString();
    EXPECT_EQ(edit->Text(), caso.texto);
    edit->SetText(QString());
  }
  EXPECT_TRUE(java.Argumentos().isEmpty());
}

// How the user prints after typing into a list.
enum class Modo { AltIDeUmaVez, CliqueDeUmaVez, TabEAltI };

std::ostream& operator<<(std::ostream& os, Modo m) {
  return os << (m == Modo::AltIDeUmaVez     ? "Alt+I at once"
                : m == Modo::CliqueDeUmaVez ? "a click at once"
                                            : "Tab, then Alt+I");
}

// A text typed over a list's own, and the item it names.
struct Digitado {
  const char* lista;  // the object name
  const char* texto;
  int item;
  const char* parametro;
};

void PrintTo(const Digitado& d, std::ostream* os) {
  *os << d.lista << " \"" << d.texto << "\"";
}

class ListaDigitadaTest : public JanelaTest {
 protected:
  TComboBox* Lista(const char* nome) { return Controle<TComboBox>(nome); }
  // Replaces the list's text with the typed one, a key press for each character, as typed.
  void DigitarNaLista(TComboBox* lista, const QString& texto) {
    fForm->FocusControl(lista);
    ASSERT_EQ(fForm->ActiveControl(), lista);
    QWidget* edicao = QApplication::focusWidget();
    QTest::keyClick(edicao, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edicao, Qt::Key_Backspace);
    for (QChar c : texto) {
      QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edicao, &tecla);
    }
    ASSERT_EQ(lista->currentText(), texto);
  }
  void Imprimir(Modo modo) {
    if (modo == Modo::TabEAltI) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (modo == Modo::CliqueDeUmaVez) {
      QTest::mouseClick(fForm->bbSelecionar, Qt::LeftButton);
    } else {
      QTest::keyClick(fForm.get(), Qt::Key_I, Qt::AltModifier);
    }
  }
};

class ItemDigitadoTest : public ListaDigitadaTest,
                         public ::testing::WithParamInterface<std::tuple<Digitado, Modo>> {};

// A typed text names the item whatever its case and accents: the viewer gets that item, and the
// list shows it.
TEST_P(ItemDigitadoTest, PrintsTheItemTheTypedTextNamesAndShowsIt) {
  const auto& [caso, modo] = GetParam();
  JavaGravador java;
  fForm->CodigoFuncionarioLogado = 7;
  fForm->DTAte->SetDateTime(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
  Mostrar();
  TComboBox* lista = Lista(caso.lista);
  DigitarNaLista(lista, QString::fromUtf8(caso.texto));
  Imprimir(modo);
  // An access key clicks the button a moment later, from the event loop.
  QDeadlineTimer prazo(5000);
  while (!java.Lancado() && !prazo.hasExpired()) QTest::qWait(20);
  const QStringList argumentos = java.Argumentos();
  ASSERT_EQ(argumentos.size(), 20) << argumentos.join(' ').toStdString();
  EXPECT_EQ(argumentos.mid(6),
            Parametros({{QString::fromLatin1(caso.parametro), QString::number(caso.item)}}));
  EXPECT_EQ(lista->ItemIndex(), caso.item);
  EXPECT_EQ(lista->currentText(), lista->itemText(caso.item));
}

INSTANTIATE_TEST_SUITE_P(
    Listas, ItemDigitadoTest,
    ::testing::Combine(::testing::Values(Digitado{"ComboApr", "Fornecedor", 1, "P_AGRUP"},
                                         Digitado{"ComboApr", "produto", 2, "P_AGRUP"},
                                         Digitado{"ComboApr", "GERAL", 0, "P_AGRUP"},
                                         Digitado{"ComboApr", "Fornécedor", 1, "P_AGRUP"},
                                         Digitado{"ComboOrdem", "Cód.Produto", 1, "P_ORDEM"},
                                         Digitado{"ComboOrdem", "cód.produto", 1, "P_ORDEM"},
                                         Digitado{"ComboOrdem", "COD.PRODUTO", 1, "P_ORDEM"},
                                         Digitado{"ComboOrdem", "dêsc.produto", 0, "P_ORDEM"},
                                         Digitado{"ComboOrdem", "", 2, "P_ORDEM"}),
                       ::testing::Values(Modo::AltIDeUmaVez, Modo::CliqueDeUmaVez, Modo::TabEAltI)),
    [](const auto& caso) { return "Caso" + std::to_string(caso.index); });

// A typed text that names no item is not printed as another choice: the print stops, naming the
// list, and the text stays as typed.
TEST_F(ListaDigitadaTest, ATextThatNamesNoItemStopsThePrintNamingItsList) {
  const struct {
    const char* lista;
    const char* texto;
    const char* rotulo;
  } casos[] = {{"ComboApr", "Marca", "Agrupamento"},    {"ComboApr", "", "Agrupamento"},
               {"ComboApr", " Geral", "Agrupamento"},   {"ComboOrdem", "Preço", "Ordem"},
               {"ComboOrdem", "Cód.Produto ", "Ordem"}, {"ComboOrdem", "Cód Produto", "Ordem"}};
  JavaGravador java;
  Mostrar();
  for (const auto& caso : casos) {
    for (Modo modo : {Modo::AltIDeUmaVez, Modo::CliqueDeUmaVez, Modo::TabEAltI}) {
      SCOPED_TRACE(testing::Message() << caso.lista << " \"" << caso.texto << "\", " << modo);
      TComboBox* lista = Lista(caso.lista);
      DigitarNaLista(lista, QString::fromUtf8(caso.texto));
      CaixaDeErro caixa;
      AceitarCaixaDeErro(caixa);
      Imprimir(modo);
      QDeadlineTimer prazo(5000);
      while (!caixa.mostrada && !prazo.hasExpired()) QTest::qWait(20);
      ASSERT_TRUE(caixa.mostrada);
      EXPECT_TRUE(caixa.texto.contains(QString::fromUtf8(caso.rotulo)))
          << caixa.texto.toStdString();
      EXPECT_TRUE(caixa.texto.contains(QString::fromUtf8(caso.texto))) << caixa.texto.toStdString();
      EXPECT_EQ(lista->currentText(), QString::fromUtf8(caso.texto));
      EXPECT_EQ(lista->ItemIndex(), -1);
      lista->SetItemIndex(0);
      QApplication::setActiveWindow(fForm.get());
      ASSERT_TRUE(QTest::qWaitForWindowActive(fForm.get()));
    }
  }
  EXPECT_TRUE(java.Argumentos().isEmpty());
}

TEST_F(JanelaTest, AltIPressesImprimir) {
  JavaGravador java;
  Mostrar();
  QTest::keyClick(fForm.get(), Qt::Key_I, Qt::AltModifier);
  // An access key clicks the button a moment later, from the event loop.
  QDeadlineTimer prazo(5000);
  while (!java.Lancado() && !prazo.hasExpired()) QTest::qWait(20);
  EXPECT_EQ(java.Argumentos().value(4), "VIS");
}
}  // namespace
