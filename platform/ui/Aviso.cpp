/*
 * Holds the caller in a nested event loop while a timer polls the condition.
 */
#include "platform/ui/Aviso.h"

#include "platform/ui/Application.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>

void MostrarAvisoAte(const QString& aviso, const std::function<bool()>& terminou) {
  QLabel janela(aviso);
  janela.setObjectName(QStringLiteral("Aviso"));
  janela.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
  janela.setWindowTitle(ApplicationTitle());
  janela.setMargin(24);
  janela.show();
  QEventLoop espera;
  QTimer relogio;
  QObject::connect(&relogio, &QTimer::timeout, &espera, [&] {
    if (terminou()) espera.quit();
  });
  // The first check comes after 50 ms, so the window stays that long even if the condition already
  // holds.
  relogio.start(50);
  espera.exec(QEventLoop::ExcludeUserInputEvents);
}
