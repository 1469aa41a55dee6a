#include "lookup/EventosLooKup.h"

#include "common/Eventos.h"
#include "lookup/UnL.h"
#include "platform/Exception.h"
#include "platform/ui/DBControls.h"

QStringList ConteudoEditDes;

namespace {
constexpr qsizetype kMaximoEditsDescricao = 256;

QList<TEdit*> ListaDeDescricoes(const QList<TEdit*>& edits) {
  if (edits.isEmpty() || edits.size() > kMaximoEditsDescricao) {
    throw EListError(QStringLiteral("A lista de descrições deve ter de 1 a %1 campos, não %2")
                         .arg(kMaximoEditsDescricao)
                         .arg(edits.size()));
  }
  return edits;
}

TFDQuery* DataSetDe(TEdit* edit) {
  const auto* dbEdit = dynamic_cast<TDBEdit*>(edit);
  return dbEdit && dbEdit->DataSource() ? dbEdit->DataSource()->DataSet() : nullptr;
}
}  // namespace

TCriadorLookup::TCriadorLookup(TEdit* p_EditCodigo, const QList<TEdit*>& p_EditDes,
                               TBitBtn* p_botaoBusca, TELookUpSQL p_SQL)
    : fEditCodigo(p_EditCodigo),
      fbotaoBusca(p_botaoBusca),
      fDataSet(DataSetDe(p_EditCodigo)),
      fSQL(std::move(p_SQL)),
      fOnEnterAtual(p_EditCodigo->OnEnter),
      fOnChangeAtual(p_EditCodigo->OnChange),
      fOnExitAtual(p_EditCodigo->OnExit),
      fOnKeyPressAtual(p_EditCodigo->OnKeyPress),
      fOnClickAtual(p_botaoBusca->OnClick) {
  setEditDes(p_EditDes);
}

void TCriadorLookup::setEditDes(const QList<TEdit*>& p_editdes) {
  EditDes = ListaDeDescricoes(p_editdes);
}

void TCriadorLookup::setEditDesAux(const QList<TEdit*>& p_editdesaux) {
  EditDesAux = ListaDeDescricoes(p_editdesaux);
}

void TCriadorLookup::setDestaque(const QString& p_Campo, const QString& p_CondicaoCampo,
                                 TColor p_corDeDestaque) {
  fDestaque = std::make_unique<TLookupDestaque>(p_Campo, p_CondicaoCampo, p_corDeDestaque);
}

void ReiniciarEstadoLookup() {
  NaoPassouOnEnter = false;
  BotaoAtivo = false;
  ConteudoDBEditAntLook.clear();
  ColAntDBGridBL = 0;
  ConteudoEditDes.clear();
  FormL = nullptr;
  Escolheu = false;
  TipoCampo = 0;
}
