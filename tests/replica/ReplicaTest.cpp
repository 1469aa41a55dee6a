// Trevalis and its viewer on a primary with a streaming standby of it.
#include "app/UnPrincipal.h"
#include "common/UnDM.h"
#include "lookup/EventosLooKup.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "report/UnRelatorioJasper.h"
#include "tests/support/Banco.h"
#include "tests/support/CasaTemporaria.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"
#include "tests/support/RegistroDeLogins.h"
#include "tests/support/Replica.h"
#include "viewer/Visualizador.h"
#include "viewer/previa/JanelaPrevia.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <ostream>
#include <utility>

namespace {
const QRegularExpression kLinhaDaReplica(
    QStringLiteral(R"(Dados da réplica até (\d\d/\d\d/\d{4} \d\d:\d\d:\d\d))"));

class ReplicaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sReplica = std::make_unique<banco::Replica>(); }
  static void TearDownTestSuite() { sReplica.reset(); }
  static banco::Replica& Replica() { return *sReplica; }

  // Both servers, the primary first: the standby is chosen for what it is, not for its place.
  static QString Servidores() { return banco::Host() + QStringLiteral(",localhost"); }
  static QString Portas() { return banco::Porta() + u',' + Replica().Porta(); }

  // The viewer's environment as Trevalis hands a session on `servidores` and `portas` over to
  // it, without a screen, its documents in a temporary home.
  QProcessEnvironment Ambiente(const QString& servidores, const QString& portas) const {
    TDM sessao;
    const std::pair<const char*, QString> parametros[] = {{"server", servidores},
                                                          {"port", portas},
                                                          {"user_name", banco::UsuarioLeitura()},
                                                          {"password", banco::SenhaLeitura()},
                                                          {"database", banco::Banco()}};
    for (const auto& [nome, valor] : parametros) sessao.FDConnection1.SetParam(nome, valor);
    TDM* anterior = DM;
    DM = &sessao;
    QProcessEnvironment ambiente = TRelatorioVisualizador::AmbienteDaSessao();
    DM = anterior;
    for (const char* variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME",
                                 "XDG_DOCUMENTS_DIR"}) {
      ambiente.remove(QString::fromLatin1(variavel));
    }
    ambiente.insert("HOME", fCasa.path());
    return ambiente;
  }
  static QStringList Argumentos(const QString& relatorio, const QString& formato,
                                const QStringList& pecas) {
    return QStringList{"Zelmora",
                       QCoreApplication::applicationDirPath() + "/relatorios/" + relatorio, formato,
                       "N"} +
           pecas;
  }
  // The viewer started; the caller waits for it.
  static void Iniciar(QProcess& visualizador, const QProcessEnvironment& ambiente,
                      const QStringList& argumentos) {
    visualizador.setProcessEnvironment(ambiente);
    visualizador.start(QCoreApplication::applicationDirPath() + "/trevalis-visualizador",
                       argumentos);
  }
  // The stock report of one product as text: the PDF as pdftotext reads it, the workbook's cells
  // as a reader of its own lists them, any other format as it stands.
  QString Estoque(const QProcessEnvironment& ambiente, const QString& formato,
                  const QString& produto) const {
    QProcess visualizador;
    Iniciar(visualizador, ambiente,
            Argumentos("zl_trevalis_novo", formato,
                       {"P_DTDE=2024-03-31", "P_USU=7", "P_PRO=" + produto}));
    EXPECT_TRUE(visualizador.waitForFinished(60'000));
    EXPECT_EQ(visualizador.exitCode(), 0) << visualizador.readAllStandardError().toStdString();
    const QString arquivo = QString::fromLocal8Bit(visualizador.readAllStandardOutput()).trimmed();
    const QStringList leitores[] = {
        {"PDF", "pdftotext", "-layout", arquivo, "-"},
        {"XLS", "python3", QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_xlsx.py"),
         arquivo}};
    for (const QStringList& leitura : leitores) {
      if (leitura.first() != formato) continue;
      QProcess leitor;
      leitor.start(leitura[1], leitura.mid(2));
      EXPECT_TRUE(leitor.waitForFinished(60'000));
      EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
      return QString::fromUtf8(leitor.readAllStandardOutput());
    }
    QFile texto(arquivo);
    EXPECT_TRUE(texto.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    return QString::fromUtf8(texto.readAll());
  }
  QDir Documentos() const { return QDir(fCasa.path() + "/Documents/Trevalis"); }

  QTemporaryDir fCasa;

 private:
  static std::unique_ptr<banco::Replica> sReplica;
};
std::unique_ptr<banco::Replica> ReplicaTest::sReplica;

struct CasoCabecalho {
  const char* nome;
  bool comReplica;  // both servers; otherwise the primary alone
  const char* formato;
  const char* atributos = nullptr;  // the site's PGTARGETSESSIONATTRS
  bool linhaDaReplica = comReplica;
};
void PrintTo(const CasoCabecalho& caso, std::ostream* os) {
  *os << caso.nome;
}

class CabecalhoReplicaTest : public ReplicaTest,
                             public ::testing::WithParamInterface<CasoCabecalho> {};

TEST_P(CabecalhoReplicaTest, AReportMadeOnTheStandbySaysUpToWhenItsDataReach) {
  const CasoCabecalho& caso = GetParam();
  QProcessEnvironment ambiente =
      caso.comReplica ? Ambiente(Servidores(), Portas()) : Ambiente(banco::Host(), banco::Porta());
  if (caso.atributos) ambiente.insert("PGTARGETSESSIONATTRS", caso.atributos);
  // A standby knows up to when its data reach once it has replayed a transaction since it
  // started.
  if (caso.comReplica) Replica().ReproduzirTransacao();
  const QString texto = Estoque(ambiente, caso.formato, "1");
  EXPECT_TRUE(texto.contains("Posição de Estoque")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Emitido em: "));
  EXPECT_EQ(texto.contains(kLinhaDaReplica), caso.linhaDaReplica) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, CabecalhoReplicaTest,
                         ::testing::Values(CasoCabecalho{"standby_csv", true, "CSV"},
                                           CasoCabecalho{"standby_pdf", true, "PDF"},
                                           CasoCabecalho{"standby_xlsx", true, "XLS"},
                                           CasoCabecalho{"standby_txt", true, "TXT"},
                                           CasoCabecalho{"standby_html", true, "HTML"},
                                           CasoCabecalho{"primary_csv", false, "CSV"},
                                           CasoCabecalho{"primary_pdf", false, "PDF"},
                                           CasoCabecalho{"site_asks_for_the_primary", true, "CSV",
                                                         "primary", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ReplicaTest, ARowWrittenOnThePrimaryIsInTheStandbysReportOnceReplayed) {
  const QDateTime antes = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
  const auto apagar =
      qScopeGuard([] { banco::ExecutarComoAdmin("delete from pro where procod = 999999001"); });
  banco::ExecutarComoAdmin(
      "insert into pro select 999999001, 'Produto da réplica', profamcod, proforparcod,"
      " prodeppcod, prosecpcod, procatcod, proscatcod, promarcascod from pro where procod = 1");
  Replica().AguardarReproducao();
  const QString texto =
      Estoque(Ambiente(QStringLiteral("localhost"), Replica().Porta()), "CSV", "999999001");
  EXPECT_TRUE(texto.contains("\r\n999999001;Produto da réplica;0,000\r\n")) << texto.toStdString();
  const QRegularExpressionMatch ate = kLinhaDaReplica.match(texto);
  ASSERT_TRUE(ate.hasMatch()) << texto.toStdString();
  const QDateTime reproduzido =
      QDateTime::fromString(ate.captured(1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  EXPECT_GE(reproduzido, antes);
  EXPECT_LE(reproduzido, QDateTime::currentDateTime());
}

// The standby is taken, logging in only where the walk must ask: with the standby first, once;
// with the primary first, on the primary (kept until a standby answers) and on the standby.
TEST_F(ReplicaTest, TheStandbyIsTakenWithOneLoginPerServerAsked) {
  const banco::LoginProprio login("trv_logins_rep", "senha-rep-1");
  Replica().AguardarReproducao();
  const banco::RegistroDeLogins registro({Replica().Log()});
  const struct {
    const char* nome;
    QString servidores;
    QString portas;
    int logins;
  } casos[] = {
      {"standby first", "localhost," + banco::Host(), Replica().Porta() + u',' + banco::Porta(), 1},
      {"primary first", Servidores(), Portas(), 2}};
  for (const auto& caso : casos) {
    const int antes = registro.Logins("trv_logins_rep");
    TFDConnection conexao;
    const std::pair<const char*, QString> parametros[] = {{"server", caso.servidores},
                                                          {"port", caso.portas},
                                                          {"user_name", "trv_logins_rep"},
                                                          {"password", "senha-rep-1"},
                                                          {"database", banco::Banco()}};
    for (const auto& [nome, valor] : parametros) conexao.SetParam(nome, valor);
    ASSERT_NO_THROW(conexao.Open()) << caso.nome;
    EXPECT_EQ(banco::ExecutarEm(conexao.Handle(), "select pg_is_in_recovery()"), "t") << caso.nome;
    EXPECT_EQ(registro.Logins("trv_logins_rep") - antes, caso.logins) << caso.nome;
  }
}

// This process's session variables on both servers for the life of the object, as the viewer
// receives them.
class SessaoNosDoisServidores {
 public:
  SessaoNosDoisServidores(const QString& servidores, const QString& portas)
      : fHost(qgetenv("PGHOST")), fPorta(qgetenv("PGPORT")) {
    qputenv("PGHOST", servidores.toLocal8Bit());
    qputenv("PGPORT", portas.toLocal8Bit());
  }
  ~SessaoNosDoisServidores() {
    qputenv("PGHOST", fHost);
    qputenv("PGPORT", fPorta);
  }
  SessaoNosDoisServidores(const SessaoNosDoisServidores&) = delete;
  SessaoNosDoisServidores& operator=(const SessaoNosDoisServidores&) = delete;

 private:
  QByteArray fHost;
  QByteArray fPorta;
};

// The preview reads through a cursor in a read-only transaction, which a standby serves, slice
// after slice to the last page.
TEST_F(ReplicaTest, ThePreviewLoadsEveryPageOnTheStandby) {
  const CasaTemporaria casa;
  const SessaoNosDoisServidores sessao(Servidores(), Portas());
  Replica().ReproduzirTransacao();
  TJanelaPrevia previa(std::make_unique<TRelatorioPreparado>(
      LerPedido(Argumentos("zl_trevalis_novo", "VIS", {"P_DTDE=2099-12-31", "P_USU=7"}))));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return previa.Carga().Estado() != TCargaPaginas::TEstado::Carregando; }, 60000));
  ASSERT_EQ(previa.Carga().Estado(), TCargaPaginas::TEstado::Concluida)
      << previa.Erro().toStdString();
  EXPECT_GT(previa.Carga().Paginas().Quantidade(), 5);
  QString cabecalho;
  for (const TItemPagina& item : previa.Carga().Paginas().Pagina(0).itens) {
    cabecalho += item.texto + u'\n';
  }
  EXPECT_TRUE(cabecalho.contains(kLinhaDaReplica)) << cabecalho.toStdString();
}

// A preview opened while the standby is down reads on the primary; a file exported from it once
// the standby is back is made on the standby, and its header says so.
TEST_F(ReplicaTest, AFileExportedFromThePreviewHasTheHeaderOfItsOwnServer) {
  const CasaTemporaria casa;
  const QString servidores = Servidores();
  const QString portas = Portas();
  Replica().Parar();
  std::unique_ptr<TJanelaPrevia> previa;
  {
    const SessaoNosDoisServidores sessao(servidores, portas);
    previa = std::make_unique<TJanelaPrevia>(std::make_unique<TRelatorioPreparado>(LerPedido(
        Argumentos("zl_trevalis_novo", "VIS", {"P_DTDE=2024-03-31", "P_USU=7", "P_PRO=1"}))));
  }
  Replica().Iniciar();
  Replica().ReproduzirTransacao();
  const SessaoNosDoisServidores sessao(servidores, portas);
  previa->findChild<QAction*>(QStringLiteral("acExportarCSV"))->trigger();
  const QString mensagem = previa->statusBar()->currentMessage();
  ASSERT_TRUE(mensagem.startsWith("Relatório salvo em ")) << mensagem.toStdString();
  QFile csv(mensagem.mid(19));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << mensagem.toStdString();
  const QString texto = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(texto.contains(kLinhaDaReplica)) << texto.toStdString();
}

// Waits until the standby runs a query whose text has `trecho`; fails the test after a minute.
void AguardarConsultaNaReplica(const QString& porta, const QString& trecho) {
  const QString ativas = QStringLiteral(
                             "select count(*) from pg_stat_activity where state = 'active'"
                             " and pid <> pg_backend_pid() and position('%1' in query) > 0")
                             .arg(trecho);
  QElapsedTimer relogio;
  relogio.start();
  while (banco::ConsultarComoAdmin(ativas, porta) == u"0") {
    if (relogio.hasExpired(60'000)) {
      ADD_FAILURE() << "the query never ran on the standby";
      return;
    }
    QThread::msleep(20);
  }
}

TEST_F(ReplicaTest, AReportTheStandbyCancelsForItsReplayIsOneClearErrorAndNoFile) {
  QProcess visualizador;
  Iniciar(visualizador, Ambiente(QStringLiteral("localhost"), Replica().Porta()),
          Argumentos("teste_replica_conflito", "CSV", {}));
  AguardarConsultaNaReplica(Replica().Porta(), QStringLiteral("pg_sleep(60)"));
  // The lock the primary takes reaches the standby, whose replay must wait for the report.
  banco::ExecutarComoAdmin("begin; lock table pro in access exclusive mode; commit");
  ASSERT_TRUE(visualizador.waitForFinished(60'000));
  EXPECT_EQ(visualizador.exitCode(), 1);
  EXPECT_EQ(QString::fromUtf8(visualizador.readAllStandardError()),
            "A réplica do banco de dados cancelou o relatório para aplicar as alterações do "
            "servidor principal; gere o relatório novamente ou no servidor principal.\n");
  EXPECT_TRUE(Documentos().isEmpty()) << Documentos().entryList().join(' ').toStdString();
}

// Records and closes any modal window that opens while it lives, so an unexpected error box is a
// failure rather than a test that hangs on it.
class ModaisAbertos {
 public:
  ModaisAbertos() {
    QObject::connect(&fRelogio, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      const auto* caixa = qobject_cast<QMessageBox*>(modal);
      fTextos.append(caixa ? caixa->text() : modal->windowTitle());
      modal->close();
    });
    fRelogio.start(10);
  }
  QStringList fTextos;

 private:
  QTimer fRelogio;
};

// The window as the parent application opens it, with both servers.
class JanelaReplicaTest : public ReplicaTest {
 protected:
  void SetUp() override {
    ReiniciarEstadoLookup();
    DM = fDM.get();
    SetCommandLine({"trevalis", Servidores(), Portas(), banco::UsuarioLeitura(),
                    banco::SenhaLeitura(), banco::Banco(), "1", "7"});
    fJanela = std::make_unique<TFormControleInventario>();
    ASSERT_TRUE(DM->FDConnection1.Connected());
    fJanela->show();
    QApplication::setActiveWindow(fJanela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fJanela.get()));
  }
  void TearDown() override {
    fJanela.reset();
    ProcessarEventos();
    DM = nullptr;
    SetCommandLine({});
  }
  // Whether the program's own session is on a standby.
  bool NaReplica() {
    TFDQuery consulta(&DM->FDConnection1);
    consulta.SetSQL("select pg_is_in_recovery()");
    consulta.Open();
    return consulta.Fields(0)->Value().AsBoolean();
  }
  // A supplier code typed over the field's text, then Tab, as a user would.
  void DigitarFornecedor(const QString& codigo) {
    fJanela->FocusControl(fJanela->EditForn);
    fJanela->EditForn->selectAll();
    QTest::keyClicks(fJanela->EditForn, codigo);
    QApplication::setActiveWindow(fJanela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fJanela.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // The supplier's name, read on the primary.
  static QString Fornecedor(int codigo) {
    return banco::ConsultarComoAdmin(
        QStringLiteral("select pardes from par join forn on forparcod = parcod where parcod = %1")
            .arg(codigo));
  }

  std::unique_ptr<TDM> fDM = std::make_unique<TDM>();
  std::unique_ptr<TFormControleInventario> fJanela;
};

TEST_F(JanelaReplicaTest, ReadsOnTheStandbyAndGoesOnOnThePrimaryWhenTheStandbyStops) {
  const int outro =
      banco::ConsultarComoAdmin("select min(forparcod) from forn where forparcod <> 12").toInt();
  ASSERT_FALSE(Fornecedor(outro).isEmpty());
  EXPECT_TRUE(NaReplica());
  Replica().Parar();
  {
    ModaisAbertos modais;
    DigitarFornecedor("12");
    EXPECT_EQ(modais.fTextos, QStringList());
  }
  EXPECT_EQ(fJanela->EditFornDes->Text(), Fornecedor(12));
  EXPECT_FALSE(NaReplica());

  {
    const banco::ServidorParado primarioParado;
    CaixaDeErro caixa;
    AceitarCaixaDeErro(caixa);
    DigitarFornecedor(QString::number(outro));
    EXPECT_TRUE(caixa.texto.startsWith(
        "Erro na abertura da tabela\r\rA conexão com o banco de dados foi perdida: "))
        << caixa.texto.toStdString();
    // libpq's reason names every server it tried.
    for (const QString& porta : {banco::Porta(), Replica().Porta()}) {
      EXPECT_TRUE(caixa.texto.contains("port " + porta + " failed")) << porta.toStdString();
    }
  }
  // With a server back, the next step works.
  DigitarFornecedor(QString::number(outro));
  EXPECT_EQ(fJanela->EditFornDes->Text(), Fornecedor(outro));
  Replica().Iniciar();
}
}  // namespace
