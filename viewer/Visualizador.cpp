#include "viewer/Visualizador.h"

#include "platform/Exception.h"
#include "platform/db/RowStream.h"
#include "platform/ui/Application.h"
#include "viewer/ArquivoSaida.h"
#include "viewer/CabecalhoRelatorio.h"
#include "viewer/MontadorRelatorio.h"
#include "viewer/PedidoRelatorio.h"
#include "viewer/SaidaCsv.h"
#include "viewer/SaidaHtml.h"
#include "viewer/SaidaPaginada.h"
#include "viewer/SaidaTexto.h"
#include "viewer/SaidaXlsx.h"
#include "viewer/SessaoVisualizador.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

namespace {
// The formats this viewer writes, by their text on the command line; the printer makes no file.
struct TFormatoArquivo {
  const char* nome;
  const char* extensao;
};
constexpr TFormatoArquivo kFormatos[] = {{"XLS", "xlsx"},  {"CSV", "csv"}, {"TXT", "txt"},
                                         {"HTML", "html"}, {"PDF", "pdf"}, {"IMPR", nullptr}};

const TFormatoArquivo& FormatoDoPedido(const QString& nome) {
  for (const TFormatoArquivo& formato : kFormatos) {
    if (nome == QLatin1String(formato.nome)) return formato;
  }
  if (nome == u"VIS") {
    throw Exception(
        QStringLiteral(
            "O formato %1 ainda não está disponível neste visualizador; use PDF, XLS, CSV, "
            "TXT ou HTML")
            .arg(nome));
  }
  throw Exception(QStringLiteral("Formato de saída desconhecido: %1").arg(nome));
}

std::unique_ptr<TSaidaRelatorio> CriarSaida(const TFormatoArquivo& formato,
                                            const QString& arquivo) {
  const QLatin1String nome(formato.nome);
  if (nome == u"XLS") return std::make_unique<TSaidaXlsx>(arquivo);
  if (nome == u"CSV") return std::make_unique<TSaidaCsv>(arquivo);
  if (nome == u"TXT") return std::make_unique<TSaidaTexto>(arquivo);
  if (nome == u"PDF") return CriarSaidaPdf(arquivo);
  if (nome == u"IMPR") return CriarSaidaImpressora();
  return std::make_unique<TSaidaHtml>(arquivo);
}

// Runs `trabalho` in a worker thread while a progress window with Cancel shows the lines done;
// Cancel calls `cancelar`. Rethrows what the work raised.
void ComProgresso(const std::function<void()>& trabalho, const std::function<void()>& cancelar,
                  const std::atomic<qint64>& linhasFeitas) {
  std::exception_ptr erro;
  std::atomic<bool> pronto{false};
  std::thread trabalhador([&] {
    try {
      trabalho();
    } catch (...) {
      erro = std::current_exception();
    }
    pronto = true;
  });
  {
    QProgressDialog progresso(QStringLiteral("Gerando o relatório..."), QStringLiteral("Cancelar"),
                              0, 0);
    progresso.setObjectName(QStringLiteral("Progresso"));
    progresso.setWindowTitle(ApplicationTitle());
    progresso.setWindowModality(Qt::ApplicationModal);
    progresso.setMinimumDuration(500);
    progresso.setValue(0);  // starts the clock after which the window shows
    QObject::connect(&progresso, &QProgressDialog::canceled, cancelar);
    QEventLoop laco;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
      if (pronto) laco.quit();
      progresso.setLabelText(
          QStringLiteral("Gerando o relatório: %L1 linhas").arg(linhasFeitas.load()));
    });
    relogio.start(100);
    laco.exec();
  }
  trabalhador.join();
  if (erro) std::rethrow_exception(erro);
}

// One line on standard error and, with a screen, the same line in the error window.
void Avisar(const QString& mensagem, bool comTela) {
  const QString linha = mensagem.simplified();
  std::fprintf(stderr, "%s\n", ErrorBoxText(linha).toLocal8Bit().constData());
  if (comTela) ShowException(linha);
}

bool TemDesktop() {
  const QString plataforma = QGuiApplication::platformName();
  return plataforma != u"offscreen" && plataforma != u"minimal";
}
}  // namespace

int ExecutarVisualizador(const QStringList& argumentos, bool comTela) {
  QString arquivo;
  try {
    const TPedidoRelatorio pedido = LerPedido(argumentos);
    const TFormatoArquivo& formato = FormatoDoPedido(pedido.formato);
    const TDefinicaoRelatorio definicao = LerArquivoDefinicao(pedido.caminho);
    const TValoresParametros valores(definicao, pedido.parametros);
    TFDConnection conexao;
    AbrirSessao(conexao, pedido.conexao);

    const QDateTime agora = QDateTime::currentDateTime();
    const TCabecalhoRelatorio cabecalho = MontarCabecalho(definicao, valores, conexao, agora);
    const int agrupamento = valores.Opcao(definicao.parametroAgrupamento);
    const TVarianteDefinicao& variante = definicao.variantes[agrupamento];
    const QString sql =
        SqlOrdenada(definicao, agrupamento, valores.Opcao(definicao.parametroOrdem));

    if (formato.extensao) {
      arquivo = CriarArquivoSaida(pedido.Nome(), QLatin1String(formato.extensao), agora);
    }
    std::unique_ptr<TSaidaRelatorio> saida = CriarSaida(formato, arquivo);
    TRowStream linhas(conexao.Handle());
    std::atomic<qint64> linhasFeitas{0};
    const auto trabalho = [&] {
      linhas.Open(sql, [&](const QString& nome) { return valores.Valor(nome).valor; });
      MontarRelatorio(linhas, variante, cabecalho, definicao.rotuloTotalGeral, *saida,
                      linhasFeitas);
      // A cancel that came after the last row still leaves no file.
      if (linhas.Canceled()) throw ECanceled(QStringLiteral("Consulta cancelada"));
    };
    if (comTela) {
      ComProgresso(
          trabalho, [&] { linhas.Cancel(); }, linhasFeitas);
    } else {
      trabalho();
    }
    saida.reset();
    if (arquivo.isEmpty()) return 0;
    std::printf("%s\n", arquivo.toLocal8Bit().constData());
    std::fflush(stdout);
    if (comTela && TemDesktop()) QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
    return 0;
  } catch (const ECanceled&) {
    if (!arquivo.isEmpty()) QFile::remove(arquivo);
    std::fprintf(stderr, "Relatório cancelado\n");
    return 1;
  } catch (const Exception& e) {
    if (!arquivo.isEmpty()) QFile::remove(arquivo);
    Avisar(e.Message(), comTela);
    return 1;
  }
}
