#pragma once

#include "lookup/EstadoLookup.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TDataSource;

// The SQL a window supplies for a lookup: Objeto is the lookup's code field, Evento the SQL wanted.
using TELookUpSQL = std::function<QString(QObject* Objeto, uint8_t Evento)>;
// The description SQL: one marker, :0, receives the code; the columns of its first row fill the
// description edits in order.
constexpr uint8_t kSQLDescricao = 1;
// The search-list SQL: one LIKE condition on :0 and an ORDER BY clause.
constexpr uint8_t kSQLListaBusca = 2;
// What the code field shows when the multi-select search took several codes.
inline const QString kVarios = QStringLiteral("VÁRIOS");

// A highlight rule for the search window: the rows whose column fCampo holds fCondicaoCampo are
// painted in fCorDeDestaque.
class TLookupDestaque {
 public:
  TLookupDestaque(QString p_Campo, QString p_CondicaoCampo, TColor p_corDeDestaque)
      : fCampo(std::move(p_Campo)),
        fCondicaoCampo(std::move(p_CondicaoCampo)),
        fCorDeDestaque(p_corDeDestaque) {}

  const QString& Campo() const { return fCampo; }
  const QString& CondicaoCampo() const { return fCondicaoCampo; }
  TColor CorDeDestaque() const { return fCorDeDestaque; }

 private:
  QString fCampo;
  QString fCondicaoCampo;
  TColor fCorDeDestaque;
};

// The code controls of a search: plain edits, data-aware edits (their bound field receives the
// value) or other text controls, in the order of the result's code columns. A search takes 1 to
// 256 code controls and 1 to 256 description edits (ERangeError otherwise); a list whose first
// element is null stands for "no controls" and is neither read nor written.
using TControlesCodigo = QList<QObject*>;

// Binds a code field (a plain or data-aware edit), its read-only description edits and a search
// button to the SQL a window supplies: entering, typing in, changing and leaving the code field
// and clicking the button behave as a lookup. It lives as long as its window.
class TCriadorLookup {
 public:
  // Installs the binder's handlers on the code field (enter, change, exit, key press) and on the
  // button (click). A handler a control already has is recorded and stays in place of the
  // binder's for that event. Raises, installing nothing, for a missing code field or button, a
  // data-aware code field without a data source, and a list of descriptions that does not hold 1
  // to 256 edits (EListError).
  TCriadorLookup(TEdit* p_EditCodigo, const QList<TEdit*>& p_EditDes, TBitBtn* p_botaoBusca,
                 TELookUpSQL p_SQL);
  // The same binder; p_dataSet is not used.
  TCriadorLookup(TEdit* p_EditCodigo, const QList<TEdit*>& p_EditDes, TBitBtn* p_botaoBusca,
                 TFDQuery* p_dataSet, TELookUpSQL p_SQL);
  TCriadorLookup(const TCriadorLookup&) = delete;
  TCriadorLookup& operator=(const TCriadorLookup&) = delete;

  TCriadorLookup* criarLookUp() { return this; }
  // The search (Sender a button, any button) or, for the code field being left, the resolution of
  // a changed code, the filtered search, or the descriptions put back. The result of what ran;
  // false when nothing did.
  bool selecionar(QObject* Sender);
  // The chosen codes as SQL string literals joined by commas ('1','2','3'): the code field's
  // items, or the first description's when the code field reads "VÁRIOS". Empty for no text.
  QString obtemValorVarios() const;
  // The code, leading zeros removed, differs from the one remembered at entry.
  bool houveAlteracao() const;

  // The description edits, filled in order by the columns of the description SQL.
  QList<TEdit*> EditDes;
  // Emptied with the description edits when the code changes; never filled by the binder.
  QList<TEdit*> EditDesAux;
  // The code field's text at its last entry, leading zeros removed; emptied when the code changes.
  // The binder's own, apart from the shared ConteudoDBEditAntLook.
  QString ConteudoNaEntrada;

  TEdit* EditCodigo() const { return fEditCodigo; }
  void SetEditCodigo(TEdit* value) { fEditCodigo = value; }
  TBitBtn* BotaoBusca() const { return fbotaoBusca; }
  // The code field's displayed text; empty without a code field.
  QString EditCodigoTexto() const { return fEditCodigo ? fEditCodigo->Text() : QString(); }

  // The code field takes only digits, comma, Backspace and Enter.
  bool PermiteSomenteNumeros() const { return fSomenteNumeros; }
  void SetPermiteSomenteNumeros(bool value) { fSomenteNumeros = value; }
  // Leaving a changed code resolves it through the description SQL; off, through the filtered
  // search.
  bool BuscaUnica() const { return fBuscaUnica; }
  void SetBuscaUnica(bool value) { fBuscaUnica = value; }
  // The search lets the user choose several rows.
  bool PermiteMultiSelecao() const { return fPermiteMultiSelecao; }
  void SetPermiteMultiSelecao(bool value) { fPermiteMultiSelecao = value; }

  // 1 to 256 edits (EListError otherwise), copied in order.
  void setEditDesAux(const QList<TEdit*>& p_editdesaux);
  // Replaces the highlight rule.
  void setDestaque(const QString& p_Campo, const QString& p_CondicaoCampo, TColor p_corDeDestaque);

  // None until setDestaque.
  const TLookupDestaque* Destaque() const { return fDestaque.get(); }
  // The query of a data-aware code field's data source at construction; none for a plain edit.
  TFDQuery* DataSet() const { return fDataSet; }
  const TELookUpSQL& SQL() const { return fSQL; }
  // The handlers the controls had at construction, kept in place of the binder's own.
  const TNotifyEvent& OnEnterAtual() const { return fOnEnterAtual; }
  const TNotifyEvent& OnChangeAtual() const { return fOnChangeAtual; }
  const TNotifyEvent& OnExitAtual() const { return fOnExitAtual; }
  const TKeyPressEvent& OnKeyPressAtual() const { return fOnKeyPressAtual; }
  const TNotifyEvent& OnClickAtual() const { return fOnClickAtual; }

 private:
  friend struct LookupFiltradoTeste;  // the tests reach the filtered search

  void setEditDes(const QList<TEdit*>& p_editdes);
  // The filtered search: nothing when the typed code is empty or a search runs; otherwise the
  // list searched for the typed code on its first column (the whole list when nothing matches),
  // a single row taken without a window, several shown in the search window. Copies the row taken
  // back left to right (a data-aware code control only while its data set edits or inserts).
  // True when a row was taken.
  bool OnClickDoBotaoLookFiltrado(const TControlesCodigo& Codigo, const QList<TEdit*>& Descricao,
                                  const QString& TextoSqlL);

  void carregaEventosEditCodigo();
  void carregaEventosBotao();

  void fOnEnterEditCod(QObject* Sender);
  void fOnChangeEditCod(QObject* Sender);
  void fOnExitEditCod(QObject* Sender);
  void fOnKeyPressEditCod(QObject* Sender, QChar& Key);
  void fOnClickBotao(QObject* Sender);

  // Resolve a typed code through the description SQL TextoSql when the code field Codigo is left;
  // a code that is not found opens the search over TextoSqlL. Nothing happens while a search
  // window is open (BotaoAtivo). Single-choice binders: the code is bound as a 32-bit integer.
  bool OnExitAntLook2(TDataSource* Ds, QObject* Codigo, const QList<TEdit*>& Descricao,
                      const QString& TextoSql, const QString& TextoSqlL, TBitBtn* bbLook,
                      bool DispEsqDir, bool limitar);
  // Multi-select binders: the code's digits are bound as text; a text without digits opens the
  // multi-select search, unless it is "VÁRIOS".
  bool OnExitAntLookAvancado(TDataSource* Ds, QObject* Codigo, const QList<TEdit*>& Descricao,
                             const QString& TextoSql, const QString& TextoSqlL, TBitBtn* bbLook,
                             bool DispEsqDir, bool limitar);

  TEdit* fEditCodigo;
  TBitBtn* fbotaoBusca;
  TFDQuery* fDataSet = nullptr;
  TELookUpSQL fSQL;
  bool fSomenteNumeros = true;
  bool fPermiteMultiSelecao = false;
  bool fBuscaUnica = true;
  std::unique_ptr<TLookupDestaque> fDestaque;
  TNotifyEvent fOnEnterAtual;
  TNotifyEvent fOnChangeAtual;
  TNotifyEvent fOnExitAtual;
  TKeyPressEvent fOnKeyPressAtual;
  TNotifyEvent fOnClickAtual;
};

// The single-choice search: opens TextoSqlL (a final ";" dropped; " limit 50;" added when limitar
// and it has no " limit ") with "%" in the search window, titles and sizes its columns from Ds's
// fields when given, and copies the chosen row back into Codigo and EditDes: codes from column 0
// on and descriptions after them when DispEsqDir, otherwise codes just before the last column and
// descriptions in the last columns. An empty list shows "Listagem vazia!" and empties the
// controls. Proximo moves the focus one control forward after a choice. Destaque, when given, is
// the highlight rule handed to the window. True when a code text changed. BotaoAtivo is set for
// the whole call; the window is released on every path.
bool OnClickDoBotaoLook(TDataSource* Ds, const TControlesCodigo& Codigo,
                        const QList<TEdit*>& EditDes, const QString& TextoSqlL, bool Proximo,
                        bool DispEsqDir, bool limitar, const TLookupDestaque* Destaque = nullptr);

// The multi-select search: as OnClickDoBotaoLook over the multi-select window, with a check column
// put in front of TextoSqlL's select list (DispEsqDir is not used). One marked row is copied back
// as a single choice; several give "VÁRIOS" in the first code control and their codes joined by
// "," in the first description edit. True when the window was confirmed.
bool OnClickDoBotaoLookAvancado(TDataSource* Ds, const TControlesCodigo& Codigo,
                                const QList<TEdit*>& EditDes, const QString& TextoSqlL,
                                bool Proximo, bool DispEsqDir, bool limitar);

// The description of code Codigo through the description SQL TextoSql, as leaving a single-choice
// code field resolves it: the values of the first row as text.
Variant DescricaoDoCodigo(const QString& TextoSql, int32_t Codigo);
// The description names a row: it is none of the texts a missing row or a NULL arrives as.
bool Encontrado(const Variant& des);

// The expression of the first item of TextoSqlL's select list (ListaSelect), without its alias;
// empty when the text has no select list ended by FROM, or the list a single item.
QString retornaPrimeiroCampo(const QString& TextoSqlL);

// The entry into a code field: normal colours, and when the last leaving finished
// (NaoPassouOnEnter) the code remembered and the snapshot of EditDes taken (emptied for no code).
void OnEnterLookUp(QObject* Sender, const QList<TEdit*>& EditDes);
// A change of the code empties every edit of EditDes, unless the first is already empty or the
// data-aware code field shows its field's own value.
void OnChangeLookUp(QObject* Sender, const QList<TEdit*>& EditDes);
// The description snapshot: 'l' empties it, 'r' takes the texts of EditDes, 'p' puts them back
// into the EditDes they were taken from (and empties it; from other edits it only empties it).
// With no code remembered, every action empties it.
void TratarConteudodoEditDes(const QList<TEdit*>& EditDes, QChar acao);
// The space bar: in an editable code field it runs the button's click handler; it never reaches
// the field (Key becomes 0).
void OnKeyPressDoDBEditLook(QObject* Sender, QChar& Key, TFDQuery* DataSet, TBitBtn* bb);
