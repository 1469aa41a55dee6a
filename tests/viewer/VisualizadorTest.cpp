// The viewer against a small database whose stock is known by hand, run as the real process.
#include "tests/support/Banco.h"
#include "tests/support/CasaTemporaria.h"
#include "tests/support/Modal.h"
#include "tests/support/QtGTest.h"
#include "viewer/ArquivoSaida.h"
#include "viewer/Visualizador.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <ostream>

namespace {
const QString kBanco = QStringLiteral("trevalis_relatorio_teste");

// Products 100 Arroz, 200 Feijão (supplier 10), 300 Café, 400 Sal (supplier 20). On 31/03/2024:
// Arroz 7 at company 1 and 5,5 at company 2; Feijão 4 - 4 = 0 at company 1; Café 2,25 - 3 = -0,75
// at company 2; Sal never moved. A movement after that day does not count.
const char* const kFixture = R"SQL(
insert into mun values (1, 'São Paulo', 'SP');
insert into par (parcod, pardes, parmuncod) values (1, 'Empresa Um', 1), (2, 'Empresa Dois', 1),
  (10, 'Fornecedor Dez', 1), (20, 'Fornecedor; "Vinte"', 1);
insert into emp values (1), (2);
insert into forn values (10), (20);
insert into depp values (1, 'Mercearia'), (2, 'Bebidas');
insert into secp values (1, 'Grãos', 1), (2, 'Quentes', 2);
insert into cat values (1, 'Cereais', 1), (2, 'Pós', 2);
insert into scat values (1, 'Tipo 1', 1), (2, 'Moídos', 2);
insert into marcas values (1, 'Marca A'), (2, 'Marca B');
insert into fam values (1, 'Família X');
insert into pro values (100, 'Arroz', 1, 10, 1, 1, 1, 1, 1), (200, 'Feijão', null, 10, 1, 1, 1, 1, 2),
  (300, 'Café', null, 20, 2, 2, 2, 2, 1), (400, 'Sal', null, 20, 2, 2, 2, 2, 2);
insert into movest values
  (1, 100, 1, '2024-01-10', 10), (2, 100, 2, '2024-02-01', 5.5), (3, 100, 1, '2024-03-15', -3),
  (4, 200, 1, '2024-01-20', 4), (5, 200, 1, '2024-03-01', -4),
  (6, 300, 2, '2024-02-10', 2.25), (7, 300, 2, '2024-03-20', -3),
  (8, 100, 1, '2024-04-10', 100);
)SQL";

QString Pasta() {
  return QCoreApplication::applicationDirPath();
}

QString Relatorio(const QString& nome) {
  return Pasta() + QStringLiteral("/relatorios/") + nome;
}

struct Execucao {
  int codigo = -1;
  QString saida;
  QString erro;
};

class VisualizadorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    banco::ExecutarComoAdmin("drop database if exists " + kBanco);
    banco::ExecutarComoAdmin("create database " + kBanco + " template template0 encoding 'UTF8'");
    QFile esquema(QStringLiteral(TREVALIS_SOURCE_DIR "/demo/schema.sql"));
    ASSERT_TRUE(esquema.open(QIODevice::ReadOnly));
    banco::ExecutarComoAdmin(QString::fromUtf8(esquema.readAll()), kBanco);
    banco::ExecutarComoAdmin(QString::fromUtf8(kFixture), kBanco);
  }
  static void TearDownTestSuite() {
    banco::ExecutarComoAdmin("drop database if exists " + kBanco + " with (force)");
  }

  // The viewer as a process without a screen, with its documents folder in a temporary home.
  Execucao Rodar(const QStringList& argumentos, const QString& porta = banco::Porta()) {
    QProcessEnvironment ambiente = AmbienteSemTela();
    ambiente.insert("PGPORT", porta);
    ambiente.insert("PGDATABASE", kBanco);
    return Rodar(argumentos, ambiente);
  }

  QProcessEnvironment AmbienteSemTela() const {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME",
                                 "XDG_DOCUMENTS_DIR"}) {
      ambiente.remove(QString::fromLatin1(variavel));
    }
    ambiente.insert("HOME", fCasa.path());
    return ambiente;
  }

  Execucao Rodar(const QStringList& argumentos, const QProcessEnvironment& ambiente) {
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(Pasta() + "/trevalis-visualizador", argumentos);
    EXPECT_TRUE(processo.waitForFinished(60000));
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
  }

  // The stock report for 31/03/2024 with the defaults, then `pecas`.
  Execucao Estoque(const QString& formato, const QStringList& pecas) {
    return Rodar(QStringList{"Zelmora", Relatorio("zl_trevalis_novo"), formato, "N",
                             "P_DTDE=2024-03-31", "P_USU=7"} +
                 pecas);
  }

  QString Documentos() const { return fCasa.path() + "/Documents/Trevalis"; }

  static QByteArray Conteudo(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
  }

  // The CSV's lines after the column titles.
  QStringList Linhas(const QStringList& pecas) {
    const Execucao execucao = Estoque("CSV", pecas);
    EXPECT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
    QStringList linhas = QString::fromUtf8(Conteudo(execucao.saida.trimmed())).split("\r\n");
    const qsizetype titulos = linhas.indexOf(QString()) + 1;
    EXPECT_GT(titulos, 0);
    linhas = linhas.mid(titulos + 1);
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
  }

  QTemporaryDir fCasa;
};

struct CasoEstoque {
  const char* nome;
  QStringList pecas;
  QStringList linhas;
};
void PrintTo(const CasoEstoque& caso, std::ostream* os) {
  *os << caso.nome;
}

class EstoqueTest : public VisualizadorTest, public ::testing::WithParamInterface<CasoEstoque> {};

TEST_P(EstoqueTest, LinesAndTotalsAsCountedByHand) {
  EXPECT_EQ(Linhas(GetParam().pecas), GetParam().linhas);
}

const QString kTodos[] = {"100;Arroz;12,500", "300;Café;-0,750", "200;Feijão;0,000",
                          "400;Sal;0,000"};

INSTANTIATE_TEST_SUITE_P(
    Casos, EstoqueTest,
    ::testing::Values(
        CasoEstoque{
            "defaults", {}, {kTodos[0], kTodos[1], kTodos[2], kTodos[3], "Total geral;;11,750"}},
        CasoEstoque{"by_code",
                    {"P_ORDEM=1"},
                    {kTodos[0], kTodos[2], kTodos[1], kTodos[3], "Total geral;;11,750"}},
        CasoEstoque{"order_minus_one_as_description",
                    {"P_ORDEM=-1", "P_AGRUP=-1"},
                    {kTodos[0], kTodos[1], kTodos[2], kTodos[3], "Total geral;;11,750"}},
        CasoEstoque{"positive", {"P_SITEST=1"}, {kTodos[0], "Total geral;;12,500"}},
        CasoEstoque{"zero_or_negative",
                    {"P_SITEST=2"},
                    {kTodos[1], kTodos[2], kTodos[3], "Total geral;;-0,750"}},
        CasoEstoque{"company",
                    {"P_EMP=2"},
                    {"100;Arroz;5,500", kTodos[1], kTodos[2], kTodos[3], "Total geral;;4,750"}},
        CasoEstoque{
            "before_any_movement",
            {"P_DTDE=2023-12-31"},
            {"100;Arroz;0,000", "300;Café;0,000", kTodos[2], kTodos[3], "Total geral;;0,000"}},
        CasoEstoque{"supplier", {"P_FORN=20"}, {kTodos[1], kTodos[3], "Total geral;;-0,750"}},
        CasoEstoque{"department", {"P_DEPP=1"}, {kTodos[0], kTodos[2], "Total geral;;12,500"}},
        CasoEstoque{"section", {"P_SECP=2"}, {kTodos[1], kTodos[3], "Total geral;;-0,750"}},
        CasoEstoque{"brand", {"P_MARCA=2"}, {kTodos[2], kTodos[3], "Total geral;;0,000"}},
        CasoEstoque{"family", {"P_FAM=1"}, {kTodos[0], "Total geral;;12,500"}},
        CasoEstoque{"category", {"P_CAT=1"}, {kTodos[0], kTodos[2], "Total geral;;12,500"}},
        CasoEstoque{"subcategory", {"P_SCAT=2"}, {kTodos[1], kTodos[3], "Total geral;;-0,750"}},
        CasoEstoque{"product", {"P_PRO=300"}, {kTodos[1], "Total geral;;-0,750"}},
        CasoEstoque{
            "grouped_by_supplier",
            {"P_AGRUP=1"},
            {"Fornecedor: 10 - Fornecedor Dez", kTodos[0], kTodos[2], "Total do fornecedor;;12,500",
             "\"Fornecedor: 20 - Fornecedor; \"\"Vinte\"\"\"", kTodos[1], kTodos[3],
             "Total do fornecedor;;-0,750", "Total geral;;11,750"}},
        CasoEstoque{"grouped_by_product_in_code_order",
                    {"P_AGRUP=2", "P_ORDEM=1", "P_SITEST=1"},
                    {"Produto: 100 - Arroz", "1;Empresa Um;7,000", "2;Empresa Dois;5,500",
                     "Total do produto;;12,500", "Total geral;;12,500"}},
        CasoEstoque{
            "grouped_by_product_with_no_movement",
            {"P_AGRUP=2", "P_PRO=400"},
            {"Produto: 400 - Sal", ";;0,000", "Total do produto;;0,000", "Total geral;;0,000"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(VisualizadorTest, CsvBytesAreExact) {
  const Execucao execucao = Estoque("CSV", {"P_EMP=1", "P_FORN=10", "P_SITEST=1"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  EXPECT_EQ(execucao.erro, QString());
  const QString caminho = execucao.saida.trimmed();
  EXPECT_TRUE(caminho.startsWith(Documentos() + "/zl_trevalis_novo-")) << caminho.toStdString();
  EXPECT_TRUE(caminho.endsWith(".csv"));
  QByteArray bytes = Conteudo(caminho);
  // The time it was made is the one line that changes.
  const qsizetype emitido = bytes.indexOf("Emitido em: ");
  ASSERT_GE(emitido, 0);
  bytes.replace(emitido + 12, 19, "dd/mm/aaaa hh:mm:ss");
  EXPECT_EQ(bytes,
            "\xEF\xBB\xBF"
            "Posição de Estoque\r\n"
            "Estoque do dia: 31/03/2024\r\n"
            "Usuário: 7\r\n"
            "Empresa: 1 - Empresa Um\r\n"
            "Fornecedor: 10 - Fornecedor Dez\r\n"
            "Departamento: Todos\r\nSeção: Todas\r\nMarca: Todas\r\nFamília: Todas\r\n"
            "Categoria: Todas\r\nSub-Categoria: Todas\r\nProduto: Todos\r\n"
            "Condição: Estoque Positivo\r\n"
            "Agrupamento: Geral\r\n"
            "Ordem: Desc.Produto\r\n"
            "Emitido em: dd/mm/aaaa hh:mm:ss\r\n"
            "\r\n"
            "Código;Descrição;Quantidade\r\n"
            "100;Arroz;7,000\r\n"
            "Total geral;;7,000\r\n");
}

TEST_F(VisualizadorTest, WorkbookHasTypedCellsFrozenTitlesAndWidths) {
  const Execucao execucao = Estoque("XLS", {"P_AGRUP=1", "P_FORN=10"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  const QString caminho = execucao.saida.trimmed();
  ASSERT_TRUE(caminho.endsWith(".xlsx"));
  QProcess leitor;
  leitor.start("python3",
               {QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_xlsx.py"), caminho});
  ASSERT_TRUE(leitor.waitForFinished(30000));
  ASSERT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
  const QStringList celulas = QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n');
  // Title, 15 header lines, a blank row, the column titles on row 18, frozen below them.
  for (const char* esperada :
       {"pane A19 frozen", "col 1-1 10.7109375", "col 2-2 60.7109375", "col 3-3 16.7109375",
        "A1\ts\tPosição de Estoque", "A3\ts\tUsuário: 7", "A18\ts\tCódigo", "C18\ts\tQuantidade",
        "A19\ts\tFornecedor: 10 - Fornecedor Dez", "A20\tn\t100", "B20\ts\tArroz", "C20\tn\t12.5",
        "A21\tn\t200", "C21\tn\t0", "A22\ts\tTotal do fornecedor", "C22\tn\t12.5",
        "A23\ts\tTotal geral", "C23\tn\t12.5"}) {
    EXPECT_TRUE(celulas.contains(QString::fromUtf8(esperada))) << esperada << "\n"
                                                               << celulas.join('\n').toStdString();
  }
}

TEST_F(VisualizadorTest, PlainFormatsAndNamesThatNeverOverwrite) {
  const Execucao texto = Estoque("TXT", {"P_PRO=100"});
  ASSERT_EQ(texto.codigo, 0) << texto.erro.toStdString();
  const QString linhasTexto = QString::fromUtf8(Conteudo(texto.saida.trimmed()));
  EXPECT_TRUE(linhasTexto.contains("       100 Arroz" + QString(56, ' ') + "          12,500\n"))
      << linhasTexto.toStdString();

  const Execucao html = Estoque("HTML", {"P_FORN=20"});
  ASSERT_EQ(html.codigo, 0) << html.erro.toStdString();
  const QString pagina = QString::fromUtf8(Conteudo(html.saida.trimmed()));
  EXPECT_TRUE(pagina.contains("<p>Fornecedor: 20 - Fornecedor; &quot;Vinte&quot;</p>"))
      << pagina.toStdString();
  EXPECT_TRUE(pagina.contains("<td class=\"n\">-0,750</td>"));
}

TEST_F(VisualizadorTest, TwoReportsInTheSameSecondGetTwoFiles) {
  const CasaTemporaria casa;
  const QDateTime quando(QDate(2024, 3, 31), QTime(10, 0));
  const QString primeiro = CriarArquivoSaida("rel", "csv", quando);
  const QString segundo = CriarArquivoSaida("rel", "csv", quando);
  EXPECT_EQ(primeiro, PastaSaida() + "/rel-20240331-100000.csv");
  EXPECT_EQ(segundo, PastaSaida() + "/rel-20240331-100000-2.csv");
}

struct CasoErro {
  const char* nome;
  QStringList argumentos;
  const char* mensagem;
};
void PrintTo(const CasoErro& caso, std::ostream* os) {
  *os << caso.nome;
}

class ErroTest : public VisualizadorTest, public ::testing::WithParamInterface<CasoErro> {};

// The same line goes to standard error without a screen and into the error window with one.
TEST_P(ErroTest, OneClearErrorAndNoFile) {
  const CasoErro& caso = GetParam();
  QStringList argumentos = caso.argumentos;
  argumentos.replaceInStrings("RELATORIO", Relatorio("zl_trevalis_novo"));
  const Execucao execucao = Rodar(argumentos);
  EXPECT_EQ(execucao.codigo, 1);
  EXPECT_EQ(execucao.saida, QString());
  EXPECT_EQ(execucao.erro, QString::fromUtf8(caso.mensagem) + "\n");

  EXPECT_FALSE(QDir(Documentos()).exists() && !QDir(Documentos()).isEmpty());

  const CasaTemporaria casa;
  CaixaDeErro caixa;
  AceitarCaixaDeErro(caixa);
  EXPECT_EQ(ExecutarVisualizador(argumentos, true), 1);
  EXPECT_TRUE(caixa.mostrada);
  EXPECT_EQ(caixa.texto, QString::fromUtf8(caso.mensagem));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ErroTest,
    ::testing::Values(
        CasoErro{"missing_report",
                 {"Zelmora", "/nao/existe/zl_x", "XLS", "N"},
                 "Arquivo de relatório não encontrado: /nao/existe/zl_x.json (No such file or "
                 "directory)."},
        CasoErro{"unknown_parameter",
                 {"Zelmora", "RELATORIO", "XLS", "N", "P_DTDE=2024-03-31", "P_NADA=1"},
                 "Parâmetro desconhecido: P_NADA."},
        CasoErro{"bad_date",
                 {"Zelmora", "RELATORIO", "XLS", "N", "P_DTDE=2024-02-30"},
                 "Valor inválido para o parâmetro P_DTDE: \"2024-02-30\" (esperado: uma data "
                 "aaaa-mm-dd)."},
        CasoErro{"no_printer",
                 {"Zelmora", "RELATORIO", "IMPR", "N", "P_DTDE=2024-03-31"},
                 "Nenhuma impressora está instalada; use o formato PDF e imprima o arquivo."},
        CasoErro{"too_few_arguments",
                 {"Zelmora"},
                 "Uso: trevalis-visualizador CONEXAO RELATORIO FORMATO VALIDACAO [CHAVE=valor "
                 "...]."}),
    [](const auto& info) { return std::string(info.param.nome); });

// What a program of poppler-utils prints about a file.
QString Poppler(const QString& programa, const QStringList& argumentos) {
  QProcess processo;
  processo.start(programa, argumentos);
  EXPECT_TRUE(processo.waitForFinished(60000)) << programa.toStdString();
  EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
  return QString::fromUtf8(processo.readAllStandardOutput());
}

TEST_F(VisualizadorTest, PdfReadsBackWithItsLinesTotalsTitleAndEmbeddedFonts) {
  const Execucao execucao = Estoque("PDF", {"P_AGRUP=1"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  const QString pdf = execucao.saida.trimmed();
  EXPECT_TRUE(pdf.startsWith(Documentos() + "/zl_trevalis_novo-")) << pdf.toStdString();
  EXPECT_TRUE(pdf.endsWith(".pdf"));

  QStringList linhas;
  for (const QString& linha : Poppler("pdftotext", {"-layout", pdf, "-"}).split('\n')) {
    linhas.append(linha.simplified());
  }
  for (const char* esperada :
       {"Posição de Estoque", "Fornecedor: 10 - Fornecedor Dez", "100 Arroz 12,500",
        "200 Feijão 0,000", "Total do fornecedor 12,500", "Fornecedor: 20 - Fornecedor; \"Vinte\"",
        "300 Café -0,750", "400 Sal 0,000", "Total do fornecedor -0,750", "Total geral 11,750",
        "Página 1 de 1"}) {
    EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperada))) << esperada << "\n"
                                                              << linhas.join('\n').toStdString();
  }
  EXPECT_TRUE(Poppler("pdfinfo", {pdf}).contains(QRegularExpression("Title: +Posição de Estoque")));
  // pdffonts: two title lines, then one per font; "emb" is the fifth column from the right.
  const QStringList fontes = Poppler("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(fontes.isEmpty());
  for (const QString& fonte : fontes) {
    const QStringList campos = fonte.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(campos.size(), 5);
    EXPECT_EQ(campos[campos.size() - 5], "yes") << fonte.toStdString();
  }
}

TEST_F(VisualizadorTest, PreviewWithoutAScreenIsOneClearError) {
  const Execucao execucao =
      Rodar({"Zelmora", Relatorio("zl_trevalis_novo"), "VIS", "N", "P_DTDE=2024-03-31"});
  EXPECT_EQ(execucao.codigo, 1);
  EXPECT_EQ(execucao.erro, "O formato VIS precisa de uma tela; use PDF, XLS, CSV, TXT ou HTML.\n");
  EXPECT_EQ(execucao.saida, QString());
}

TEST_F(VisualizadorTest, AFailedConnectionIsOneError) {
  const Execucao execucao =
      Rodar({"Zelmora", Relatorio("zl_trevalis_novo"), "XLS", "N", "P_DTDE=2024-03-31"}, "1");
  EXPECT_EQ(execucao.codigo, 1);
  EXPECT_TRUE(execucao.erro.startsWith("Não foi possível conectar ao banco de dados"))
      << execucao.erro.toStdString();
  EXPECT_EQ(execucao.erro.count('\n'), 1);
  EXPECT_EQ(execucao.saida, QString());
  EXPECT_FALSE(QDir(Documentos()).exists() && !QDir(Documentos()).isEmpty());
}

// Without a session in the environment, the libpq service named like the connection, from the
// file PGSERVICEFILE names; the password travels in that file only.
struct CasoServico {
  const char* nome;
  const char* secao;  // the section the service file defines
  int codigo;
  const char* erro = nullptr;    // how the error starts
  const char* trecho = nullptr;  // and what else it says
  const char* escolha = "";      // the site's own settings in the section
};
void PrintTo(const CasoServico& caso, std::ostream* os) {
  *os << caso.nome;
}

class ServicoTest : public VisualizadorTest, public ::testing::WithParamInterface<CasoServico> {
 protected:
  Execucao RodarComServicos() {
    QTemporaryDir pasta;
    QFile servicos(pasta.filePath("pg_service.conf"));
    EXPECT_TRUE(servicos.open(QIODevice::WriteOnly));
    servicos.write(QStringLiteral("[%1]\nhost=%2\nport=%3\ndbname=%4\nuser=%5\npassword=%6\n%7")
                       .arg(QLatin1String(GetParam().secao), banco::Host(), banco::Porta(), kBanco,
                            qEnvironmentVariable("PGUSER"), qEnvironmentVariable("PGPASSWORD"),
                            QLatin1String(GetParam().escolha))
                       .toUtf8());
    servicos.close();
    QProcessEnvironment ambiente = AmbienteSemTela();
    for (const char* variavel :
         {"PGHOST", "PGHOSTADDR", "PGPORT", "PGUSER", "PGDATABASE", "PGPASSWORD", "PGSERVICE"}) {
      ambiente.remove(QString::fromLatin1(variavel));
    }
    ambiente.insert("PGSERVICEFILE", servicos.fileName());
    ambiente.insert("PGSYSCONFDIR", pasta.path());
    return Rodar({"Zelmora", Relatorio("zl_trevalis_novo"), "CSV", "N", "P_DTDE=2024-03-31"},
                 ambiente);
  }
};

TEST_P(ServicoTest, WithoutSessionVariablesTheNamedServiceOrAClearError) {
  const Execucao execucao = RodarComServicos();
  EXPECT_EQ(execucao.codigo, GetParam().codigo) << execucao.erro.toStdString();
  if (GetParam().codigo == 0) {
    EXPECT_TRUE(Conteudo(execucao.saida.trimmed()).contains("\r\n100;Arroz;12,500\r\n"));
    return;
  }
  EXPECT_TRUE(execucao.erro.startsWith(GetParam().erro)) << execucao.erro.toStdString();
  EXPECT_TRUE(execucao.erro.contains(GetParam().trecho));
  EXPECT_EQ(execucao.saida, QString());
  EXPECT_FALSE(QDir(Documentos()).exists() && !QDir(Documentos()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ServicoTest,
    ::testing::Values(CasoServico{"named_service", "Zelmora", 0},
                      CasoServico{"other_service_only", "Outro", 1,
                                  "Nenhuma sessão do banco de dados", "Zelmora"},
                      // The site's choice of server holds: no standby here.
                      CasoServico{"service_asks_for_a_standby", "Zelmora", 1,
                                  "Não foi possível conectar ao banco de dados", "standby",
                                  "target_session_attrs=standby\n"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(VisualizadorTest, CancelStopsTheQueryAndLeavesNoFile) {
  const CasaTemporaria casa;
  bool cancelado = false;
  AoAbrirModal([&](QWidget* janela) {
    auto* progresso = qobject_cast<QProgressDialog*>(janela);
    ASSERT_NE(progresso, nullptr);
    auto* botao = progresso->findChild<QPushButton*>();
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->text(), "Cancelar");
    QTest::mouseClick(botao, Qt::LeftButton);
    cancelado = true;
  });
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_EQ(ExecutarVisualizador({"Zelmora", Relatorio("teste_lento"), "XLS", "N"}, true), 1);
  EXPECT_TRUE(cancelado);
  EXPECT_LT(relogio.elapsed(), 30000);  // the 60-second query did not run to its end
  EXPECT_TRUE(QDir(PastaSaida()).isEmpty())
      << QDir(PastaSaida()).entryList().join(' ').toStdString();
}
}  // namespace
