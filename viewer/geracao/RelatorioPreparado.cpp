#include "viewer/geracao/RelatorioPreparado.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "platform/ui/Application.h"
#include "viewer/montagem/CabecalhoRelatorio.h"
#include "viewer/montagem/MontadorRelatorio.h"
#include "viewer/pedido/SessaoVisualizador.h"
#include "viewer/saida/ArquivoPublicado.h"
#include "viewer/saida/Interrupcao.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace {
// How often a report's server checks, while the query runs, that the viewer is still there: a
// viewer killed, or a machine switched off, leaves no query running past it.
constexpr const char* kVerificacaoCliente = "5s";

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

// The definition's path when it lies in the program folder's relatorios/ (links and ".."
// resolved): a definition elsewhere could be anybody's SQL.
QString CaminhoDefinicao(const QString& caminho) {
  const QString pasta = ProgramFolder() + QStringLiteral("/relatorios");
  if (!PathInsideFolder(caminho + QStringLiteral(".json"), pasta)) {
    throw Exception(
        QStringLiteral("O relatório %1 não está na pasta de relatórios %2").arg(caminho, pasta));
  }
  return caminho;
}
}  // namespace

TRelatorioPreparado::TRelatorioPreparado(const TPedidoRelatorio& pedido)
    : fPedido(pedido),
      fDefinicao(LerArquivoDefinicao(CaminhoDefinicao(pedido.caminho))),
      fValores(fDefinicao, pedido.parametros),
      fAgrupamento(fValores.Opcao(fDefinicao.parametroAgrupamento)),
      fSql(SqlOrdenada(fDefinicao, fAgrupamento, fValores.Opcao(fDefinicao.parametroOrdem))),
      fSqlPrevia(SqlOrdenada(fDefinicao, fAgrupamento, fValores.Opcao(fDefinicao.parametroOrdem),
                             TDestinoSql::Previa)) {
  AbrirOutraSessao(fConexao);
  fCabecalho = CabecalhoNaSessao(fConexao);
}

TCabecalhoRelatorio TRelatorioPreparado::CabecalhoNaSessao(TFDConnection& conexao) const {
  // The header and the lines read one snapshot, in a transaction that the lines' query ends.
  std::vector<TLocalSetting> ajustes;
  if (conexao.ServerVersion() >= 140000) {
    ajustes.push_back({"client_connection_check_interval", kVerificacaoCliente});
  }
  conexao.StartTransaction(ajustes);
  return MontarCabecalho(fDefinicao, fValores, conexao, QDateTime::currentDateTime());
}

void TRelatorioPreparado::AbrirOutraSessao(TFDConnection& conexao) const {
  AbrirSessao(conexao, fPedido.conexao);
}

void TRelatorioPreparado::GerarPrevia(TRowStream& linhas, TSaidaRelatorio& saida,
                                      std::atomic<qint64>& linhasFeitas) const {
  Gerar(linhas, saida, linhasFeitas, fCabecalho, fSqlPrevia, TRowStream::TPlan::FirstRows);
}

void TRelatorioPreparado::Gerar(TRowStream& linhas, TSaidaRelatorio& saida,
                                std::atomic<qint64>& linhasFeitas,
                                const TCabecalhoRelatorio& cabecalho, const QString& sql,
                                TRowStream::TPlan plano) const {
  linhas.LastOfTransaction = true;
  linhas.Open(
      sql, [&](const QString& nome) { return fValores.Valor(nome).valor; }, plano);
  try {
    MontarRelatorio(linhas, fDefinicao.variantes[fAgrupamento], cabecalho,
                    fDefinicao.rotuloTotalGeral, saida, linhasFeitas);
  } catch (const ERecoveryConflict&) {
    // Running it again at once would meet the same replay; the user chooses when, or where.
    throw EDatabaseError(QStringLiteral(
        "A réplica do banco de dados cancelou o relatório para aplicar as alterações do servidor "
        "principal; gere o relatório novamente ou no servidor principal"));
  }
  if (linhas.Canceled()) throw ECanceled(QStringLiteral("Consulta cancelada"));
}

QString TRelatorioPreparado::GerarArquivo(const TFormatoRelatorio& formato, TFDConnection& conexao,
                                          bool comTela) const {
  std::optional<TArquivoPublicado> arquivo;
  if (formato.extensao) arquivo.emplace(fPedido.Nome(), QLatin1String(formato.extensao));
  try {
    // Another session may be on another server, or one that has replayed further: its file's
    // header says what that session reads, and when.
    const TCabecalhoRelatorio cabecalho =
        &conexao == &fConexao ? fCabecalho : CabecalhoNaSessao(conexao);
    std::unique_ptr<TSaidaRelatorio> saida =
        formato.criar(arquivo ? arquivo->Temporario() : QString());
    TRowStream linhas(conexao);
    const TAoInterromper pararConsulta([&linhas] { linhas.Cancel(); });
    std::atomic<qint64> linhasFeitas{0};
    // A file reads every row: the plan that finishes first.
    const auto trabalho = [&] {
      Gerar(linhas, *saida, linhasFeitas, cabecalho, fSql, TRowStream::TPlan::WholeResult);
    };
    if (comTela) {
      ComProgresso(
          trabalho, [&] { linhas.Cancel(); }, linhasFeitas);
    } else {
      trabalho();
    }
  } catch (Exception& e) {
    // The user knows the file by the name it was to take, not by its temporary one. Only the
    // message is replaced, in the error as raised, so that it keeps its type.
    if (arquivo && e.Message().contains(arquivo->Temporario())) {
      e = Exception(QString(e.Message()).replace(arquivo->Temporario(), arquivo->Nome()));
    }
    throw;
  }
  return arquivo ? arquivo->Publicar() : QString();
}
