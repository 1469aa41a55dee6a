/*
 * Lets a test answer a modal window while the call that opened it is still blocked: a repeating
 * timer ticks inside the window's own event loop and runs the answer there.
 */
#include <gtest/gtest.h>

#include "tests/support/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <memory>

void AoAbrirModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer(qApp);
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, started, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
      // Stopped before the answer runs, since the answer may process events and another tick would
      // answer twice.
      timer->deleteLater();
      timer->stop();
      answer(modal);
    } else if (started->elapsed() > 10000) {
      timer->deleteLater();
      timer->stop();
      ADD_FAILURE() << "no modal window opened";
    }
  });
  timer->start(10);
}

void ProcessarEventos() {
  // processEvents() leaves deferred deletions out; the second call takes those scheduled in
  // between.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AceitarCaixaDeErro(CaixaDeErro& caixa) {
  // `caixa` is held by reference and must outlive the answer.
  AoAbrirModal([&caixa](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
      ADD_FAILURE() << "expected the default error box";
      modal->close();
      return;
    }
    caixa.mostrada = true;
    caixa.titulo = box->windowTitle();
    caixa.texto = box->text();
    caixa.textoSimples = box->textFormat() == Qt::PlainText;
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->button(QMessageBox::Ok)->click();
  });
}
