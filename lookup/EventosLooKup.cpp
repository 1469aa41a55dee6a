/*
 * Builds a lookup binder and keeps the shared description snapshot. The constructor checks the
 * controls and the description list before it installs handlers, so a refused binder leaves the
 * controls untouched. The snapshot sits in the global lookup state beside the edits it came from,
 * so one lookup's texts are not put back into another's edits.
 */
#include "lookup/EventosLooKup.h"

#include "common/Eventos.h"
#include "lookup/UnL.h"
#include "platform/Exception.h"
#include "platform/ui/DBControls.h"

#include <QPointer>

namespace {
constexpr qsizetype kMaximoEditsDescricao = 256;

// Checks only the count and throws before the caller assigns, so a refused list leaves the
// previous one in place.
QList<TEdit*> ListaDeDescricoes(const QList<TEdit*>& edits) {
  if (edits.isEmpty() || edits.size() > kMaximoEditsDescricao) {
    throw EListError(QStringLiteral("A lista de descrições deve ter de 1 a %1 campos, não %2")
                         .arg(kMaximoEditsDescricao)
                         .arg(edits.size()));
  }
  return edits;
}

// A binder needs a code field and a button; a data-aware code field shows a data source's field.
void ExigirControles(TEdit* codigo, TBitBtn* botao) {
  if (!codigo) {
    throw Exception(QStringLiteral("O campo de código da pesquisa deve ser um campo de edição"));
  }
  const auto* dbEdit = dynamic_cast<TDBEdit*>(codigo);
  if (dbEdit && !dbEdit->DataSource()) {
    throw Exception(QStringLiteral("O campo de código %1 não está ligado a uma fonte de dados")
                        .arg(codigo->objectName()));
  }
  if (!botao) throw Exception(QStringLiteral("A pesquisa não tem botão de busca"));
}

// Relies on ExigirControles having refused a data-aware edit without a data source, which is
// dereferenced here; a plain edit gives null.
TFDQuery* DataSetDe(TEdit* edit) {
  const auto* dbEdit = dynamic_cast<TDBEdit*>(edit);
  return dbEdit ? dbEdit->DataSource()->DataSet() : nullptr;
}

// Order counts, and a QPointer reads null once its edit is destroyed, so a new edit at the same
// address does not match.
bool MesmosEdits(const QList<QPointer<TEdit>>& dono, const QList<TEdit*>& edits) {
  if (dono.size() != edits.size()) return false;
  for (qsizetype i = 0; i < edits.size(); ++i) {
    if (dono[i] != edits[i]) return false;
  }
  return true;
}
}  // namespace

TCriadorLookup::TCriadorLookup(TEdit* p_EditCodigo, const QList<TEdit*>& p_EditDes,
                               TBitBtn* p_botaoBusca, TELookUpSQL p_SQL)
    : fEditCodigo(p_EditCodigo), fbotaoBusca(p_botaoBusca), fSQL(std::move(p_SQL)) {
  ExigirControles(p_EditCodigo, p_botaoBusca);
  setEditDes(p_EditDes);
  fDataSet = DataSetDe(p_EditCodigo);
  carregaEventosEditCodigo();
  carregaEventosBotao();
}

TCriadorLookup::TCriadorLookup(TEdit* p_EditCodigo, const QList<TEdit*>& p_EditDes,
                               TBitBtn* p_botaoBusca, TFDQuery*, TELookUpSQL p_SQL)
    : TCriadorLookup(p_EditCodigo, p_EditDes, p_botaoBusca, std::move(p_SQL)) {}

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

void TratarConteudodoEditDes(const QList<TEdit*>& EditDes, QChar acao) {
  // With no code remembered the action becomes 'l', which matches neither branch below and reaches
  // the final fill.
  if (ConteudoDBEditAntLook.isEmpty()) acao = u'l';
  ConteudoEditDes.resize(EditDes.size());
  if (acao == u'r') {
    for (qsizetype i = 0; i < EditDes.size(); ++i) ConteudoEditDes[i] = EditDes[i]->Text();
    EstadoLookup.DonoDoConteudoEditDes.clear();
    for (TEdit* edit : EditDes) EstadoLookup.DonoDoConteudoEditDes.append(edit);
    return;
  }
  // After 'r' on two edits reading A and B, 'p' on the same two writes A and B back, then the fill
  // leaves two empty strings.
  if (acao == u'p' && MesmosEdits(EstadoLookup.DonoDoConteudoEditDes, EditDes)) {
    for (qsizetype i = 0; i < EditDes.size(); ++i) EditDes[i]->SetText(ConteudoEditDes[i]);
  }
  ConteudoEditDes.fill(QString());
}
