#pragma once

#include "platform/ui/Forms.h"

#include <QPointer>

#include <cstdint>
#include <initializer_list>

// The kinds of message; a set of them decides the dialog's buttons, icon and title.
enum TTipoMensagem : uint8_t {
  tmExclusao,
  tmGravacao,
  tmAdvertencia,
  tmInformacao,
  tmConfirmacao,
  tmResAC,
  tmResAEC,
  tmErro,
};

// A set of message kinds held in one byte: bit n stands for the kind of ordinal n.
class TTiposMensagem {
 public:
  TTiposMensagem(std::initializer_list<TTipoMensagem> kinds = {}) {
    for (TTipoMensagem kind : kinds) fBits |= uint8_t(1u << kind);
  }
  bool contains(TTipoMensagem kind) const { return fBits & (1u << kind); }
  uint8_t bits() const { return fBits; }

 private:
  uint8_t fBits = 0;
};

// The modal message dialog: a text, an icon and the buttons of its kinds, flashing while open.
class TFormMens : public TForm {
  Q_OBJECT
 public:
  TFormMens();

  TImage* ImgExc;
  TImage* ImgGrav;
  TImage* ImgAdv;
  TImage* ImgInfo;
  TImage* ImgConf;
  TImage* ImgResAEC;
  TImage* ImgErro;
  TBitBtn* bbSim;
  TBitBtn* bbNao;
  TButton* bbCancel;
  TButton* bbOk;
  TMemo* Memo1;
  TTimer* Timer1;

  // The button that gets the focus when the dialog shows; none until a kind sets it.
  TButton* botaoFoco = nullptr;

  // Applies each kind of the set, in ascending order: moves, buttons, icon, title, focus button.
  void Arranjar(TTiposMensagem tipos);

 private:
  void FormShow(QObject* Sender);
  void FormKeyPress(QObject* Sender, QChar& Key);
  void Timer1Timer(QObject* Sender);
};

// The dialog while a message is shown; empty otherwise, also when the dialog was destroyed while
// it was shown.
extern QPointer<TFormMens> FormMens;
