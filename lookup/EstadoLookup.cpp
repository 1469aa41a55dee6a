/*
 * Defines the single lookup state and binds the short names to its members, so code using either
 * one reads and writes the same storage.
 */
#include "lookup/EstadoLookup.h"

TEstadoLookup EstadoLookup;

void ReiniciarEstadoLookup() {
  // Assigns into the existing object, so the references below stay bound; the window pointers are
  // only nulled, not released.
  EstadoLookup = TEstadoLookup();
}

bool& NaoPassouOnEnter = EstadoLookup.NaoPassouOnEnter;
bool& BotaoAtivo = EstadoLookup.BotaoAtivo;
QString& ConteudoDBEditAntLook = EstadoLookup.ConteudoDBEditAntLook;
QStringList& ConteudoEditDes = EstadoLookup.ConteudoEditDes;
int& ColAntDBGridBL = EstadoLookup.ColAntDBGridBL;
TFormL*& FormL = EstadoLookup.FormL;
TFormLAvanc*& FormLAvanc = EstadoLookup.FormLAvanc;
bool& Escolheu = EstadoLookup.JanelaL.Escolheu;
int& TipoCampo = EstadoLookup.JanelaL.TipoCampo;
namespace UnLAvanc {
bool& Escolheu = EstadoLookup.JanelaLAvanc.Escolheu;
int& TipoCampo = EstadoLookup.JanelaLAvanc.TipoCampo;
}  // namespace UnLAvanc
