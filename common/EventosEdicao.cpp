// Behaviours of entry fields: focus colours, the digit filter, digits only.
#include "common/Eventos.h"
#include "platform/ui/DBControls.h"

namespace {
// A medium blue (red 0, green 128, blue 192) that has no named colour.
constexpr TColor kCorDeFoco = 0xC08000;

struct Aparencia {
  TColor fundo;
  TColor fonte;
  TFontStyles estilo;
};
constexpr Aparencia kFoco{kCorDeFoco, clWhite, fsBold};
constexpr Aparencia kNormal{clWhite, clBlack, 0};

// The controls that take the entry colours, in the order their kinds are tested. Data-aware
// edits and memos, and mask edits, derive from their plain kinds here.
TWinControl* ControleDeEntrada(QObject* Sender) {
  if (auto* c = dynamic_cast<TDBEdit*>(Sender)) return c;
  if (auto* c = dynamic_cast<TDBComboBox*>(Sender)) return c;
  if (auto* c = dynamic_cast<TEdit*>(Sender)) return c;
  if (auto* c = dynamic_cast<TMemo*>(Sender)) return c;
  if (auto* c = dynamic_cast<TDateTimePicker*>(Sender)) return c;
  return nullptr;
}

// A disabled plain or mask edit keeps the colours that show it disabled.
bool MantemCoresAoSair(QObject* Sender) {
  auto* edit = dynamic_cast<TEdit*>(Sender);
  return edit && !dynamic_cast<TDBEdit*>(Sender) && !edit->isEnabled();
}

void Aplicar(TWinControl& controle, const Aparencia& aparencia) {
  controle.SetColor(aparencia.fundo);
  controle.SetFontColor(aparencia.fonte);
  controle.SetFontStyle(aparencia.estilo);
}
}  // namespace

void OnEnterDoDBEdit(QObject* Sender) {
  if (TWinControl* controle = ControleDeEntrada(Sender)) {
    Aplicar(*controle, kFoco);
  } else if (auto* coluna = qobject_cast<TColumn*>(Sender)) {
    coluna->Color = kFoco.fundo;
    coluna->Font = {kFoco.fonte, kFoco.estilo};
  }
}

void OnExitDoDBEdit(QObject* Sender) {
  TWinControl* controle = ControleDeEntrada(Sender);
  if (controle && !MantemCoresAoSair(Sender)) Aplicar(*controle, kNormal);
}

void OnKeyPressDosNumeros(QChar& Key) {
  const bool passa =
      Key == QChar(8) || Key == QChar(13) || Key == u',' || (Key >= u'0' && Key <= u'9');
  if (!passa) Key = QChar(0);
}

QString SomenteNumeros(const QString& Documento) {
  QString digitos;
  for (QChar c : Documento) {
    if (c >= u'0' && c <= u'9') digitos += c;
  }
  return digitos;
}
