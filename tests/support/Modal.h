#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// Answers the next modal window that opens: `answer` runs on it once it is the active modal
// widget. Schedule it before the call that opens the window.
void AoAbrirModal(std::function<void(QWidget*)> answer);

// Runs the queued events, deferred deletions included.
void ProcessarEventos();

// What the default error box showed; filled by AceitarCaixaDeErro.
struct CaixaDeErro {
  bool mostrada = false;
  QString titulo;
  QString texto;
  bool textoSimples = false;  // shown as plain text, never as markup
};

// Answers the next default error box with OK and records what it showed.
void AceitarCaixaDeErro(CaixaDeErro& caixa);
