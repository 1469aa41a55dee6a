#include "app/UnPrincipal.h"
#include "common/Eventos.h"
#include "common/UnDM.h"
#include "platform/ui/Application.h"
#include "report/EventosJasper.h"
#include "tests/support/Banco.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"
#include "tests/support/ServidorMudo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <tuple>

namespace {
struct Inicio {
  const char* descricao;
  std::function<QStringList(QStringList)> argumentos;  // from the seven valid ones
  const char* mensagem;  // the error box's text, or a part of it; nullptr: no box
  int32_t empresa;
  int32_t funcionario;
  bool sessaoAberta;
};

void PrintTo(const Inicio& i, std::ostream* os) {
  *os << i.descricao;
}

QStringList Com(QStringList argumentos, int posicao, const QString& valor) {
  argumentos[posicao - 1] = valor;
  return argumentos;
}

// Each case as main runs it, the session started before the window is built, and with the window
// alone opening it.
class InicioTest : public ::testing::TestWithParam<std::tuple<Inicio, bool>> {
 protected:
  void SetUp() override {
    DM = fDM.get();
    FuncionarioLogado = 0;
  }
  void TearDown() override {
    DM = nullptr;
    FuncionarioLogado = 0;
    SetCommandLine({});
  }
  std::unique_ptr<TDM> fDM = std::make_unique<TDM>();
};

TEST_P(InicioTest, StartUpFailsAtTheFailingStepAndTheWindowOpensAllTheSame) {
  const auto& [caso, antecipada] = GetParam();
  const QStringList argumentos = caso.argumentos(banco::ArgumentosValidos());
  SetCommandLine(QStringList{"trevalis"} + argumentos);
  CaixaDeErro caixa;
  if (caso.mensagem) AceitarCaixaDeErro(caixa);

  if (antecipada) TFormControleInventario::AnteciparSessao();
  TFormControleInventario form;

  EXPECT_EQ(caixa.mostrada, caso.mensagem != nullptr);
  if (caso.mensagem) {
    EXPECT_EQ(caixa.titulo, ApplicationTitle());
    EXPECT_TRUE(caixa.texto.contains(QString::fromUtf8(caso.mensagem)))
        << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.texto.endsWith(u'.'));
    if (argumentos.size() > 3 && !argumentos[3].isEmpty()) {
      EXPECT_FALSE(caixa.texto.contains(argumentos[3])) << "the password was shown";
    }
  }
  EXPECT_EQ(form.CodigoEmpresaLogada, caso.empresa);
  EXPECT_EQ(form.CodigoFuncionarioLogado, caso.funcionario);
  EXPECT_EQ(FuncionarioLogado, caso.funcionario);
  EXPECT_EQ(DM->FDConnection1.Connected(), caso.sessaoAberta);
  // The window set-up runs only after a completed start-up: without it the code fields are plain
  // edits.
  EXPECT_EQ(form.DTAte->DateTime().date() == QDate::currentDate(), caso.sessaoAberta);
  EXPECT_EQ(bool(form.EditEmp->OnExit), caso.sessaoAberta);
  EXPECT_EQ(bool(form.bbPro->OnClick), caso.sessaoAberta);
  EXPECT_EQ(form.windowTitle(), "Controle de inventário");
  // The window's session and nothing else: no opening left behind an error, none still under
  // way that could log in later.
  EXPECT_TRUE(DM->FDConnection1.AwaitOpening(std::chrono::milliseconds(0)));
  EXPECT_TRUE(banco::EsperarSessoes(banco::UsuarioLeitura(), caso.sessaoAberta ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Argumentos, InicioTest,
                         ::testing::
                             Combine(
                                 ::testing::Values(
                                     Inicio{"seven valid arguments",
                                            [](QStringList a) { return a; }, nullptr, 1, 7, true},
                                     Inicio{"no arguments",
                                            [](QStringList) { return QStringList{}; },
                                            "'' não é um valor inteiro válido.", 0, 0, false},
                                     Inicio{"six arguments",
                                            [](QStringList a) { return a.mid(0, 6); },
                                            "'' não é um valor inteiro válido.", 1, 0, false},
                                     Inicio{"company 12a",
                                            [](QStringList a) { return Com(a, 6, "12a"); },
                                            "'12a' não é um valor inteiro válido.", 0, 0, false},
                                     Inicio{"company 99999999999",
                                            [](QStringList a) { return Com(a, 6, "99999999999"); },
                                            "'99999999999' não é um valor inteiro válido.",
                                            0, 0, false},
                                     Inicio{"employee 7x",
                                            [](QStringList a) { return Com(a, 7, "7x"); },
                                            "'7x' não é um valor inteiro válido.", 1, 0, false},
                                     Inicio{"company -3 is a signed integer",
                                            [](QStringList a) { return Com(a, 6, "-3"); },
                                            nullptr, -3, 7, true},
                                     Inicio{"eight and more arguments are ignored",
                                            [](QStringList a) {
                                              return a + QStringList{"extra", "-platform", "x"};
                                            },
                                            nullptr, 1, 7, true},
                                     Inicio{
                                         "unreachable server",
                                         [](QStringList
                                                a) { return Com(Com(a, 1, "127.0.0.1"), 2, "1"); },
                                         "Não foi possível conectar ao banco de dados", 1, 7,
                                         false},
                                     Inicio{
                                         "wrong password",
                                         [](QStringList a) { return Com(a, 4, "senha-errada-42"); },
                                         "Não foi possível conectar ao banco de dados", 1, 7,
                                         false},
                                     Inicio{"non-numeric port",
                                            [](QStringList a) { return Com(a, 2, "abc"); }, "abc",
                                            1, 7, false}),
                                 ::testing::Bool()),
                         [](const auto& info) {
                           QString nome = QString::fromUtf8(std::get<0>(info.param).descricao);
                           nome.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                           return nome.toStdString() +
                                  (std::get<1>(info.param) ? "_started_early" : "");
                         });

// A server that never answers: while the program waits for it, a window says so, and it is gone
// before the start-up fails as on any other failed connection, with the timeout paid once.
TEST(InicioLento, TheUserSeesThatTheProgramIsConnectingUntilTheOpeningEnds) {
  const ServidorMudo mudo;
  const VariavelTemporaria prazo("PGCONNECT_TIMEOUT", "2");
  TDM dm;
  DM = &dm;
  SetCommandLine({"trevalis", "127.0.0.1", mudo.Porta(), banco::UsuarioLeitura(),
                  banco::SenhaLeitura(), banco::Banco(), "1", "7"});
  QStringList avisos;
  bool avisoComACaixa = false;
  QTimer olhar;
  QObject::connect(&olhar, &QTimer::timeout, [&] {
    for (QWidget* janela : QApplication::topLevelWidgets()) {
      const auto* aviso = qobject_cast<QLabel*>(janela);
      if (!aviso || !aviso->isVisible() || aviso->objectName() != "Aviso") continue;
      if (!avisos.contains(aviso->text())) avisos << aviso->text();
      avisoComACaixa = avisoComACaixa || QApplication::activeModalWidget();
    }
  });
  olhar.start(20);
  CaixaDeErro caixa;
  AceitarCaixaDeErro(caixa);
  TFormControleInventario::AnteciparSessao();
  {
    TFormControleInventario form;
    EXPECT_FALSE(DM->FDConnection1.Connected());
  }
  EXPECT_EQ(avisos, QStringList{"Conectando ao banco de dados em 127.0.0.1…"});
  EXPECT_FALSE(avisoComACaixa);
  EXPECT_TRUE(caixa.texto.startsWith("Não foi possível conectar ao banco de dados"))
      << caixa.texto.toStdString();
  EXPECT_EQ(caixa.texto.count("timeout expired"), 1) << caixa.texto.toStdString();
  DM = nullptr;
  SetCommandLine({});
}
}  // namespace
