// Drives one process through the lookup flows and the print again and again, and samples its
// resident memory and open file descriptors: trevalis_soak SECONDS. Connects through libpq's PG*
// variables to the demo database. The print starts the Java viewer, so a jasperviewer.jar must lie
// beside this program and a `java` that exits at once come first on PATH (scripts/soak.sh puts the
// tests' recording stand-in there); the viewer is a process of its own, outside what is sampled.
// Prints one "seconds rss_kb descriptors" line per sample, then a verdict: memory grown under 2 MB
// and descriptors unchanged since the end of the first minute (the first sixth of a shorter run),
// when caches and pools have reached their size. Exits 1 when not flat.
#include "bench/ProgramaNoProcesso.h"
#include "common/Eventos.h"
#include "lookup/UnL.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr const char* kDescricaoProduto = "select prodes from pro where procod = :0";
constexpr const char* kListaProdutos =
    "select procod as Código, prodes as Descrição from pro "
    "where cast(prodes as varchar(254)) like :0 order by prodes limit 50";

long RssKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

int Descritores() {
  return int(
      QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

void Tecla(QWidget* alvo, Qt::Key tecla, const QString& texto) {
  QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
  QApplication::sendEvent(alvo, &evento);
}

// A code resolved on leaving its field: the description query by code.
void ResolverCodigo(int vez) {
  EncontraValor(QString::fromLatin1(kDescricaoProduto), Variant(1 + vez % 1000));
}

// A search window opened, typed into and closed with Esc, as a search invocation does.
void BuscarNaJanela(int) {
  TFormL janela;
  janela.QueryLoc.SetSQL(QString::fromUtf8(kListaProdutos));
  janela.QueryLoc.Params()[0].Value = QStringLiteral("%");
  sql_OpenQuery(janela.QueryLoc);
  for (int i = 0; i < janela.QueryLoc.FieldCount(); ++i) {
    TColumn* coluna = janela.DBGridB->AddColumn();
    coluna->FieldName = janela.QueryLoc.Fields(i)->FieldName();
    coluna->Title.Caption = coluna->FieldName;
  }
  janela.show();
  janela.FocusControl(janela.DBGridB);
  janela.DBGridB->SetSelectedIndex(1);
  Tecla(janela.DBGridB, Qt::Key_A, QStringLiteral("a"));
  Tecla(janela.DBGridB, Qt::Key_R, QStringLiteral("r"));
  QApplication::processEvents();
  Tecla(janela.DBGridB, Qt::Key_Escape, QString(QChar(27)));
  QApplication::processEvents();
}

// A product code typed into the main window's field and resolved by the binder on leaving it.
void CodigoNoCampo(int vez) {
  TFormControleInventario& janela = JanelaDoPrograma();
  DigitarCodigoESair(janela, janela.EditPro, QString::number(1 + vez % 1000));
}

// The supplier field's "..." clicked: its search window opens and is closed with Esc.
void BuscaPeloBotao(int) {
  TFormControleInventario& janela = JanelaDoPrograma();
  // Runs inside the search window's own event loop, once the window is shown.
  QTimer::singleShot(0, [] {
    if (QWidget* busca = QApplication::activeModalWidget()) {
      Tecla(busca->findChild<QWidget*>(QStringLiteral("DBGridB")), Qt::Key_Escape,
            QString(QChar(27)));
    }
  });
  janela.bbForn->click();
}

// "&Imprimir": the report request and the viewer's start.
void Imprimir(int) {
  JanelaDoPrograma().bbSelecionar->click();
}

// The flows one pass runs.
const std::vector<std::function<void(int)>> kFluxos = {ResolverCodigo, BuscarNaJanela,
                                                       CodigoNoCampo, BuscaPeloBotao, Imprimir};

// Without the Java viewer's stand-in the print would start our viewer or, failing, show a warning
// that nobody here answers.
bool VisualizadorPronto() {
  return QFileInfo::exists(ProgramFolder() + QStringLiteral("/jasperviewer.jar")) &&
         !QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty();
}
}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const qint64 duracao = argc > 1 ? QByteArray(argv[1]).toLongLong() * 1000 : 600'000;
  if (duracao <= 0) {
    std::fprintf(stderr, "usage: trevalis_soak SECONDS\n");
    return 2;
  }
  if (!VisualizadorPronto()) {
    std::fprintf(stderr, "trevalis_soak: no jasperviewer.jar beside it or no java on PATH\n");
    return 2;
  }
  TProgramaNoProcesso programa;

  const qint64 assentamento = std::min<qint64>(60'000, duracao / 6);
  long rssBase = -1;
  int descritoresBase = -1;
  long crescimento = 0;
  bool descritoresConstantes = true;
  long passes = 0;
  QElapsedTimer relogio;
  relogio.start();
  qint64 proximaAmostra = 0;
  while (relogio.elapsed() < duracao) {
    for (const auto& fluxo : kFluxos) fluxo(int(passes));
    // What the running program's event loop does between user actions: objects released with
    // deleteLater go now, not at the end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ++passes;
    if (relogio.elapsed() < proximaAmostra) continue;
    proximaAmostra += 10'000;
    const long rss = RssKb();
    const int descritores = Descritores();
    std::printf("%lld %ld %d\n", relogio.elapsed() / 1000, rss, descritores);
    std::fflush(stdout);
    if (relogio.elapsed() < assentamento) continue;
    if (rssBase < 0) {
      rssBase = rss;
      descritoresBase = descritores;
    }
    crescimento = std::max(crescimento, rss - rssBase);
    descritoresConstantes = descritoresConstantes && descritores == descritoresBase;
  }
  const bool plano = crescimento < 2048 && descritoresConstantes;
  std::printf("passes %ld, memory growth after settling %ld kB, descriptors %s: %s\n", passes,
              crescimento, descritoresConstantes ? "constant" : "changed",
              plano ? "flat" : "NOT flat");
  return plano ? 0 : 1;
}
