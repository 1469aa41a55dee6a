// The binder's behaviour: the handlers it installs on the code field and the button, the dispatch
// of searches, and the resolution of a typed code when its field is left (the description SQL
// fills the descriptions; a code that is not found opens the search instead).
#include "common/Eventos.h"
#include "common/EventosNumero.h"
#include "lookup/EventosLooKup.h"
#include "platform/SysUtils.h"
#include "platform/db/SqlParams.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Forms.h"

namespace {

QString TextoDe(QObject* controle) {
  const auto* edit = dynamic_cast<TEdit*>(controle);
  return edit ? edit->Text() : QString();
}

// A plain edit can be edited when it is not read-only; a data-aware one also needs its data set
// in edit state.
bool PodeEditar(QObject* Sender, const TFDQuery* DataSet) {
  const auto* edit = dynamic_cast<TEdit*>(Sender);
  if (!edit || edit->isReadOnly()) return false;
  if (!dynamic_cast<TDBEdit*>(Sender)) return true;
  return DataSet && DataSet->State() == dsEdit;
}

// A data-aware edit that shows its field's own value (leading zeros aside) was not changed by the
// user.
bool MostraValorDoCampo(QObject* Sender) {
  const auto* dbEdit = dynamic_cast<TDBEdit*>(Sender);
  const TField* campo = dbEdit ? dbEdit->Field() : nullptr;
  return campo && ValorSemZerosAEsq(campo->AsString()) == ValorSemZerosAEsq(dbEdit->Text());
}

// The description texts that count as "not found": a one-column description SQL gives a single
// text, a wider one a list whose first text decides. A missing row or a NULL arrives as its
// column type's substitute written as text, and "", "0", "0,00" and, in a list, "01/01/1500
// 00:00:00" are such texts; a NULL time, a false and, alone, a NULL date write other texts and
// count as found. The remaining texts here are no substitute's: they match only a description
// that reads exactly so, which counts as not found all the same.
const QStringList kNaoEncontradoTexto{"", "0", "0,00", "01/01/1500", "00:00", "01/01/1500 00:00"};
const QStringList kNaoEncontradoLista{"", "0", "0,00", "00:00", "01/01/1500 00:00:00"};

// Description edit i receives column i; a list shorter than the edits raises at the first missing
// column.
void PreencherDescricoes(const Variant& des, const QList<TEdit*>& Descricao) {
  if (!des.IsArray()) {
    Descricao.first()->SetText(des.AsText());
    return;
  }
  for (qsizetype i = 0; i < Descricao.size(); ++i) Descricao[i]->SetText(des[int(i)].AsText());
}

// The user left the code field for its search button: after a choice the focus moves on.
bool Proximo(QObject* Codigo, TBitBtn* bbLook) {
  const auto* controle = dynamic_cast<TWinControl*>(Codigo);
  const TForm* form = controle ? controle->ParentForm() : nullptr;
  return form && bbLook && form->ActiveControl() == bbLook;
}

}  // namespace

bool Encontrado(const Variant& des) {
  if (des.IsArray()) return !kNaoEncontradoLista.contains(des[0].AsText());
  return !kNaoEncontradoTexto.contains(des.AsText());
}

Variant DescricaoDoCodigo(const QString& TextoSql, int32_t Codigo) {
  return ConverterValoresString(EncontraValor(TextoSql, Variant(Codigo)));
}

void OnEnterLookUp(QObject* Sender, const QList<TEdit*>& EditDes) {
  OnExitDoDBEdit(Sender);
  if (!NaoPassouOnEnter) return;
  ConteudoDBEditAntLook = ValorSemZerosAEsq(TextoDe(Sender));
  if (!EditDes.isEmpty() && EditDes.first()) {
    TratarConteudodoEditDes(EditDes, ConteudoDBEditAntLook.isEmpty() ? u'l' : u'r');
  }
  NaoPassouOnEnter = false;
}

void OnChangeLookUp(QObject* Sender, const QList<TEdit*>& EditDes) {
  if (MostraValorDoCampo(Sender)) return;
  // ApagaDes: descriptions already emptied are left alone, with the ones after them.
  if (EditDes.isEmpty() || EditDes.first()->Text().isEmpty()) return;
  for (TEdit* edit : EditDes) edit->SetText(QString());
}

void OnKeyPressDoDBEditLook(QObject* Sender, QChar& Key, TFDQuery* DataSet, TBitBtn* bb) {
  if (Key != u' ') return;
  // Discarded first, so that it never reaches the field even when the search fails.
  Key = QChar(0);
  if (PodeEditar(Sender, DataSet) && bb && bb->OnClick) bb->OnClick(bb);
}

void TCriadorLookup::carregaEventosEditCodigo() {
  // A handler the field already has is kept, and the binder's is not installed for that event.
  const auto instalar = [](auto& evento, auto& atual, auto proprio) {
    atual = evento;
    if (!atual) evento = proprio;
  };
  TEdit& campo = *fEditCodigo;
  instalar(campo.OnEnter, fOnEnterAtual, [this](QObject* s) { fOnEnterEditCod(s); });
  instalar(campo.OnChange, fOnChangeAtual, [this](QObject* s) { fOnChangeEditCod(s); });
  instalar(campo.OnExit, fOnExitAtual, [this](QObject* s) { fOnExitEditCod(s); });
  instalar(campo.OnKeyPress, fOnKeyPressAtual,
           [this](QObject* s, QChar& k) { fOnKeyPressEditCod(s, k); });
}

void TCriadorLookup::carregaEventosBotao() {
  fOnClickAtual = fbotaoBusca->OnClick;
  if (!fOnClickAtual) fbotaoBusca->OnClick = [this](QObject* s) { fOnClickBotao(s); };
}

void TCriadorLookup::fOnEnterEditCod(QObject* Sender) {
  OnEnterLookUp(Sender, EditDes);
  OnEnterDoDBEdit(Sender);
  ConteudoNaEntrada = ValorSemZerosAEsq(TextoDe(Sender));
}

void TCriadorLookup::fOnKeyPressEditCod(QObject* Sender, QChar& Key) {
  OnKeyPressDoDBEditLook(Sender, Key, fDataSet, fbotaoBusca);
  if (fSomenteNumeros) OnKeyPressDosNumeros(Key);
}

void TCriadorLookup::fOnChangeEditCod(QObject* Sender) {
  OnChangeLookUp(Sender, EditDes);
  ConteudoNaEntrada.clear();
  if (!EditDesAux.isEmpty()) OnChangeLookUp(Sender, EditDesAux);
}

void TCriadorLookup::fOnExitEditCod(QObject* Sender) {
  try {
    OnExitDoDBEdit(Sender);
    if (TextoDe(Sender).isEmpty()) return;
    // A click handler the window gave the button stands for the binder's whole behaviour.
    if (fOnClickAtual) {
      fOnClickAtual(Sender);
    } else {
      selecionar(Sender);
    }
  } catch (...) {
    // A code that could not be settled does not stay in the field; the error is shown all the same.
    if (auto* edit = dynamic_cast<TEdit*>(Sender)) edit->SetText(QString());
    throw;
  }
}

void TCriadorLookup::fOnClickBotao(QObject* Sender) {
  selecionar(Sender);
}

bool TCriadorLookup::selecionar(QObject* Sender) {
  if (dynamic_cast<TBitBtn*>(Sender)) {
    const QString lista = fSQL(fEditCodigo, kSQLListaBusca);
    if (fPermiteMultiSelecao) {
      return OnClickDoBotaoLookAvancado(nullptr, {fEditCodigo}, EditDes, lista, true, true, false);
    }
    return OnClickDoBotaoLook(nullptr, {fEditCodigo}, EditDes, lista, true, true, true);
  }

  OnExitDoDBEdit(Sender);
  const QString codigo = TextoDe(Sender);
  if (codigo.isEmpty()) {
    NaoPassouOnEnter = true;
    return false;
  }
  const bool alterado = ConteudoNaEntrada != ValorSemZerosAEsq(codigo) ||
                        (!EditDes.isEmpty() && EditDes.first()->Text().isEmpty());
  if (!alterado) {
    TratarConteudodoEditDes(EditDes, u'p');
    NaoPassouOnEnter = true;
    return false;
  }
  if (!fBuscaUnica) {
    return OnClickDoBotaoLookFiltrado({Sender}, EditDes, fSQL(fEditCodigo, kSQLListaBusca));
  }
  const QString descricao = fSQL(fEditCodigo, kSQLDescricao);
  const QString lista = fSQL(fEditCodigo, kSQLListaBusca);
  if (fPermiteMultiSelecao) {
    return OnExitAntLookAvancado(nullptr, Sender, EditDes, descricao, lista, fbotaoBusca, true,
                                 false);
  }
  return OnExitAntLook2(nullptr, Sender, EditDes, descricao, lista, fbotaoBusca, true, true);
}

QString TCriadorLookup::obtemValorVarios() const {
  QString texto = EditCodigoTexto();
  if (texto == kVarios) texto = EditDes.first()->Text();
  if (texto.isEmpty()) return QString();
  QStringList literais;
  for (const QString& item : texto.split(u',')) literais.append(SqlLiteral(item));
  return literais.join(u',');
}

bool TCriadorLookup::houveAlteracao() const {
  return ValorSemZerosAEsq(EditCodigoTexto()) != ConteudoNaEntrada;
}

bool TCriadorLookup::OnExitAntLook2(TDataSource* Ds, QObject* Codigo,
                                    const QList<TEdit*>& Descricao, const QString& TextoSql,
                                    const QString& TextoSqlL, TBitBtn* bbLook, bool DispEsqDir,
                                    bool limitar) {
  if (BotaoAtivo) return false;
  const QString texto = TextoDe(Codigo);
  // A whole number beyond 32 bits is the code of no row: not found, without asking the server.
  const bool semCodigo = IsWholeNumber(texto) && !TryStrToInt(texto);
  const Variant des = semCodigo ? Variant(QString()) : DescricaoDoCodigo(TextoSql, StrToInt(texto));
  if (!Encontrado(des)) {
    // Only a single-text lookup hands the binder's highlight rule to the search window.
    return OnClickDoBotaoLook(Ds, {Codigo}, Descricao, TextoSqlL, Proximo(Codigo, bbLook),
                              DispEsqDir, limitar, des.IsArray() ? nullptr : fDestaque.get());
  }
  PreencherDescricoes(des, Descricao);
  NaoPassouOnEnter = true;
  return true;
}

bool TCriadorLookup::OnExitAntLookAvancado(TDataSource* Ds, QObject* Codigo,
                                           const QList<TEdit*>& Descricao, const QString& TextoSql,
                                           const QString& TextoSqlL, TBitBtn* bbLook,
                                           bool DispEsqDir, bool limitar) {
  if (BotaoAtivo) return false;
  const QString texto = TextoDe(Codigo);
  const QString digitos = SomenteNumeros(texto);
  if (digitos.isEmpty()) {
    // "VÁRIOS" holds several codes chosen in the multi-select search.
    if (texto == kVarios) return true;
    return OnClickDoBotaoLookAvancado(Ds, {Codigo}, Descricao, TextoSqlL, Proximo(Codigo, bbLook),
                                      DispEsqDir, limitar);
  }
  auto* edit = dynamic_cast<TEdit*>(Codigo);
  if (edit && texto != digitos) edit->SetText(digitos);
  // Bound as text, so leading zeros reach the SQL.
  const Variant des = ConverterValoresString(EncontraValor(TextoSql, Variant(digitos)));
  if (!Encontrado(des)) {
    return OnClickDoBotaoLook(Ds, {Codigo}, Descricao, TextoSqlL, Proximo(Codigo, bbLook),
                              DispEsqDir, limitar);
  }
  PreencherDescricoes(des, Descricao);
  NaoPassouOnEnter = true;
  return true;
}
