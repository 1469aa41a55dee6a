#include "common/Eventos.h"

int Mensagem(const QString& Texto, TTiposMensagem TipoMensagem) {
  FormMens = new TFormMens();
  // Released also when showing fails; the error then reaches the caller.
  struct Liberacao {
    ~Liberacao() {
      FormMens->Release();
      FormMens = nullptr;
    }
  } liberacao;
  FormMens->Memo1->SetText(Texto);
  FormMens->Arranjar(TipoMensagem);
  return FormMens->ShowModal();
}

bool NaoPassouOnEnter = false;
bool BotaoAtivo = false;
QString ConteudoDBEditAntLook;
int ColAntDBGridBL = 0;
