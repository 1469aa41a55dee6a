#include "common/Eventos.h"

#include <QPointer>

namespace {
// Makes a dialog FormMens for the length of one message and releases it afterwards, also when
// showing fails (the error then reaches the caller). A message shown while another is open (from
// a timer) has a dialog of its own: each guard releases only its own and gives FormMens back to
// the dialog before it. A dialog destroyed while shown has emptied both pointers by itself.
class DialogoDaMensagem {
 public:
  DialogoDaMensagem() : fDialogo(new TFormMens()), fAnterior(FormMens) { FormMens = fDialogo; }
  ~DialogoDaMensagem() {
    if (fDialogo) fDialogo->Release();
    if (FormMens == fDialogo) FormMens = fAnterior;
  }
  DialogoDaMensagem(const DialogoDaMensagem&) = delete;
  DialogoDaMensagem& operator=(const DialogoDaMensagem&) = delete;
  TFormMens* operator->() const { return fDialogo; }

 private:
  QPointer<TFormMens> fDialogo;
  QPointer<TFormMens> fAnterior;
};
}  // namespace

int Mensagem(const QString& Texto, TTiposMensagem TipoMensagem) {
  const DialogoDaMensagem dialogo;
  dialogo->Memo1->SetText(Texto);
  dialogo->Arranjar(TipoMensagem);
  return dialogo->ShowModal();
}
