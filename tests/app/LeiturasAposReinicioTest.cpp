// The searches and the print manager after the server restarted, on the demo database.
#include "lookup/EventosLooKup.h"
#include "lookup/UnL.h"
#include "lookup/UnLAvanc.h"
#include "report/UnGerImpr.h"
#include "tests/support/Banco.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/Modal.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <ostream>

namespace {
constexpr const char* kListaDepartamentos =
    "select deppcod as Codigo, deppdes as Descrição from depp where deppdes like :0 "
    "order by deppdes";

// A read that opens its query on the data module's session and gives back what it showed.
struct Leitura {
  const char* nome;
  std::function<QString(TEdit& codigo, TEdit& descricao)> ler;
};
void PrintTo(const Leitura& leitura, std::ostream* os) {
  *os << leitura.nome;
}

QString MarcarOPrimeiro(TEdit& codigo, TEdit& descricao) {
  AoAbrirModal([](QWidget* janela) {
    auto* form = qobject_cast<TFormLAvanc*>(janela);
    ASSERT_NE(form, nullptr);
    form->QueryLoc.SetRecNo(1);
    QTest::keyClick(form->DBGridB, Qt::Key_Space);
    QTest::keyClick(form->DBGridB, Qt::Key_Return);
  });
  OnClickDoBotaoLookAvancado(nullptr, {&codigo}, {&descricao}, kListaDepartamentos, false, true,
                             true);
  return codigo.Text() + u'|' + descricao.Text();
}

QString EscolherOPrimeiro(TEdit& codigo, TEdit& descricao) {
  AoAbrirModal([](QWidget* janela) {
    auto* form = qobject_cast<TFormL*>(janela);
    ASSERT_NE(form, nullptr);
    form->QueryLoc.SetRecNo(1);
    QTest::keyClick(form->DBGridB, Qt::Key_Return);
  });
  OnClickDoBotaoLook(nullptr, {&codigo}, {&descricao}, kListaDepartamentos, false, true, true,
                     nullptr);
  return codigo.Text() + u'|' + descricao.Text();
}

// The binder of a code field that searches the typed code rather than resolving it; the code
// matches one department, which is taken without a window. The binder's handlers stay on its own
// code field, which goes with it.
QString FiltrarOCodigo(TEdit&, TEdit& descricao) {
  TEdit codigo;
  TBitBtn botao;
  TCriadorLookup lookup(&codigo, {&descricao}, &botao,
                        [](QObject*, uint8_t) { return QString::fromUtf8(kListaDepartamentos); });
  lookup.SetBuscaUnica(false);
  codigo.SetText(QStringLiteral("1"));
  codigo.OnExit(&codigo);
  return codigo.Text() + u'|' + descricao.Text();
}

QString ListarLayouts(TEdit&, TEdit&) {
  TFormGerImpr gerenciador;
  QString escolhido;
  AoAbrirModal([&](QWidget* janela) {
    escolhido = gerenciador.FDQueryLay.FieldByName(QStringLiteral("gerimprrelatorio"))->AsString();
    janela->close();
  });
  gerenciador.Executar(QStringLiteral("ROMANEIO"), QString());
  return escolhido;
}

// Each read starts from the lookup state's start values, so a search sorts alike both times.
class LeituraAposReinicio : public BancoTest, public ::testing::WithParamInterface<Leitura> {
 protected:
  void SetUp() override { ReiniciarEstadoLookup(); }
  void TearDown() override {
    ProcessarEventos();
    ReiniciarEstadoLookup();
  }
};

TEST_P(LeituraAposReinicio, OpensTheSessionAgainAndShowsWhatItShowedBefore) {
  TEdit codigo;
  TEdit descricao;
  const QString antes = GetParam().ler(codigo, descricao);
  ASSERT_FALSE(antes.isEmpty() || antes == u"|") << "nothing shown before the restart";
  codigo.SetText(QString());
  descricao.SetText(QString());
  ReiniciarEstadoLookup();
  banco::ReiniciarServidor();
  EXPECT_EQ(GetParam().ler(codigo, descricao), antes);
}

INSTANTIATE_TEST_SUITE_P(Leituras, LeituraAposReinicio,
                         ::testing::Values(Leitura{"SingleChoiceSearch", EscolherOPrimeiro},
                                           Leitura{"MultiSelectSearch", MarcarOPrimeiro},
                                           Leitura{"FilteredSearch", FiltrarOCodigo},
                                           Leitura{"PrintManagersLayouts", ListarLayouts}),
                         [](const auto& info) { return std::string(info.param.nome); });
}  // namespace
