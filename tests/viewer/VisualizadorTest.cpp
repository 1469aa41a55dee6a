// The viewer against a small database whose stock is known by hand, run as the real process.
#include "platform/Acentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowStream.h"
#include "platform/db/SqlParams.h"
#include "tests/support/AmbienteSemLocale.h"
#include "tests/support/ArquivosGerados.h"
#include "tests/support/Banco.h"
#include "tests/support/CasaTemporaria.h"
#include "tests/support/Modal.h"
#include "tests/support/PaginasImpressas.h"
#include "tests/support/PgBouncer.h"
#include "tests/support/Poppler.h"
#include "tests/support/QtGTest.h"
#include "tests/support/RegistroDeLogins.h"
#include "tests/support/ServidorMudo.h"
#include "viewer/Visualizador.h"
#include "viewer/pedido/DefinicaoRelatorio.h"
#include "viewer/pedido/PedidoRelatorio.h"
#include "viewer/pedido/SessaoVisualizador.h"
#include "viewer/saida/ArquivoPublicado.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <csignal>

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
-- A query's NOTICE, and a WARNING before its error, as a server's own function may raise them.
create function avisar(texto text) returns int language plpgsql as $$
  begin raise notice '%', texto; return 1; end $$;
create function alertar_e_falhar(texto text) returns int language plpgsql as $$
  begin raise warning '%', texto; raise exception 'Falha depois do alerta'; end $$;
)SQL";

// Values at the edge of what a column holds, all of supplier 30 (whose name has the "fi" a bold
// font can join into one glyph): a huge quantity under a description with a line break, and a
// description of 52 characters whose quantity brings the total to 18 characters.
const QString kBancoLimites = QStringLiteral("trevalis_relatorio_limites");
const char* const kFixtureLimites = R"SQL(
insert into par (parcod, pardes, parmuncod) values (1, 'Empresa Um', 1),
  (30, 'Panificadora Pão Quente', 1);
insert into emp values (1);
insert into forn values (30);
insert into pro values (500, E'LINHA UM\nLINHA DOIS', null, 30, 1, 1, 1, 1, 1),
  (600, 'BISCOITO RECHEADO CHOCOLATE COM MORANGO PACOTE 140GR', null, 30, 1, 1, 1, 1, 1);
insert into movest values (1, 500, 1, '2024-03-01', 1234567890.123),
  (2, 600, 1, '2024-03-01', 98765432109.876);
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
  static void SetUpTestSuite() { CriarBanco(kBanco, kFixture); }
  static void TearDownTestSuite() { ApagarBanco(kBanco); }

  static void CriarBanco(const QString& nome, const char* fixture) {
    ApagarBanco(nome);
    banco::ExecutarComoAdmin("create database " + nome + " template template0 encoding 'UTF8'");
    QFile esquema(QStringLiteral(TREVALIS_SOURCE_DIR "/demo/schema.sql"));
    ASSERT_TRUE(esquema.open(QIODevice::ReadOnly));
    banco::ExecutarComoAdmin(QString::fromUtf8(esquema.readAll()), nome);
    banco::ExecutarComoAdmin(QString::fromUtf8(fixture), nome);
  }
  static void ApagarBanco(const QString& nome) {
    banco::ExecutarComoAdmin("drop database if exists " + nome + " with (force)");
  }

  // The viewer as a process without a screen, with its documents folder in a temporary home.
  Execucao Rodar(const QStringList& argumentos, const QString& porta = banco::Porta()) {
    QProcessEnvironment ambiente = AmbienteSemTela();
    ambiente.insert("PGPORT", porta);
    ambiente.insert("PGDATABASE", fBanco);
    return Rodar(argumentos, ambiente);
  }

  // Also without a locale, as on a minimal system.
  QProcessEnvironment AmbienteSemTela() const {
    QProcessEnvironment ambiente = AmbienteSemLocale();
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
    return Rodar(QStringList{"Zelmora", Relatorio("zl_trevalis_novo"), formato, "N"} +
                 ParametrosEstoque(pecas));
  }
  // `pecas` after the stock report's day 31/03/2024 and user 7, unless they give their own.
  static QStringList ParametrosEstoque(const QStringList& pecas) {
    QStringList parametros;
    for (const QString& padrao : {QStringLiteral("P_DTDE=2024-03-31"), QStringLiteral("P_USU=7")}) {
      if (pecas.filter(QRegularExpression(u'^' + padrao.section(u'=', 0, 0) + u'=')).isEmpty()) {
        parametros.append(padrao);
      }
    }
    return parametros + pecas;
  }

  QString Documentos() const { return fCasa.path() + "/Documents/Trevalis"; }

  static QByteArray Conteudo(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
  }

  // The CSV's lines after the column titles.
  QStringList Linhas(const QStringList& pecas) { return LinhasCsv(Estoque("CSV", pecas)); }

  static QStringList LinhasCsv(const Execucao& execucao) {
    EXPECT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
    QStringList linhas = QString::fromUtf8(Conteudo(execucao.saida.trimmed())).split("\r\n");
    const qsizetype titulos = linhas.indexOf(QString()) + 1;
    EXPECT_GT(titulos, 0);
    linhas = linhas.mid(titulos + 1);
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
  }

  // A report file's lines as another program reads them, each with its runs of blanks made one:
  // the CSV, HTML and XLSX through python (openpyxl for the workbook), the DOCX through
  // python-docx (its paragraphs and table rows, cells apart), the PDF through pdftotext, the TXT
  // as it stands.
  static QStringList LinhasLidas(const QString& formato, const QString& caminho) {
    QString texto;
    if (formato == "PDF") {
      texto = Poppler("pdftotext", {"-layout", caminho, "-"});
    } else if (formato == "DOCX") {
      for (const QString& item : LerDocx(caminho)) {
        if (item.startsWith("divisiveis ")) continue;
        QStringList celulas = item.section(u' ', 1).split(u'|');
        for (QString& celula : celulas) {
          if (celula.startsWith(u'>')) celula.remove(0, 1);
        }
        texto += celulas.join(u' ') + u'\n';
      }
    } else if (formato == "TXT") {
      texto = QString::fromUtf8(Conteudo(caminho));
    } else {
      // Debian's own python, where python3-openpyxl installs.
      QProcess leitor;
      leitor.start("/usr/bin/python3",
                   {QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_linhas.py"),
                    formato == "XLS" ? QStringLiteral("xlsx") : formato.toLower(), caminho});
      EXPECT_TRUE(leitor.waitForFinished(30000));
      EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
      texto = QString::fromUtf8(leitor.readAllStandardOutput());
    }
    QStringList linhas;
    for (const QString& linha : texto.split(u'\n')) linhas.append(linha.simplified());
    return linhas;
  }

  // Everything in a folder, hidden names included.
  static QStringList Entradas(const QDir& pasta) {
    return pasta.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  QTemporaryDir fCasa;
  QString fBanco = kBanco;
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

// A workbook prints as the PDF does: each sheet on A4, turned as the PDF's pages are, every column
// across the page's width, the column titles on top of each page and "Página N de M" at its foot,
// its pages the PDF's (at a scale, never fitted to pages, which would make a spreadsheet ignore
// the page breaks); no number shows as "###", the total of 2.234.567.890.123,457 included. Read
// back by openpyxl, then printed by LibreOffice.
struct CasoImpressao {
  const char* relatorio;
  QStringList esperadas;  // lines of ler_impressao.py
};
void PrintTo(const CasoImpressao& caso, std::ostream* os) {
  *os << caso.relatorio;
}

class ImpressaoXlsxTest : public VisualizadorTest,
                          public ::testing::WithParamInterface<CasoImpressao> {
 protected:
  // The report's file in that format, as the viewer wrote it.
  QString Arquivo(const char* formato) {
    const Execucao execucao = Rodar({"Zelmora", Relatorio(GetParam().relatorio), formato, "N"});
    EXPECT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
    return execucao.saida.trimmed();
  }
};

TEST_P(ImpressaoXlsxTest, EverySheetPrintsLikeThePdf) {
  const QString planilha = Arquivo("XLS");
  QProcess leitor;
  leitor.start("/usr/bin/python3",
               {QStringLiteral(TREVALIS_SOURCE_DIR "/tests/support/ler_impressao.py"), planilha});
  ASSERT_TRUE(leitor.waitForFinished(30000));
  ASSERT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
  const QStringList lidas = QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n');
  for (const QString& esperada :
       QStringList{"paper 9", "titles $4:$4", "footer Página &P de &N"} + GetParam().esperadas) {
    EXPECT_TRUE(lidas.contains(esperada)) << esperada.toStdString() << "\n"
                                          << lidas.join(u'\n').toStdString();
  }
  EXPECT_TRUE(lidas.filter(QRegularExpression("^fit ")).isEmpty())
      << lidas.join(u'\n').toStdString();

  const QTemporaryDir impressa;
  const QList<QStringList> paginas =
      PaginasDoPdf(ImpressaoDoLibreOffice(planilha, impressa.path()));
  // The issue this guards against: columns split across pages, many times the PDF's pages.
  EXPECT_EQ(paginas.size(), PaginasDoPdf(Arquivo("PDF")).size());
  for (qsizetype i = 0; i < paginas.size(); ++i) {
    const QString texto = paginas[i].join(u'\n');
    EXPECT_TRUE(texto.contains(QRegularExpression("Código Descrição|Número Texto")))
        << "page " << i + 1 << ":\n"
        << texto.toStdString();
    EXPECT_TRUE(
        paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size())))
        << "page " << i + 1 << ":\n"
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("###")) << "page " << i + 1 << ":\n" << texto.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Relatorios, ImpressaoXlsxTest,
    ::testing::Values(
        // Column C holds 2.234.567.890.123,457 with a sign, where the definition says 12.
        CasoImpressao{"teste_impressao",
                      {"orientation portrait", "width A 10.7109375", "width B 40.7109375",
                       "width C 23.7109375"}},
        CasoImpressao{"teste_paisagem", {"orientation landscape", "width B 150.7109375"}}),
    [](const auto& info) { return std::string(info.param.relatorio); });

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
  TArquivoPublicado primeiro("rel", "csv", quando);
  TArquivoPublicado segundo("rel", "csv", quando);
  EXPECT_EQ(primeiro.Publicar(), PastaSaida() + "/rel-20240331-100000.csv");
  EXPECT_EQ(segundo.Publicar(), PastaSaida() + "/rel-20240331-100000-2.csv");
  EXPECT_EQ(QDir(PastaSaida()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"rel-20240331-100000-2.csv", "rel-20240331-100000.csv"}));
}

// A finished report has the permissions the user's umask gives any new file, not the private ones
// of its temporary name.
TEST_F(VisualizadorTest, AFinishedReportHasTheUsualPermissionsOfANewFile) {
  const mode_t anterior = ::umask(027);
  const Execucao execucao = Estoque("CSV", {});
  ::umask(anterior);
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  struct stat estado {};
  ASSERT_EQ(::stat(QFile::encodeName(execucao.saida.trimmed()).constData(), &estado), 0);
  EXPECT_EQ(estado.st_mode & 0777, 0640u);
}

// The Word document as python-docx reads it: its page, the table's rows (a group heading or a
// total's label spanning its columns, numbers on the right), the footer's page fields.
struct CasoDocx {
  const char* nome;
  const char* relatorio;
  QStringList pecas;  // for the stock report, after the date and the user
  const char* titulo;
  const char* folha;
  QStringList linhas;
};
void PrintTo(const CasoDocx& caso, std::ostream* os) {
  *os << caso.nome;
}

class DocxTest : public VisualizadorTest, public ::testing::WithParamInterface<CasoDocx> {};

TEST_P(DocxTest, ReadsBackAsCountedByHand) {
  const CasoDocx& caso = GetParam();
  const bool estoque = QLatin1String(caso.relatorio) == u"zl_trevalis_novo";
  const Execucao execucao = Rodar(QStringList{"Zelmora", Relatorio(caso.relatorio), "DOCX", "N"} +
                                  (estoque ? ParametrosEstoque(caso.pecas) : caso.pecas));
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  EXPECT_EQ(execucao.erro, QString());
  const QString caminho = execucao.saida.trimmed();
  EXPECT_TRUE(caminho.startsWith(Documentos() + u'/' + caso.relatorio + u'-'))
      << caminho.toStdString();
  EXPECT_TRUE(caminho.endsWith(".docx"));
  EXPECT_TRUE(ZipIntegro(caminho));

  const QStringList lido = LerDocx(caminho);
  const QString titulo = QString::fromUtf8(caso.titulo);
  EXPECT_EQ(lido.mid(0, 3), (QStringList{caso.folha, "titulo " + titulo, "p " + titulo}));
  if (estoque) {
    EXPECT_TRUE(lido.contains("p Usuário: 7"));
  }
  EXPECT_EQ(lido.filter(QRegularExpression("^(titulos|junto|linha) ")), caso.linhas)
      << lido.join(u'\n').toStdString();
  // No row is split across two pages.
  EXPECT_TRUE(lido.contains("divisiveis 0"));
  EXPECT_EQ(lido.last(), "rodape Página {PAGE} de {NUMPAGES}");
}

const char* const kRetrato = "folha 210x297 retrato";
const QString kTitulosEstoque = "titulos >Código|Descrição|>Quantidade";

INSTANTIATE_TEST_SUITE_P(
    Casos, DocxTest,
    ::testing::Values(
        CasoDocx{
            "general",
            "zl_trevalis_novo",
            {},
            "Posição de Estoque",
            kRetrato,
            {kTitulosEstoque, "linha >100|Arroz|>12,500", "linha >300|Café|>-0,750",
             "linha >200|Feijão|>0,000", "linha >400|Sal|>0,000", "linha Total geral|>11,750"}},
        CasoDocx{
            "by_supplier",
            "zl_trevalis_novo",
            {"P_AGRUP=1"},
            "Posição de Estoque",
            kRetrato,
            {kTitulosEstoque, "junto Fornecedor: 10 - Fornecedor Dez", "linha >100|Arroz|>12,500",
             "linha >200|Feijão|>0,000", "linha Total do fornecedor|>12,500",
             "junto Fornecedor: 20 - Fornecedor; \"Vinte\"", "linha >300|Café|>-0,750",
             "linha >400|Sal|>0,000", "linha Total do fornecedor|>-0,750",
             "linha Total geral|>11,750"}},
        CasoDocx{"by_product_a_product_without_movement_with_empty_cells",
                 "zl_trevalis_novo",
                 {"P_AGRUP=2"},
                 "Posição de Estoque",
                 kRetrato,
                 {"titulos >Empresa|Nome da empresa|>Quantidade", "junto Produto: 100 - Arroz",
                  "linha >1|Empresa Um|>7,000", "linha >2|Empresa Dois|>5,500",
                  "linha Total do produto|>12,500", "junto Produto: 300 - Café",
                  "linha >2|Empresa Dois|>-0,750", "linha Total do produto|>-0,750",
                  "junto Produto: 200 - Feijão", "linha >1|Empresa Um|>0,000",
                  "linha Total do produto|>0,000", "junto Produto: 400 - Sal", "linha >||>0,000",
                  "linha Total do produto|>0,000", "linha Total geral|>11,750"}},
        // Markup, accents, a control character, a NULL and an empty description, a tab and a
        // line break, thousands.
        CasoDocx{"texts",
                 "teste_textos",
                 {},
                 "Textos & <marcas>",
                 kRetrato,
                 {kTitulosEstoque, "linha >1|Pão & <Mel> fim|>1,500", "linha >2||>2,250",
                  "linha >3||>0,000", "linha >4|Tab\\te\\nlinha|>1.234.567,125",
                  "linha Total geral|>1.234.570,875"}},
        CasoDocx{"landscape_as_the_pages",
                 "teste_paisagem",
                 {},
                 "Paisagem",
                 "folha 297x210 paisagem",
                 {"titulos >Número|Texto", "linha >1|Texto largo", "linha >2|Texto largo",
                  "linha >3|Texto largo", "linha Total geral"}}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoErro {
  const char* nome;
  QStringList argumentos;
  const char* mensagem;
  const char* relatorio = "zl_trevalis_novo";  // what RELATORIO stands for
};
void PrintTo(const CasoErro& caso, std::ostream* os) {
  *os << caso.nome;
}

// PASTA stands for the program folder, whose relatorios/ holds a link to a definition outside it.
class ErroTest : public VisualizadorTest, public ::testing::WithParamInterface<CasoErro> {
 protected:
  static void SetUpTestSuite() {
    VisualizadorTest::SetUpTestSuite();
    QFile::link(TREVALIS_SOURCE_DIR "/relatorios/zl_trevalis_novo.json",
                Relatorio("teste_fora.json"));
  }
  static void TearDownTestSuite() {
    QFile::remove(Relatorio("teste_fora.json"));
    VisualizadorTest::TearDownTestSuite();
  }
};

// The same line goes to standard error without a screen and into the error window with one.
TEST_P(ErroTest, OneClearErrorAndNoFile) {
  const CasoErro& caso = GetParam();
  QStringList argumentos = caso.argumentos;
  argumentos.replaceInStrings("RELATORIO", Relatorio(caso.relatorio));
  argumentos.replaceInStrings("PASTA", Pasta());
  const QString mensagem = QString::fromUtf8(caso.mensagem).replace("PASTA", Pasta());
  const Execucao execucao = Rodar(argumentos);
  EXPECT_EQ(execucao.codigo, 1);
  EXPECT_EQ(execucao.saida, QString());
  EXPECT_EQ(execucao.erro, mensagem + "\n");

  EXPECT_FALSE(QDir(Documentos()).exists() && !QDir(Documentos()).isEmpty());

  const CasaTemporaria casa;
  CaixaDeErro caixa;
  AceitarCaixaDeErro(caixa);
  EXPECT_EQ(ExecutarVisualizador(argumentos, true), 1);
  EXPECT_TRUE(caixa.mostrada);
  EXPECT_EQ(caixa.texto, mensagem);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ErroTest,
    ::testing::Values(
        CasoErro{"missing_report",
                 {"Zelmora", "PASTA/relatorios/zl_x", "XLS", "N"},
                 "Arquivo de relatório não encontrado: PASTA/relatorios/zl_x.json (No such file "
                 "or directory)."},
        CasoErro{"report_outside_the_folder",
                 {"Zelmora", "PASTA/relatorios/../../relatorios/zl_trevalis_novo", "XLS", "N",
                  "P_DTDE=2024-03-31"},
                 "O relatório PASTA/relatorios/../../relatorios/zl_trevalis_novo não está na "
                 "pasta de relatórios PASTA/relatorios."},
        CasoErro{"link_out_of_the_folder",
                 {"Zelmora", "PASTA/relatorios/teste_fora", "XLS", "N", "P_DTDE=2024-03-31"},
                 "O relatório PASTA/relatorios/teste_fora não está na pasta de relatórios "
                 "PASTA/relatorios."},
        CasoErro{"absolute_path_elsewhere",
                 {"Zelmora", TREVALIS_SOURCE_DIR "/relatorios/zl_trevalis_novo", "XLS", "N",
                  "P_DTDE=2024-03-31"},
                 "O relatório " TREVALIS_SOURCE_DIR "/relatorios/zl_trevalis_novo não está na "
                 "pasta de relatórios PASTA/relatorios."},
        CasoErro{"unknown_parameter",
                 {"Zelmora", "RELATORIO", "XLS", "N", "P_DTDE=2024-03-31", "P_NADA=1"},
                 "Parâmetro desconhecido: P_NADA."},
        CasoErro{"parameter_given_twice",
                 {"Zelmora", "RELATORIO", "XLS", "N", "P_DTDE=2024-03-31", "P_EMP=1", "P_EMP=2"},
                 "O parâmetro P_EMP foi dado duas vezes: P_EMP=1 e P_EMP=2."},
        CasoErro{"bad_date",
                 {"Zelmora", "RELATORIO", "XLS", "N", "P_DTDE=2024-02-30"},
                 "Valor inválido para o parâmetro P_DTDE: \"2024-02-30\" (esperado: uma data "
                 "aaaa-mm-dd)."},
        CasoErro{"no_printer",
                 {"Zelmora", "RELATORIO", "IMPR", "N", "P_DTDE=2024-03-31"},
                 "Nenhuma impressora está instalada; use o formato PDF e imprima o arquivo."},
        CasoErro{"unknown_format",
                 {"Zelmora", "RELATORIO", "XLSX", "N", "P_DTDE=2024-03-31"},
                 "Formato de saída desconhecido: XLSX."},
        CasoErro{"too_few_arguments",
                 {"Zelmora"},
                 "Uso: trevalis-visualizador CONEXAO RELATORIO FORMATO VALIDACAO [CHAVE=valor "
                 "...], FORMATO: VIS, PDF, XLS, DOCX, CSV, TXT, HTML ou IMPR."},
        CasoErro{"total_beyond_what_a_sum_holds",
                 {"Zelmora", "RELATORIO", "CSV", "N"},
                 "O total de Quantidade passa do maior número que um relatório soma.",
                 "teste_total_grande"},
        CasoErro{"a_statement_that_returns_no_rows",
                 {"Zelmora", "RELATORIO", "CSV", "N"},
                 "Erro na consulta: o comando PREPARE não devolve linhas.",
                 "teste_sem_resultado"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A server's notice or warning is no error: the report is written and nothing reaches standard
// error; a warning before the query's error leaves that error's one line.
TEST_F(VisualizadorTest, TheServersNoticesStayOffStandardError) {
  const Execucao aviso = Rodar({"Zelmora", Relatorio("teste_aviso"), "CSV", "N"});
  EXPECT_EQ(aviso.erro, QString());
  EXPECT_EQ(LinhasCsv(aviso), (QStringList{"1", "Total geral"}));

  const Execucao alerta = Rodar({"Zelmora", Relatorio("teste_alerta_e_erro"), "CSV", "N"});
  EXPECT_EQ(alerta.codigo, 1);
  EXPECT_EQ(alerta.saida, QString());
  // The query's error as any other, the warning nowhere in it.
  EXPECT_TRUE(alerta.erro.startsWith("Erro na consulta: ERROR: Falha depois do alerta "))
      << alerta.erro.toStdString();
  EXPECT_FALSE(alerta.erro.contains("Alerta do servidor")) << alerta.erro.toStdString();
  EXPECT_EQ(alerta.erro.count(u'\n'), 1) << alerta.erro.toStdString();
}

TEST_F(VisualizadorTest, PdfReadsBackWithItsLinesTotalsTitleAndEmbeddedFonts) {
  const Execucao execucao = Estoque("PDF", {"P_AGRUP=1"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  const QString pdf = execucao.saida.trimmed();
  EXPECT_TRUE(pdf.startsWith(Documentos() + "/zl_trevalis_novo-")) << pdf.toStdString();
  EXPECT_TRUE(pdf.endsWith(".pdf"));

  const QStringList linhas = LinhasDoPdf(pdf);
  for (const char* esperada :
       {"Posição de Estoque", "Fornecedor: 10 - Fornecedor Dez", "100 Arroz 12,500",
        "200 Feijão 0,000", "Total do fornecedor 12,500", "Fornecedor: 20 - Fornecedor; \"Vinte\"",
        "300 Café -0,750", "400 Sal 0,000", "Total do fornecedor -0,750", "Total geral 11,750",
        "Página 1 de 1"}) {
    EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperada))) << esperada << "\n"
                                                              << linhas.join('\n').toStdString();
  }
  EXPECT_TRUE(Poppler("pdfinfo", {pdf}).contains(QRegularExpression("Title: +Posição de Estoque")));
  EXPECT_EQ(QProcess::execute("qpdf", {"--check", pdf}), 0);
  // pdffonts: two title lines, then one per font; "emb", "sub" and "uni" (a map back to the
  // characters) are the fifth to third columns from the right.
  const QStringList fontes = Poppler("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(fontes.isEmpty());
  for (const QString& fonte : fontes) {
    const QStringList campos = fonte.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(campos.size(), 5);
    EXPECT_EQ(campos.mid(campos.size() - 5, 3), QStringList({"yes", "yes", "yes"}))
        << fonte.toStdString();
  }
}

// A report of the edge values in a format, and lines it must hold as a reader reads them back.
struct CasoLimite {
  const char* nome;
  const char* formato;  // TXT or PDF
  QStringList pecas;
  QStringList linhas;  // blanks collapsed
};
void PrintTo(const CasoLimite& caso, std::ostream* os) {
  *os << caso.nome;
}

class LimiteTest : public VisualizadorTest, public ::testing::WithParamInterface<CasoLimite> {
 protected:
  LimiteTest() { fBanco = kBancoLimites; }
  static void SetUpTestSuite() { CriarBanco(kBancoLimites, kFixtureLimites); }
  static void TearDownTestSuite() { ApagarBanco(kBancoLimites); }
};

// Every figure whole, every line of text on one line, every word as written.
TEST_P(LimiteTest, ValuesReadBackWholeAndOnTheirLines) {
  const Execucao execucao = Estoque(GetParam().formato, GetParam().pecas);
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  const QString arquivo = execucao.saida.trimmed();
  QStringList linhas;
  if (arquivo.endsWith(".pdf")) {
    linhas = LinhasDoPdf(arquivo);
  } else {
    for (const QString& linha : QString::fromUtf8(Conteudo(arquivo)).split(u'\n')) {
      linhas.append(linha.simplified());
    }
  }
  for (const QString& esperada : GetParam().linhas) {
    EXPECT_TRUE(linhas.contains(esperada)) << esperada.toStdString() << "\n"
                                           << linhas.join(u'\n').toStdString();
  }
}

const QString kBiscoito =
    "600 BISCOITO RECHEADO CHOCOLATE COM MORANGO PACOTE 140GR 98.765.432.109,876";
const QString kLinhaDupla = "500 LINHA UM LINHA DOIS 1.234.567.890,123";

INSTANTIATE_TEST_SUITE_P(
    Casos, LimiteTest,
    ::testing::Values(
        CasoLimite{
            "txt_product_with_a_line_break",
            "TXT",
            {"P_PRO=500"},
            {"Produto: 500 - LINHA UM LINHA DOIS", kLinhaDupla, "Total geral 1.234.567.890,123"}},
        CasoLimite{"txt_grouped_by_product",
                   "TXT",
                   {"P_AGRUP=2"},
                   {"Produto: 500 - LINHA UM LINHA DOIS", "1 Empresa Um 1.234.567.890,123",
                    "Total do produto 1.234.567.890,123", "Total geral 99.999.999.999,999"}},
        CasoLimite{"txt_long_total",
                   "TXT",
                   {},
                   {kBiscoito, kLinhaDupla, "Total geral 99.999.999.999,999"}},
        CasoLimite{"pdf_grouped_by_supplier",
                   "PDF",
                   {"P_AGRUP=1"},
                   {"Fornecedor: 30 - Panificadora Pão Quente", kBiscoito, kLinhaDupla,
                    "Total do fornecedor 99.999.999.999,999", "Total geral 99.999.999.999,999"}},
        CasoLimite{"pdf_grouped_by_product",
                   "PDF",
                   {"P_AGRUP=2", "P_PRO=500"},
                   {"Produto: 500 - LINHA UM LINHA DOIS", "1 Empresa Um 1.234.567.890,123",
                    "Total do produto 1.234.567.890,123"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(VisualizadorTest, PreviewWithoutAScreenIsOneClearError) {
  const Execucao execucao =
      Rodar({"Zelmora", Relatorio("zl_trevalis_novo"), "VIS", "N", "P_DTDE=2024-03-31"});
  EXPECT_EQ(execucao.codigo, 1);
  EXPECT_EQ(execucao.erro,
            "O formato VIS precisa de uma tela; use PDF, XLS, DOCX, CSV, TXT ou HTML.\n");
  EXPECT_EQ(execucao.saida, QString());
}

// The session only reads: a definition whose query would delete rows fails and deletes nothing.
TEST_F(VisualizadorTest, AReportCannotChangeData) {
  const Execucao execucao = Rodar({"Zelmora", Relatorio("teste_escrita"), "CSV", "N"});
  EXPECT_EQ(execucao.codigo, 1);
  EXPECT_TRUE(execucao.erro.contains("read-only transaction")) << execucao.erro.toStdString();
  EXPECT_EQ(execucao.erro.count('\n'), 1);
  EXPECT_TRUE(Linhas({"P_PRO=100"}).contains("100;Arroz;12,500"));
}

// The viewer through a connection pooler (Debian's pgbouncer) in each pooling mode, and straight
// to the server ("direto"), on a database whose own date style is not the one the viewer reads.
class PoolerTest : public VisualizadorTest, public ::testing::WithParamInterface<const char*> {
 protected:
  static void SetUpTestSuite() {
    VisualizadorTest::SetUpTestSuite();
    banco::ExecutarComoAdmin("alter database " + kBanco + " set DateStyle = 'SQL, DMY'");
  }
  static void TearDownTestSuite() {
    banco::ExecutarComoAdmin("alter database " + kBanco + " reset DateStyle");
    VisualizadorTest::TearDownTestSuite();
  }
  void SetUp() override {
    const QString motivo =
        banco::PgBouncer::IniciarParaModo(fPooler, QString::fromLatin1(GetParam()));
    if (!motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
  }
  QProcessEnvironment Ambiente() const {
    QProcessEnvironment ambiente = AmbienteSemTela();
    ambiente.insert("PGDATABASE", kBanco);
    if (fPooler) {
      ambiente.insert("PGHOST", "127.0.0.1");
      ambiente.insert("PGPORT", fPooler->Porta());
    }
    return ambiente;
  }
  // The viewer's sessions running the query `trecho` identifies, counted from an admin session
  // on the server itself.
  static int Consultas(const QString& trecho) {
    return banco::ConsultarComoAdmin(
               "select count(*) from pg_stat_activity where backend_type = 'client backend' and "
               "application_name = 'trevalis-visualizador' and query like '%" +
               trecho + "%' and pid <> pg_backend_pid()")
        .toInt();
  }

  std::optional<banco::PgBouncer> fPooler;
};

TEST_P(PoolerTest, TheStockReportAndDatesAsTheViewerReadsThem) {
  const Execucao estoque = Rodar(
      QStringList{"Zelmora", Relatorio("zl_trevalis_novo"), "CSV", "N"} + ParametrosEstoque({}),
      Ambiente());
  ASSERT_EQ(estoque.codigo, 0) << estoque.erro.toStdString();
  const QStringList linhas = LinhasLidas("CSV", estoque.saida.trimmed());
  EXPECT_TRUE(linhas.contains("Estoque do dia: 31/03/2024")) << linhas.join(u'\n').toStdString();
  for (const QString& esperada : {"100 Arroz 12,500", "300 Café -0,750", "Total geral 11,750"}) {
    EXPECT_TRUE(linhas.contains(esperada)) << esperada.toStdString();
  }
  const Execucao datas = Rodar({"Zelmora", Relatorio("teste_datas"), "CSV", "N"}, Ambiente());
  ASSERT_EQ(datas.codigo, 0) << datas.erro.toStdString();
  EXPECT_TRUE(LinhasLidas("CSV", datas.saida.trimmed())
                  .contains("2024-03-05 2024-03-05 13:45:00 1 day 02:00:00"))
      << Conteudo(datas.saida.trimmed()).toStdString();
}

// The transaction is read-only by itself: a definition whose query deletes fails and deletes
// nothing, even for a login that may write.
TEST_P(PoolerTest, AReportCannotChangeData) {
  const Execucao execucao = Rodar({"Zelmora", Relatorio("teste_escrita"), "CSV", "N"}, Ambiente());
  EXPECT_EQ(execucao.codigo, 1);
  EXPECT_TRUE(execucao.erro.contains("read-only transaction")) << execucao.erro.toStdString();
  EXPECT_TRUE(Linhas({"P_PRO=100"}).contains("100;Arroz;12,500"));
}

// A viewer killed outright (or a machine switched off) says nothing to the server; the server
// finds out itself, within its check interval of a few seconds, and stops the aggregation.
TEST_P(PoolerTest, AKilledViewersAggregationStopsWithinTheCheckInterval) {
  const QString trecho = QStringLiteral("generate_series(1, 200000) a cross join");
  QProcess processo;
  processo.setProcessEnvironment(Ambiente());
  processo.start(Pasta() + "/trevalis-visualizador",
                 {"Zelmora", Relatorio("teste_agregacao_longa"), "CSV", "N"});
  ASSERT_TRUE(processo.waitForStarted());
  QDeadlineTimer inicio(30000);
  while (Consultas(trecho) == 0 && !inicio.hasExpired()) QThread::msleep(50);
  ASSERT_EQ(Consultas(trecho), 1);
  ::kill(pid_t(processo.processId()), SIGKILL);
  ASSERT_TRUE(processo.waitForFinished(30000));
  // Five seconds of interval, and as many of margin.
  QDeadlineTimer prazo(10000);
  while (Consultas(trecho) > 0 && !prazo.hasExpired()) QThread::msleep(50);
  EXPECT_EQ(Consultas(trecho), 0);
  // Whatever the outcome, nothing of it runs on.
  banco::ExecutarComoAdmin(
      "select pg_terminate_backend(pid) from pg_stat_activity where query "
      "like '%" +
      trecho + "%' and pid <> pg_backend_pid()");
}

INSTANTIATE_TEST_SUITE_P(Modos, PoolerTest, ::testing::Values("direto", "transaction", "session"),
                         [](const auto& info) { return std::string(info.param); });

// A site's definition that sets settings for the session and takes an advisory lock, through a
// pooler in transaction pooling with a pool of one, so every run after it shares its server
// session; on a database with defaults of its own and an older copy of the products and their
// movements in a schema of the site's.
class SessaoDeixadaTest : public VisualizadorTest {
 protected:
  static void SetUpTestSuite() {
    VisualizadorTest::SetUpTestSuite();
    banco::ExecutarComoAdmin("alter database " + kBanco + " set statement_timeout = '7min'");
    banco::ExecutarComoAdmin(
        "create schema rv_arquivo; create table rv_arquivo.pro as table pro;"
        "update rv_arquivo.pro set prodes = prodes || ' (arquivo)';"
        "create table rv_arquivo.movest as select * from movest where movestdata < '2024-03-01'",
        kBanco);
  }

  QProcessEnvironment Ambiente(const banco::PgBouncer* pooler) const {
    QProcessEnvironment ambiente = AmbienteSemTela();
    ambiente.insert("PGDATABASE", kBanco);
    if (pooler) {
      ambiente.insert("PGHOST", "127.0.0.1");
      ambiente.insert("PGPORT", pooler->Porta());
    }
    return ambiente;
  }
  // The stock window's lookup of product 100's description, on a session of the same login.
  static QString Produto(const banco::PgBouncer* pooler) {
    TFDConnection conexao;
    if (pooler) {
      conexao.SetParam("server", QStringLiteral("127.0.0.1"));
      conexao.SetParam("port", pooler->Porta());
    }
    conexao.SetParam("database", kBanco);
    conexao.Open();
    TFDQuery consulta(&conexao);
    consulta.SetSQL(QStringLiteral("select prodes as Descrição from pro where procod =:0"));
    consulta.Params()[0].Value = 100;
    consulta.Open();
    return consulta.Fields(0)->AsString();
  }
  // The locks of the database's sessions: the pooler's server session holds none between
  // transactions.
  static QString Travas() {
    return banco::ConsultarComoAdmin(
        "select count(*) from pg_locks join pg_stat_activity using (pid) where datname = '" +
        kBanco + "'");
  }
  // The server session's own setting, outside any transaction of the program's.
  static QString DaSessao(const banco::PgBouncer& pooler, const char* ajuste) {
    TFDConnection conexao;
    conexao.SetParam("server", QStringLiteral("127.0.0.1"));
    conexao.SetParam("port", pooler.Porta());
    conexao.SetParam("database", kBanco);
    conexao.Open();
    return banco::ExecutarEm(conexao.Handle(), QStringLiteral("show ") + QLatin1String(ajuste));
  }
  QStringList Estoque(const banco::PgBouncer* pooler) {
    return LinhasCsv(Rodar(
        QStringList{"Zelmora", Relatorio("zl_trevalis_novo"), "CSV", "N"} + ParametrosEstoque({}),
        Ambiente(pooler)));
  }
};

// The report and the lookup after the definition read as straight to the server, the session
// keeps the database's settings, and no lock of the definition's stays.
TEST_F(SessaoDeixadaTest, WhatADefinitionLeavesReachesNoReportOrLookupAfterIt) {
  const QStringList estoque = Estoque(nullptr);
  ASSERT_TRUE(estoque.contains("100;Arroz;12,500")) << estoque.join(u'\n').toStdString();
  const QString produto = Produto(nullptr);
  const banco::PgBouncer pooler(QStringLiteral("transaction"),
                                {QStringLiteral("default_pool_size = 1")});
  const Execucao deixa =
      Rodar({"Zelmora", Relatorio("teste_deixa_sessao"), "CSV", "N"}, Ambiente(&pooler));
  ASSERT_EQ(deixa.codigo, 0) << deixa.erro.toStdString();
  EXPECT_EQ(Travas(), "0");
  EXPECT_EQ(DaSessao(pooler, "search_path"), "\"$user\", public");
  EXPECT_EQ(DaSessao(pooler, "statement_timeout"), "7min");
  EXPECT_EQ(DaSessao(pooler, "idle_in_transaction_session_timeout"), "0");
  EXPECT_EQ(Produto(&pooler), produto);
  EXPECT_EQ(Estoque(&pooler), estoque);
  EXPECT_EQ(Travas(), "0");
}

// An offscreen or minimal platform is no screen: the error goes to standard error alone and no
// window waits for an answer. The harness's wait is the timeout that a window would exhaust.
class SemTelaTest : public VisualizadorTest,
                    public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(SemTelaTest, ErrorsEndTheProcessWithoutAWindow) {
  const auto& [plataforma, formato] = GetParam();
  QProcessEnvironment ambiente = AmbienteSemTela();
  ambiente.insert("QT_QPA_PLATFORM", plataforma);
  ambiente.insert("PGDATABASE", kBanco);
  const Execucao execucao = Rodar(
      {"Zelmora", Relatorio("zl_trevalis_novo"), formato, "N", "P_DTDE=2026-02-30"}, ambiente);
  EXPECT_EQ(execucao.codigo, 1);
  EXPECT_EQ(execucao.erro.count('\n'), 1) << execucao.erro.toStdString();
  EXPECT_TRUE(execucao.erro.startsWith(QString::fromLatin1(formato) == "VIS"
                                           ? "O formato VIS precisa de uma tela"
                                           : "Valor inválido para o parâmetro P_DTDE"))
      << execucao.erro.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Plataformas, SemTelaTest,
                         ::testing::Values(std::pair{"offscreen", "CSV"},
                                           std::pair{"offscreen", "VIS"},
                                           std::pair{"minimal", "CSV"},
                                           std::pair{"minimal", "VIS"}));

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

// One run is one login, also when a server that never answers comes first in the host list: it
// is paid once, and the run says on standard error that it is connecting meanwhile.
TEST_F(VisualizadorTest, OneLoginPerRunAndASlowOpeningSaysItIsConnecting) {
  const banco::LoginProprio login("trv_logins_vis", "senha-vis-1");
  const banco::RegistroDeLogins registro;
  const ServidorMudo mudo;
  const struct {
    const char* nome;
    QString servidores;
    QString portas;
    bool lenta;
  } casos[] = {{"one server", banco::Host(), banco::Porta(), false},
               {"a silent server first", "127.0.0.1," + banco::Host(),
                mudo.Porta() + u',' + banco::Porta(), true}};
  for (const auto& caso : casos) {
    QProcessEnvironment ambiente = AmbienteSemTela();
    for (const auto& [variavel, valor] : {std::pair{"PGHOST", caso.servidores},
                                          {"PGPORT", caso.portas},
                                          {"PGUSER", QStringLiteral("trv_logins_vis")},
                                          {"PGPASSWORD", QStringLiteral("senha-vis-1")},
                                          {"PGDATABASE", fBanco},
                                          {"PGCONNECT_TIMEOUT", QStringLiteral("2")}}) {
      ambiente.insert(QString::fromLatin1(variavel), valor);
    }
    const int antes = registro.Logins("trv_logins_vis");
    const Execucao execucao = Rodar({"Zelmora", Relatorio("teste_sessao"), "CSV", "N"}, ambiente);
    EXPECT_EQ(execucao.codigo, 0) << caso.nome << ": " << execucao.erro.toStdString();
    EXPECT_EQ(registro.Logins("trv_logins_vis") - antes, 1) << caso.nome;
    // A fast opening says nothing, but a loaded machine may make any opening slow.
    if (caso.lenta) {
      EXPECT_EQ(execucao.erro, "Conectando ao banco de dados em " + caso.servidores + "…\n");
    }
  }
}

// The viewer's session, from the environment, gives up a silent network as the program's does.
TEST(SessaoVisualizador, GivesUpASilentNetworkWithinHalfAMinute) {
  TFDConnection conexao;
  AbrirSessao(conexao, QStringLiteral("Zelmora"));
  banco::ConferirAjustesDeRedeMuda(conexao.Handle());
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

// Whether `esperadas` are among `linhas`, in that order.
testing::AssertionResult NaOrdem(const QStringList& linhas, const QStringList& esperadas) {
  qsizetype depois = 0;
  for (const QString& esperada : esperadas) {
    const qsizetype onde = linhas.indexOf(esperada, depois);
    if (onde < 0) {
      return testing::AssertionFailure()
             << "missing, or out of order: " << esperada.toStdString() << "\n"
             << linhas.join(u'\n').toStdString();
    }
    depois = onde + 1;
  }
  return testing::AssertionSuccess();
}

struct CasoFormato {
  const char* formato;
  QStringList linhas;
};
void PrintTo(const CasoFormato& caso, std::ostream* os) {
  *os << caso.formato;
}

// NaN and the infinities of a numeric column next to plain numbers, in groups.
class NaoNumericoTest : public VisualizadorTest,
                        public ::testing::WithParamInterface<CasoFormato> {};

TEST_P(NaoNumericoTest, ShownAsTextLeftOutOfTheTotalsWhichSaySo) {
  const Execucao execucao = Rodar({"Zelmora", Relatorio("teste_valores_estranhos"),
                                   QString::fromLatin1(GetParam().formato), "N"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  EXPECT_EQ(execucao.erro, QString());
  EXPECT_TRUE(
      NaOrdem(LinhasLidas(QString::fromLatin1(GetParam().formato), execucao.saida.trimmed()),
              GetParam().linhas));
}

const QString kForaUm = "Fora do total: 1 valor não numérico em Quantidade";
const QString kForaDois = "Fora do total: 2 valores não numéricos em Quantidade";
const QString kForaTres = "Fora do total: 3 valores não numéricos em Quantidade";
// As every format but the CSV and the workbook shows them.
const QStringList kNaoNumericos = {"2 =1+2 NaN",
                                   "Total do grupo 2,500",
                                   kForaUm,
                                   "3 -2+3 Infinity",
                                   "4 @SOMA(A1) -Infinity",
                                   "5 +55 11 1,250",
                                   "Total do grupo 1,251",
                                   kForaDois,
                                   "Total geral 3,751",
                                   kForaTres};

INSTANTIATE_TEST_SUITE_P(
    Formatos, NaoNumericoTest,
    ::testing::Values(CasoFormato{"TXT", kNaoNumericos}, CasoFormato{"HTML", kNaoNumericos},
                      CasoFormato{"PDF", kNaoNumericos}, CasoFormato{"DOCX", kNaoNumericos},
                      CasoFormato{
                          "CSV",
                          {"2 '=1+2 NaN", "Total do grupo 2,500", kForaUm, "3 '-2+3 Infinity",
                           "4 '@SOMA(A1) -Infinity", "5 '+55 11 1,250", "Total do grupo 1,251",
                           kForaDois, "Total geral 3,751", kForaTres}},
                      CasoFormato{"XLS",
                                  {"2 =1+2 NaN", "Total do grupo 2.5", kForaUm, "3 -2+3 Infinity",
                                   "4 @SOMA(A1) -Infinity", "5 +55 11 1.25", "Total do grupo 1.251",
                                   kForaDois, "Total geral 3.751", kForaTres}}),
    [](const auto& info) { return std::string(info.param.formato); });

// A report without lines reads the same in every format: it says so, above a total of zero.
class SemLinhasTest : public VisualizadorTest, public ::testing::WithParamInterface<CasoFormato> {};

TEST_P(SemLinhasTest, SaysSoAboveATotalOfZero) {
  const QString formato = QString::fromLatin1(GetParam().formato);
  const Execucao execucao = Rodar({"Zelmora", Relatorio("teste_sem_linhas"), formato, "N"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  QStringList corpo = LinhasLidas(formato, execucao.saida.trimmed());
  corpo = corpo.mid(corpo.indexOf(QRegularExpression("^Código Descrição Quantidade$")) + 1);
  corpo.removeIf([](const QString& linha) {
    return linha.isEmpty() || linha.startsWith("Página") || linha.startsWith("-----");
  });
  EXPECT_EQ(corpo, GetParam().linhas) << corpo.join(u'\n').toStdString();
}

const QStringList kSemLinhas = {"Nenhum registro", "Total geral 0,000"};

INSTANTIATE_TEST_SUITE_P(
    Formatos, SemLinhasTest,
    ::testing::Values(CasoFormato{"PDF", kSemLinhas}, CasoFormato{"TXT", kSemLinhas},
                      CasoFormato{"HTML", kSemLinhas}, CasoFormato{"DOCX", kSemLinhas},
                      CasoFormato{"CSV", kSemLinhas},
                      CasoFormato{"XLS", {"Nenhum registro", "Total geral 0"}}),
    [](const auto& info) { return std::string(info.param.formato); });

// A whole number's column holding fractions shows them as the server sent them, and sums them,
// in every format; its total in the column's format, as its lines: no thousands points.
class InteiroComFracaoTest : public VisualizadorTest,
                             public ::testing::WithParamInterface<CasoFormato> {
 protected:
  // The workbook as LibreOffice shows it, in its CSV of the cells as shown (its locale without
  // ours: points for decimals).
  QStringList ComoLibreOfficeMostra(const QString& planilha) {
    const QTemporaryDir saida;
    QProcess soffice;
    soffice.setProcessEnvironment(AmbienteSemTela());
    // Commas, quotes, UTF-8.
    soffice.start("soffice",
                  {"--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                   "--outdir", saida.path(), planilha});
    EXPECT_TRUE(soffice.waitForFinished(180000));
    const QString csv = saida.filePath(QFileInfo(planilha).completeBaseName() + ".csv");
    return QString::fromUtf8(Conteudo(csv)).split(u'\n');
  }
};

TEST_P(InteiroComFracaoTest, ShownAndSummedWithTheirDecimals) {
  const QString formato = QString::fromLatin1(GetParam().formato);
  const Execucao execucao = Rodar({"Zelmora", Relatorio("teste_inteiro_fracao"), formato, "N"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  const QString arquivo = execucao.saida.trimmed();
  EXPECT_TRUE(NaOrdem(LinhasLidas(formato, arquivo), GetParam().linhas))
      << LinhasLidas(formato, arquivo).join(u'\n').toStdString();
  if (formato != "XLS") return;
  const QStringList mostradas = ComoLibreOfficeMostra(arquivo);
  for (const char* esperada :
       {"2,Feijão,2.5", "3,Café,1234567.5", "4,Sal,6.875", "Total geral,,1234588.875"}) {
    EXPECT_TRUE(mostradas.contains(QString::fromUtf8(esperada)))
        << esperada << "\n"
        << mostradas.join(u'\n').toStdString();
  }
}

const QStringList kInteiroComFracao = {"1 Arroz 12", "2 Feijão 2,5", "3 Café 1234567,5",
                                       "4 Sal 6,875", "Total geral 1234588,875"};

INSTANTIATE_TEST_SUITE_P(
    Formatos, InteiroComFracaoTest,
    ::testing::Values(CasoFormato{"TXT", kInteiroComFracao}, CasoFormato{"PDF", kInteiroComFracao},
                      CasoFormato{"HTML", kInteiroComFracao},
                      CasoFormato{"DOCX", kInteiroComFracao}, CasoFormato{"CSV", kInteiroComFracao},
                      CasoFormato{"XLS",
                                  {"1 Arroz 12", "2 Feijão 2.5", "3 Café 1234567.5", "4 Sal 6.875",
                                   "Total geral 1234588.875"}}),
    [](const auto& info) { return std::string(info.param.formato); });

// Printed, the stock report's workbook has its PDF's pages on the demo database, whatever the
// grouping: LibreOffice prints as many, page N holding the lines of the PDF's page N and its
// footer; a page of the PDF that starts inside a group repeats the group's heading, the
// workbook's rows do not.
struct CasoImpressa {
  const char* nome;
  int agrupamento;
  const char* titulos;  // the column titles' line
};
void PrintTo(const CasoImpressa& caso, std::ostream* os) {
  *os << caso.nome;
}

class PlanilhaImpressaTest : public VisualizadorTest,
                             public ::testing::WithParamInterface<CasoImpressa> {
 protected:
  PlanilhaImpressaTest() { fBanco = banco::Banco(); }
};

TEST_P(PlanilhaImpressaTest, PrintsThePdfsPages) {
  const QStringList pecas = {"P_DTDE=2099-12-31",
                             QStringLiteral("P_AGRUP=%1").arg(GetParam().agrupamento)};
  const Execucao pdf = Estoque("PDF", pecas);
  ASSERT_EQ(pdf.codigo, 0) << pdf.erro.toStdString();
  const Execucao planilha = Estoque("XLS", pecas);
  ASSERT_EQ(planilha.codigo, 0) << planilha.erro.toStdString();
  const QList<QStringList> paginas = PaginasDoPdf(pdf.saida.trimmed());
  ASSERT_GT(paginas.size(), 30);
  const QString titulos = QString::fromUtf8(GetParam().titulos);
  const QTemporaryDir pasta;
  const QList<QStringList> impressas =
      PaginasDoPdf(ImpressaoDoLibreOffice(planilha.saida.trimmed(), pasta.path()));
  CompararPaginas(Corpos(impressas, titulos), Corpos(paginas, titulos));
  EXPECT_EQ(Rodapes(impressas), Rodapes(paginas));
}

INSTANTIATE_TEST_SUITE_P(Agrupamentos, PlanilhaImpressaTest,
                         ::testing::Values(CasoImpressa{"geral", 0, "Código Descrição Quantidade"},
                                           CasoImpressa{"por_fornecedor", 1,
                                                        "Código Descrição Quantidade"},
                                           CasoImpressa{"por_produto_e_empresa", 2,
                                                        "Empresa Nome da empresa Quantidade"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A text cut to its TXT column loses whole characters only, and every column keeps its place:
// an emoji or a letter with a combining accent counts as one character.
TEST_F(VisualizadorTest, TxtCutsAndPadsOnWholeCharacters) {
  const Execucao execucao = Rodar({"Zelmora", Relatorio("teste_caracteres"), "TXT", "N"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  const QStringList linhas = QString::fromUtf8(Conteudo(execucao.saida.trimmed())).split(u'\n');
  const QStringList esperadas = {
      QString::fromUtf8("     1 ABCD\U0001F34E      1,500"),
      QString::fromUtf8("     2 ABCDe\u0301      2,000"),
      QString::fromUtf8("     3 AB\U0001F34E        3,000"),
      QString::fromUtf8("     4 \u00C0\u00C9\u00CE\u00D5\u00DC      4,000"),
      QStringLiteral("Total geral      10,500")};
  const qsizetype inicio = linhas.indexOf(esperadas.front());
  ASSERT_GE(inicio, 0) << linhas.join(u'\n').toStdString();
  EXPECT_EQ(linhas.mid(inicio, esperadas.size()), esperadas);
}

// A group longer than a page: the page where it goes on opens with its heading, marked so.
TEST_F(VisualizadorTest, APdfPageInsideAGroupOpensWithItsHeadingContinued) {
  const Execucao execucao = Rodar({"Zelmora", Relatorio("teste_grupo_longo"), "PDF", "N"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  const QString pdf = execucao.saida.trimmed();
  const auto pagina = [&](int numero) {
    QStringList linhas;
    for (const QString& linha : Poppler("pdftotext", {"-layout", "-f", QString::number(numero),
                                                      "-l", QString::number(numero), pdf, "-"})
                                    .split(u'\n')) {
      if (!linha.simplified().isEmpty()) linhas.append(linha.simplified());
    }
    // The body: what follows the column titles.
    return linhas.mid(linhas.indexOf("Código Descrição Quantidade") + 1);
  };
  const QStringList primeira = pagina(1);
  const QStringList segunda = pagina(2);
  ASSERT_FALSE(primeira.isEmpty());
  EXPECT_EQ(primeira.front(), "Fornecedor: 12 - ATACADO BOM PRECO");
  ASSERT_GE(segunda.size(), 2);
  EXPECT_EQ(segunda[0], "Fornecedor: 12 - ATACADO BOM PRECO (continuação)");
  EXPECT_TRUE(segunda[1].contains(QRegularExpression("^\\d+ Produto \\d+ 1,500$")))
      << segunda[1].toStdString();
  // Not for a group that opens on its page.
  EXPECT_TRUE(LinhasDoPdf(pdf).contains("Fornecedor: 13 - DISTRIBUIDORA NORTE"));
  EXPECT_TRUE(LinhasDoPdf(pdf).filter("DISTRIBUIDORA NORTE (continuação)").isEmpty());
}

TEST_F(VisualizadorTest, CsvTextCellsNeverBecomeFormulas) {
  const Execucao execucao = Rodar({"Zelmora", Relatorio("teste_valores_estranhos"), "CSV", "N"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  EXPECT_EQ(LinhasCsv(execucao),
            QStringList({"Grupo 1", "1;Arroz;2,500", "2;'=1+2;NaN", "Total do grupo;;2,500",
                         kForaUm, "Grupo 2", "3;'-2+3;Infinity", "4;'@SOMA(A1);-Infinity",
                         "5;'+55 11;1,250", "6;'\tTab;0,001", "7;\"'\rRetorno\";0,000",
                         "Total do grupo;;1,251", kForaDois, "Total geral;;3,751", kForaTres}));
}

// A thousand quantities of up to nine digits and three decimals, whose sums in binary floating
// point miss PostgreSQL's in the last decimal: each total must be the database's own sum().
class SomaExataTest : public VisualizadorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SomaExataTest, EveryTotalIsTheDatabasesSum) {
  const QString formato = QString::fromLatin1(GetParam());
  const QString relatorio = Relatorio("teste_somas_exatas");
  // The same rows, summed by the server; the CSV without thousands points, the others with them.
  const QString soma = formato == "CSV"
                           ? QStringLiteral("replace(soma::text, '.', ',')")
                           : QStringLiteral(
                                 "translate(to_char(soma, 'FM999,999,999,999,990.000'), "
                                 "',.', '.,')");
  const QString esperado = banco::ConsultarComoAdmin(
      QStringLiteral("select string_agg(case when grupo is null then 'Total geral' else 'Total do "
                     "grupo' end || ' ' || %1, E'\\n' order by grupo nulls last) from (select "
                     "grupo, sum(quantidade) as soma from (%2) r group by rollup (grupo)) s")
          .arg(soma, LerArquivoDefinicao(relatorio).variantes.front().sql));

  const Execucao execucao = Rodar({"Zelmora", relatorio, formato, "N"});
  ASSERT_EQ(execucao.codigo, 0) << execucao.erro.toStdString();
  QStringList totais;
  for (const QString& linha : LinhasLidas(formato, execucao.saida.trimmed())) {
    if (linha.startsWith("Total")) totais.append(linha);
  }
  EXPECT_EQ(totais.join(u'\n').toStdString(), esperado.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Formatos, SomaExataTest, ::testing::Values("CSV", "TXT", "DOCX"));

// Values with more decimals than their column shows: a total adds them as printed, each rounded to
// the column's places, so the lines above it add up to it on paper, where the database's sum()
// (0,0007) would read 0,001.
TEST_F(VisualizadorTest, TotalsAddTheValuesAsPrinted) {
  EXPECT_EQ(LinhasCsv(Rodar({"Zelmora", Relatorio("teste_somas_arredondadas"), "CSV", "N"})),
            QStringList({"1;0,000", "2;0,000", "3;0,000", "4;-0,001", "Total geral;-0,001"}));
}

// Killed while its query waits or in the middle of the rows, the viewer leaves nothing in the
// documents folder or the temporary folder, and its query does not run on at the server.
struct CasoInterrupcao {
  const char* nome;
  const char* relatorio;
  const char* formato;
  int sinal;
  bool gravaAntes;  // rows come before the query stalls, and the writer puts them on disk at once
};
void PrintTo(const CasoInterrupcao& caso, std::ostream* os) {
  *os << caso.nome;
}

class InterrupcaoTest : public VisualizadorTest,
                        public ::testing::WithParamInterface<CasoInterrupcao> {
 protected:
  static int ConsultasLentas(const QString& alem = QString()) {
    return banco::ConsultarComoAdmin(
               "select count(*) from pg_stat_activity where datname = '" + kBanco +
               "' and state = 'active' and query like '%pg_sleep(60)%' and pid <> "
               "pg_backend_pid() " +
               alem)
        .toInt();
  }
  // The bytes of every file in the folders, hidden ones included.
  static qint64 Bytes(const QStringList& pastas) {
    qint64 bytes = 0;
    for (const QString& pasta : pastas) {
      for (const QFileInfo& arquivo :
           QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        bytes += arquivo.size();
      }
    }
    return bytes;
  }
};

TEST_P(InterrupcaoTest, LeavesNoFileAndStopsTheQuery) {
  const CasoInterrupcao& caso = GetParam();
  QTemporaryDir temporarios;
  QProcessEnvironment ambiente = AmbienteSemTela();
  ambiente.insert("PGDATABASE", kBanco);
  ambiente.insert("TMPDIR", temporarios.path());
  // Qt's runtime folder would otherwise be made in TMPDIR.
  QTemporaryDir execucao;
  ambiente.insert("XDG_RUNTIME_DIR", execucao.path());
  QProcess processo;
  processo.setProcessEnvironment(ambiente);
  processo.start(Pasta() + "/trevalis-visualizador",
                 {"Zelmora", Relatorio(caso.relatorio), caso.formato, "N"});
  ASSERT_TRUE(processo.waitForStarted());
  // The query stalls, every row before it sent (and, where the writer puts them on disk at once,
  // those rows reach it): the run is in the middle of the report.
  const QString naPausa = QStringLiteral("and wait_event = 'PgSleep'");
  QDeadlineTimer prazo(30000);
  while (ConsultasLentas(naPausa) == 0 && !prazo.hasExpired()) QThread::msleep(50);
  ASSERT_EQ(ConsultasLentas(naPausa), 1);
  if (caso.gravaAntes) {
    while (Bytes({Documentos(), temporarios.path()}) == 0 && !prazo.hasExpired()) {
      QThread::msleep(50);
    }
    ASSERT_GT(Bytes({Documentos(), temporarios.path()}), 0);
  }
  ::kill(pid_t(processo.processId()), caso.sinal);
  ASSERT_TRUE(processo.waitForFinished(30000));
  EXPECT_EQ(processo.readAllStandardOutput(), QByteArray());
  EXPECT_EQ(Entradas(QDir(Documentos())), QStringList());
  EXPECT_EQ(Entradas(QDir(temporarios.path())), QStringList());
  QDeadlineTimer cancelamento(10000);
  while (ConsultasLentas() > 0 && !cancelamento.hasExpired()) QThread::msleep(50);
  EXPECT_EQ(ConsultasLentas(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InterrupcaoTest,
    ::testing::Values(
        CasoInterrupcao{"query_waits_sigterm", "teste_lento", "CSV", SIGTERM, false},
        CasoInterrupcao{"mid_report_sigterm", "teste_paginas_lentas", "CSV", SIGTERM, true},
        CasoInterrupcao{"mid_report_pdf_sigint", "teste_paginas_lentas", "PDF", SIGINT, false},
        CasoInterrupcao{"mid_report_xlsx_sighup", "teste_paginas_lentas", "XLS", SIGHUP, false},
        CasoInterrupcao{"mid_report_docx_sigterm", "teste_paginas_lentas", "DOCX", SIGTERM, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// The hidden file of a run killed with SIGKILL, which could remove nothing, goes with the next
// run; the hidden file of a run still going stays. Both as old as a day, so their age tells
// nothing.
TEST_F(VisualizadorTest, TheNextRunRemovesTheFilesOfKilledRunsOnly) {
  const auto ocultos = [this] {
    return QDir(Documentos()).entryList({".*"}, QDir::Files | QDir::Hidden);
  };
  // A run whose query waits a minute, once its hidden file is there.
  const auto iniciar = [&](QProcess& processo) {
    const QStringList antes = ocultos();
    QProcessEnvironment ambiente = AmbienteSemTela();
    ambiente.insert("PGDATABASE", kBanco);
    processo.setProcessEnvironment(ambiente);
    processo.start(Pasta() + "/trevalis-visualizador",
                   {"Zelmora", Relatorio("teste_lento"), "CSV", "N"});
    QDeadlineTimer prazo(30000);
    while (ocultos().size() == antes.size() && !prazo.hasExpired()) QThread::msleep(20);
    const QStringList depois = ocultos();
    for (const QString& nome : depois) {
      if (!antes.contains(nome)) return nome;
    }
    return QString();
  };
  QProcess morta, viva;
  const QString deMorta = iniciar(morta);
  ASSERT_FALSE(deMorta.isEmpty());
  ::kill(pid_t(morta.processId()), SIGKILL);
  ASSERT_TRUE(morta.waitForFinished(30000));
  const QString deViva = iniciar(viva);
  ASSERT_FALSE(deViva.isEmpty());
  // The live run's file as old as a day.
  const timespec ontem[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
  for (const QString& nome : {deMorta, deViva}) {
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(Documentos() + '/' + nome).constData(), ontem, 0),
        0);
  }

  const Execucao proxima = Rodar({"Zelmora", Relatorio("teste_somas_arredondadas"), "CSV", "N"});
  EXPECT_EQ(proxima.codigo, 0) << proxima.erro.toStdString();
  EXPECT_EQ(ocultos(), QStringList{deViva});

  ::kill(pid_t(viva.processId()), SIGTERM);
  ASSERT_TRUE(viva.waitForFinished(30000));
  EXPECT_EQ(ocultos(), QStringList());
}

// A small tmpfs mounted on a folder for the life of the object, when this process may mount.
class DiscoPequeno {
 public:
  DiscoPequeno(const QString& pasta, const QString& tamanho) : fPasta(pasta) {
    QDir().mkpath(pasta);
    QProcess montagem;
    montagem.start("mount", {"-t", "tmpfs", "-o", "size=" + tamanho, "tmpfs", pasta});
    fMontado = montagem.waitForFinished(10000) && montagem.exitStatus() == QProcess::NormalExit &&
               montagem.exitCode() == 0;
    fMotivo = QString::fromLocal8Bit(montagem.readAllStandardError()).trimmed();
  }
  ~DiscoPequeno() {
    if (fMontado) QProcess::execute("umount", {fPasta});
  }
  DiscoPequeno(const DiscoPequeno&) = delete;
  DiscoPequeno& operator=(const DiscoPequeno&) = delete;

  bool Montado() const { return fMontado; }
  std::string Motivo() const {
    return "cannot mount a small tmpfs here (" + fMotivo.toStdString() + ")";
  }

 private:
  QString fPasta;
  bool fMontado = false;
  QString fMotivo;
};

// A disk that fills while a report of 5,000 lines is written, under the documents folder or the
// temporary folder (TMPDIR): either the file is whole, first line to last as another program
// reads it, or the run ends with one line naming the file and the reason and no file takes the
// report's name. Either way no temporary file is left, ours or a library's.
enum class TPastaCheia { Documentos, Temporarios };
struct CasoDiscoCheio {
  const char* nome;
  const char* formato;
  TPastaCheia cheia;
  const char* tamanho;  // of the tmpfs
  // The error line expected, as a pattern after "^Erro ao gravar "; null when the file is whole.
  const char* erro;
};
void PrintTo(const CasoDiscoCheio& caso, std::ostream* os) {
  *os << caso.nome;
}

class DiscoCheioTest : public VisualizadorTest,
                       public ::testing::WithParamInterface<CasoDiscoCheio> {};

TEST_P(DiscoCheioTest, NeverPublishesACutFileNorLeavesATemporaryOne) {
  const CasoDiscoCheio& caso = GetParam();
  QTemporaryDir temporarios, execucao;
  const DiscoPequeno disco(
      caso.cheia == TPastaCheia::Documentos ? fCasa.path() + "/Documents" : temporarios.path(),
      caso.tamanho);
  if (!disco.Montado()) GTEST_SKIP() << disco.Motivo();
  QProcessEnvironment ambiente = AmbienteSemTela();
  ambiente.insert("PGDATABASE", kBanco);
  ambiente.insert("TMPDIR", temporarios.path());
  // Qt's runtime folder would otherwise be made in TMPDIR.
  ambiente.insert("XDG_RUNTIME_DIR", execucao.path());
  const QString formato = QString::fromLatin1(caso.formato);
  const Execucao feita = Rodar({"Zelmora", Relatorio("teste_grande"), formato, "N"}, ambiente);
  EXPECT_EQ(Entradas(QDir(temporarios.path())), QStringList());
  if (caso.erro) {
    EXPECT_EQ(feita.codigo, 1);
    EXPECT_EQ(feita.saida, QString());
    const QString padrao =
        QString::fromUtf8(caso.erro)
            .replace("<documentos>", QRegularExpression::escape(Documentos()))
            .replace("<temporarios>", QRegularExpression::escape(temporarios.path()));
    EXPECT_TRUE(
        QRegularExpression("^Erro ao gravar " + padrao + "\\.\n$").match(feita.erro).hasMatch())
        << feita.erro.toStdString();
    EXPECT_EQ(Entradas(QDir(Documentos())), QStringList());
    return;
  }
  ASSERT_EQ(feita.codigo, 0) << feita.erro.toStdString();
  const QString caminho = feita.saida.trimmed();
  EXPECT_EQ(Entradas(QDir(Documentos())), QStringList{QFileInfo(caminho).fileName()});
  const QStringList linhas = LinhasLidas(formato, caminho);
  for (const char* numero : {"1", "5000"}) {
    const QString linha = banco::ConsultarComoAdmin(
        QStringLiteral("select '%1 ' || md5('%1') || md5('-%1')").arg(numero));
    EXPECT_TRUE(linhas.contains(linha)) << linha.toStdString();
  }
}

// The file under its name, with the system's reason.
constexpr const char* kArquivoSemEspaco =
    "<documentos>/teste_grande-\\d{8}-\\d{6}\\.[a-z]+: No space left on device";

INSTANTIATE_TEST_SUITE_P(
    Casos, DiscoCheioTest,
    ::testing::Values(
        CasoDiscoCheio{"documents_csv", "CSV", TPastaCheia::Documentos, "32k", kArquivoSemEspaco},
        CasoDiscoCheio{"documents_txt", "TXT", TPastaCheia::Documentos, "32k", kArquivoSemEspaco},
        CasoDiscoCheio{"documents_html", "HTML", TPastaCheia::Documentos, "32k", kArquivoSemEspaco},
        CasoDiscoCheio{"documents_pdf", "PDF", TPastaCheia::Documentos, "32k", kArquivoSemEspaco},
        CasoDiscoCheio{"documents_xlsx", "XLS", TPastaCheia::Documentos, "32k", kArquivoSemEspaco},
        CasoDiscoCheio{"documents_docx", "DOCX", TPastaCheia::Documentos, "32k", kArquivoSemEspaco},
        // The workbook's rows fit; the library's copies of its parts, or the package, do not.
        CasoDiscoCheio{"documents_xlsx_while_packaging", "XLS", TPastaCheia::Documentos, "1200k",
                       "<documentos>/teste_grande-\\d{8}-\\d{6}\\.xlsx: [^\n]+"},
        // Only the pages wait in the temporary folder; the workbook's parts go beside its file.
        CasoDiscoCheio{"temporary_csv", "CSV", TPastaCheia::Temporarios, "64k", nullptr},
        CasoDiscoCheio{"temporary_txt", "TXT", TPastaCheia::Temporarios, "64k", nullptr},
        CasoDiscoCheio{"temporary_html", "HTML", TPastaCheia::Temporarios, "64k", nullptr},
        CasoDiscoCheio{"temporary_pdf", "PDF", TPastaCheia::Temporarios, "64k",
                       "as páginas do relatório em <temporarios>[^\n]*: No space left on device"},
        CasoDiscoCheio{"temporary_xlsx", "XLS", TPastaCheia::Temporarios, "64k", nullptr},
        CasoDiscoCheio{"temporary_docx", "DOCX", TPastaCheia::Temporarios, "64k", nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

// The stock report's two forms, one for files and one for the preview, read through the
// viewer's own row stream as each is run (the file's whole, the preview's through a cursor in
// slices), on the small fixture and on products beyond it that share their descriptions by the
// dozen, more than three slices of them, half of them never moved: rows tied on everything but
// the product's code. With the demo's indexes, which the preview's form is written for.
const QString kBancoFormas = QStringLiteral("trevalis_relatorio_formas");
const QString kFixtureFormas = QString::fromUtf8(kFixture) + QStringLiteral(R"SQL(
insert into par (parcod, pardes, parmuncod) values (30, 'Fornecedor Trinta', 1);
insert into forn values (30);
-- Ties with Arroz and Feijão, ordered by their codes: one moved at both companies, one never.
insert into pro values (150, 'Arroz', null, 20, 1, 1, 1, 1, 1), (50, 'Feijão', null, 20, 1, 1, 1, 1, 1);
insert into movest values (9, 150, 1, '2024-03-31', 1.5), (10, 150, 2, '2024-01-05', -2.125),
  (11, 150, 2, '2024-04-01', 7);
insert into pro select 1000 + i, 'Item ' || (i % 397), null, 30, 1, 1, 1, 1, 1
  from generate_series(1, 6000) as i;
insert into movest select 100 + i, 1000 + i, 1 + i % 2, date '2024-01-01' + i % 120, i % 7 - 3
  from generate_series(1, 6000, 2) as i;
-- A stock that is not a number: NaN at company 1, 5 at company 2.
insert into pro values (900, 'Item NaN', null, 30, 1, 1, 1, 1, 1);
insert into movest values (20000, 900, 1, '2024-03-01', 'NaN'), (20001, 900, 2, '2024-03-01', 5);
create index movest_pro_emp_data on movest (movestprocod, movestempparcod, movestdata)
  include (movestqtd);
create index pro_prodes_busca on pro (%1, procod);
create index pro_proforparcod on pro (proforparcod);
analyze;
)SQL").arg(SqlOrdemDeLeitura(QStringLiteral("prodes")));

class BancoFormasTest : public VisualizadorTest {
 protected:
  BancoFormasTest() { fBanco = kBancoFormas; }
  static void SetUpTestSuite() { CriarBanco(kBancoFormas, kFixtureFormas.toUtf8().constData()); }
  static void TearDownTestSuite() { ApagarBanco(kBancoFormas); }

  // Every row of the stock report for `pecas` and `destino`, each as its cells joined.
  static QStringList Linhas(const QStringList& pecas, TDestinoSql destino) {
    const TDefinicaoRelatorio definicao = LerArquivoDefinicao(Relatorio("zl_trevalis_novo"));
    const TValoresParametros valores(definicao, ParametrosEstoque(pecas));
    const QString sql = SqlOrdenada(definicao, valores.Opcao(definicao.parametroAgrupamento),
                                    valores.Opcao(definicao.parametroOrdem), destino);
    TFDConnection conexao;
    conexao.SetParam("database", kBancoFormas);
    conexao.Open();
    TRowStream linhas(conexao);
    linhas.Open(
        sql, [&](const QString& nome) { return valores.Valor(nome).valor; },
        destino == TDestinoSql::Previa ? TRowStream::TPlan::FirstRows
                                       : TRowStream::TPlan::WholeResult);
    QStringList lidas;
    while (linhas.Next()) {
      QStringList celulas;
      for (int coluna = 0; coluna < linhas.FieldCount(); ++coluna) {
        celulas.append(linhas.IsNull(coluna) ? QStringLiteral("null")
                                             : QString::fromUtf8(linhas.Value(coluna)));
      }
      lidas.append(celulas.join(u';'));
    }
    // The session takes queries again: the cursor's transaction is over.
    EXPECT_EQ(banco::ExecutarEm(conexao.Handle(), "select 1"), "1");
    return lidas;
  }
};

std::string NomeDoCaso(const ::testing::TestParamInfo<QStringList>& info) {
  return info.param.join(u'_')
      .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"))
      .toStdString();
}

// The same rows in the same order, ties included, so that page N of the preview is page N of
// the files.
class FormasSqlTest : public BancoFormasTest, public ::testing::WithParamInterface<QStringList> {};

TEST_P(FormasSqlTest, ThePreviewsFormGivesTheFilesRowsInTheirOrder) {
  const QStringList arquivo = Linhas(GetParam(), TDestinoSql::Arquivo);
  ASSERT_FALSE(arquivo.isEmpty());
  EXPECT_EQ(Linhas(GetParam(), TDestinoSql::Previa), arquivo);
}

// Each filter alone, under each order and each grouping.
std::vector<QStringList> CasosFormas() {
  const QStringList filtros[] = {{},
                                 {"P_DTDE=2024-01-31"},
                                 {"P_EMP=1"},
                                 {"P_EMP=2"},
                                 {"P_SITEST=1"},
                                 {"P_SITEST=2"},
                                 {"P_FORN=20"},
                                 {"P_PRO=150"}};
  std::vector<QStringList> casos;
  for (const char* agrupamento : {"P_AGRUP=0", "P_AGRUP=1", "P_AGRUP=2"}) {
    for (const char* ordem : {"P_ORDEM=0", "P_ORDEM=1", "P_ORDEM=2"}) {
      for (const QStringList& filtro : filtros) {
        casos.push_back(filtro + QStringList{agrupamento, ordem});
      }
    }
  }
  return casos;
}

INSTANTIATE_TEST_SUITE_P(Casos, FormasSqlTest, ::testing::ValuesIn(CasosFormas()), NomeDoCaso);

// The preview's first page of the stock report by description is a walk of the demo's
// reading-order index of the products (pro_prodes_busca), not a sort of every product: the
// expression the report orders by is the one the index holds. Planned as the preview's cursor is,
// on the demo database, ungrouped and by product and company.
class PrimeiraPaginaTest : public VisualizadorTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrimeiraPaginaTest, WalksTheProductsReadingOrderIndex) {
  const TDefinicaoRelatorio definicao = LerArquivoDefinicao(Relatorio("zl_trevalis_novo"));
  const TValoresParametros valores(
      definicao, ParametrosEstoque({QStringLiteral("P_AGRUP=%1").arg(GetParam()), "P_ORDEM=0"}));
  const TParsedSql sql =
      ParseParams(SqlOrdenada(definicao, GetParam(), 0, TDestinoSql::Previa), TMarkers::Named);
  std::vector<QByteArray> textos;
  for (const QString& nome : sql.names) {
    const TValorParametro& valor = valores.Valor(nome);
    textos.push_back(valor.data.isValid() ? valor.data.toString(Qt::ISODate).toUtf8()
                                          : QByteArray::number(valor.inteiro));
  }
  std::vector<const char*> valoresSql;
  for (const QByteArray& texto : textos) valoresSql.push_back(texto.constData());
  const std::unique_ptr<PGconn, decltype(&PQfinish)> conexao(PQconnectdb(""), PQfinish);
  ASSERT_EQ(PQstatus(conexao.get()), CONNECTION_OK) << PQerrorMessage(conexao.get());
  const QByteArray explain =
      "explain (format json) declare primeira no scroll cursor for " + sql.text.toUtf8();
  const std::unique_ptr<PGresult, decltype(&PQclear)> plano(
      PQexecParams(conexao.get(), explain.constData(), int(valoresSql.size()), nullptr,
                   valoresSql.data(), nullptr, nullptr, 0),
      PQclear);
  ASSERT_EQ(PQresultStatus(plano.get()), PGRES_TUPLES_OK) << PQresultErrorMessage(plano.get());
  const QString json = QString::fromUtf8(PQgetvalue(plano.get(), 0, 0));
  EXPECT_TRUE(json.contains(QStringLiteral("\"Index Name\": \"pro_prodes_busca\"")))
      << json.toStdString();
  EXPECT_FALSE(json.contains(QStringLiteral("\"Node Type\": \"Sort\""))) << json.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Agrupamentos, PrimeiraPaginaTest, ::testing::Values(0, 2));

// A stock that is not a number is neither positive nor zero or negative: it is listed under
// "Todos" only, by both forms of every grouping; at a company whose stock is a number, it is
// listed as that number.
class EstoqueNaoNumericoTest : public BancoFormasTest,
                               public ::testing::WithParamInterface<QStringList> {};

TEST_P(EstoqueNaoNumericoTest, ListedUnderNoConditionButAll) {
  for (const TDestinoSql destino : {TDestinoSql::Arquivo, TDestinoSql::Previa}) {
    for (const char* condicao : {"P_SITEST=0", "P_SITEST=1", "P_SITEST=2"}) {
      const QStringList linhas = Linhas(GetParam() + QStringList{"P_PRO=900", condicao}, destino);
      EXPECT_EQ(linhas.isEmpty(), QString::fromLatin1(condicao) != "P_SITEST=0")
          << condicao << (destino == TDestinoSql::Previa ? " preview" : " file") << "\n"
          << linhas.join(u'\n').toStdString();
      const QStringList naEmpresaDois =
          Linhas(GetParam() + QStringList{"P_PRO=900", "P_EMP=2", condicao}, destino);
      EXPECT_EQ(naEmpresaDois.isEmpty(), QString::fromLatin1(condicao) == "P_SITEST=2")
          << condicao << " at company 2\n"
          << naEmpresaDois.join(u'\n').toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Agrupamentos, EstoqueNaoNumericoTest,
                         ::testing::Values(QStringList{"P_AGRUP=0"}, QStringList{"P_AGRUP=1"},
                                           QStringList{"P_AGRUP=2"}),
                         NomeDoCaso);
}  // namespace
