#include "viewer/Visualizador.h"

#include "platform/Exception.h"
#include "platform/ui/Application.h"
#include "viewer/geracao/RelatorioPreparado.h"
#include "viewer/pedido/PedidoRelatorio.h"
#include "viewer/previa/JanelaPrevia.h"
#include "viewer/saida/FormatosSaida.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QUrl>
#include <cstdio>
#include <exception>
#include <memory>

namespace {
// One line on standard error and, with a screen, the same line in the error window.
void Avisar(const QString& mensagem, bool comTela) {
  const QString linha = mensagem.simplified();
  std::fprintf(stderr, "%s\n", ErrorBoxText(linha).toLocal8Bit().constData());
  if (comTela) ShowException(linha);
}

// Shows the preview until it is closed; raises what made its loading fail.
void MostrarPrevia(const TPedidoRelatorio& pedido, bool comTela) {
  if (!comTela) {
    throw Exception(QStringLiteral("O formato VIS precisa de uma tela; use ") +
                    NomesDosFormatos(true));
  }
  TJanelaPrevia janela(std::make_unique<TRelatorioPreparado>(pedido));
  QEventLoop laco;
  QObject::connect(&janela, &TJanelaPrevia::Fechada, &laco, &QEventLoop::quit);
  janela.show();
  laco.exec();
  if (!janela.Erro().isEmpty()) throw Exception(janela.Erro());
}

// Writes the file and prints its path; with a desktop, opens it.
void GerarArquivo(const TPedidoRelatorio& pedido, bool comTela) {
  const TFormatoRelatorio& formato = FormatoSaida(pedido.formato);
  TRelatorioPreparado relatorio(pedido);
  const QString arquivo = relatorio.GerarArquivo(formato, relatorio.Conexao(), comTela);
  if (arquivo.isEmpty()) return;
  std::printf("%s\n", arquivo.toLocal8Bit().constData());
  std::fflush(stdout);
  if (comTela && !PlataformaSemTela(QGuiApplication::platformName()))
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}
}  // namespace

bool PlataformaSemTela(const QString& plataforma) {
  return plataforma == u"offscreen" || plataforma == u"minimal";
}

int ExecutarVisualizador(const QStringList& argumentos, bool comTela) {
  try {
    if (argumentos.size() < 4) {
      throw Exception(
          QStringLiteral("Uso: trevalis-visualizador CONEXAO RELATORIO FORMATO VALIDACAO "
                         "[CHAVE=valor ...], FORMATO: VIS, ") +
          NomesDosFormatos(false));
    }
    const TPedidoRelatorio pedido = LerPedido(argumentos);
    if (pedido.formato == u"VIS") {
      MostrarPrevia(pedido, comTela);
    } else {
      GerarArquivo(pedido, comTela);
    }
    return 0;
  } catch (const ECanceled&) {
    std::fprintf(stderr, "Relatório cancelado\n");
    return 1;
  } catch (const Exception& e) {
    Avisar(e.Message(), comTela);
    return 1;
  } catch (const std::exception& e) {
    Avisar(QString::fromLocal8Bit(e.what()), comTela);
    return 1;
  } catch (...) {
    Avisar(QStringLiteral("Erro inesperado ao gerar o relatório"), comTela);
    return 1;
  }
}
