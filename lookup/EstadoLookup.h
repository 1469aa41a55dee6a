#pragma once

#include "platform/ui/Controls.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class TFormL;
class TFormLAvanc;

// What one kind of search window keeps from one window to the next.
struct TEstadoJanelaBusca {
  // A row was chosen (the marks confirmed) in the window now open.
  bool Escolheu = false;
  // The kind of the column searched: 0 numeric, 1 text; it decides the keys the search takes.
  int TipoCampo = 0;
};

// The lookup framework's state, shared by every lookup of the program. It assumes one code field
// has the focus at a time and one search window is open at a time (all of it in the GUI thread).
// Every piece starts as its member initialiser says, and ReiniciarEstadoLookup puts it all back.
struct TEstadoLookup {
  // Set once the leaving of a code field (or a search) has finished; the next entry into a code
  // field takes a new description snapshot and clears it.
  bool NaoPassouOnEnter = false;
  // A search window is open; resolving a code on exit does nothing meanwhile.
  bool BotaoAtivo = false;
  // The code, leading zeros removed, of the code field whose entry took the description snapshot.
  QString ConteudoDBEditAntLook;
  // The description snapshot: one text per description edit of the code field entered last.
  QStringList ConteudoEditDes;
  // The description edits the snapshot was taken from; it is put back only into those.
  QList<QPointer<TEdit>> DonoDoConteudoEditDes;
  // The grid column the multi-select search window last searched on; its next window, and a
  // single-choice window when shown, sort on it. Always used as an index; windows check only its
  // upper bound.
  int ColAntDBGridBL = 0;
  // The window of the running single-choice (or filtered) search, and of the running
  // multi-select search; none outside one.
  TFormL* FormL = nullptr;
  TFormLAvanc* FormLAvanc = nullptr;
  // What the single-choice and the multi-select windows keep between windows.
  TEstadoJanelaBusca JanelaL;
  TEstadoJanelaBusca JanelaLAvanc;
};

// The one owner of the lookup state.
extern TEstadoLookup EstadoLookup;

// Puts every piece of the lookup state back to its start.
void ReiniciarEstadoLookup();

// The names the lookup code reads the shared state by: each one refers into EstadoLookup.
extern bool& NaoPassouOnEnter;
extern bool& BotaoAtivo;
extern QString& ConteudoDBEditAntLook;
extern QStringList& ConteudoEditDes;
extern int& ColAntDBGridBL;
extern TFormL*& FormL;
extern TFormLAvanc*& FormLAvanc;
extern bool& Escolheu;
extern int& TipoCampo;
namespace UnLAvanc {
extern bool& Escolheu;
extern int& TipoCampo;
}  // namespace UnLAvanc
