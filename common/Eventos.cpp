#include "common/Eventos.h"

#include <QPointer>

int Mensagem(const QString& Texto, TTiposMensagem TipoMensagem) {
  // Released also when showing fails; the error then reaches the caller. A message shown while
  // another is open (from a timer) has a dialog of its own, and each call releases only its own.
  struct Liberacao {
    explicit Liberacao(TFormMens* dialogo) : fDialogo(dialogo), fAnterior(FormMens) {
      FormMens = dialogo;
    }
    ~Liberacao() {
      if (fDialogo) fDialogo->Release();
      if (FormMens == fDialogo) FormMens = fAnterior;
    }
    QPointer<TFormMens> fDialogo;
    QPointer<TFormMens> fAnterior;
  } liberacao(new TFormMens());
  TFormMens* dialogo = liberacao.fDialogo;
  dialogo->Memo1->SetText(Texto);
  dialogo->Arranjar(TipoMensagem);
  return dialogo->ShowModal();
}

bool NaoPassouOnEnter = false;
bool BotaoAtivo = false;
QString ConteudoDBEditAntLook;
int ColAntDBGridBL = 0;

void OnShowDoFormL(TDBGrid* DBGridB) {
  if (ColAntDBGridBL >= DBGridB->ColumnCount()) ColAntDBGridBL = 0;
  if (DBGridB->ColumnCount() > 0 && DBGridB->OnTitleClick) {
    DBGridB->OnTitleClick(DBGridB->Columns(ColAntDBGridBL));
  }
}
