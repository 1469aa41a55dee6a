#pragma once

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

// The SQL a window supplies for a lookup: Objeto is the lookup's code field, Evento the SQL wanted.
using TELookUpSQL = std::function<QString(QObject* Objeto, uint8_t Evento)>;
// The description SQL: one marker, :0, receives the code; the columns of its first row fill the
// description edits in order.
constexpr uint8_t kSQLDescricao = 1;
// The search-list SQL: one LIKE condition on :0 and an ORDER BY clause.
constexpr uint8_t kSQLListaBusca = 2;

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

// Binds a code field (a plain or data-aware edit), its read-only description edits and a search
// button to the SQL a window supplies. It lives as long as its window.
class TCriadorLookup {
 public:
  // Keeps what it is given and records the handlers the code field and the button already have.
  // p_EditDes holds 1 to 256 edits (EListError otherwise).
  TCriadorLookup(TEdit* p_EditCodigo, const QList<TEdit*>& p_EditDes, TBitBtn* p_botaoBusca,
                 TELookUpSQL p_SQL);
  TCriadorLookup(const TCriadorLookup&) = delete;
  TCriadorLookup& operator=(const TCriadorLookup&) = delete;

  // The description edits, filled in order by the columns of the description SQL.
  QList<TEdit*> EditDes;
  // Emptied with the description edits when the code changes; never filled by the binder.
  QList<TEdit*> EditDesAux;
  // The code field's text at its last entry, leading zeros removed; emptied when the code changes.
  QString ConteudoDBEditAntLook;

  TEdit* EditCodigo() const { return fEditCodigo; }
  void SetEditCodigo(TEdit* value) { fEditCodigo = value; }
  TBitBtn* BotaoBusca() const { return fbotaoBusca; }
  void SetBotaoBusca(TBitBtn* value) { fbotaoBusca = value; }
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
  void setEditDes(const QList<TEdit*>& p_editdes);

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

// The description snapshot: one text per description edit of the code field entered last.
extern QStringList ConteudoEditDes;

// Puts the lookup state shared by the program (this unit's, Eventos' and UnL's) back to its
// start.
void ReiniciarEstadoLookup();
