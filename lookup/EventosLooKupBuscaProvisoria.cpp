// Placeholder until the search windows land on this branch; removed when they do.
#include "lookup/EventosLooKup.h"
#include "platform/Exception.h"

namespace {
// Being [[noreturn]], it lets the bool functions below end without a return value.
[[noreturn]] void Indisponivel() {
  throw Exception(QStringLiteral("A janela de pesquisa ainda não está disponível"));
}
}  // namespace

// A typed code that is not found also lands here, through OnExitAntLook2.
bool OnClickDoBotaoLook(TDataSource*, const TControlesCodigo&, const QList<TEdit*>&, const QString&,
                        bool, bool, bool, const TLookupDestaque*) {
  Indisponivel();
}

bool OnClickDoBotaoLookAvancado(TDataSource*, const TControlesCodigo&, const QList<TEdit*>&,
                                const QString&, bool, bool, bool) {
  Indisponivel();
}

// Reached from selecionar when fBuscaUnica is false; on field exit, fOnExitEditCod empties the
// code and rethrows.
bool TCriadorLookup::OnClickDoBotaoLookFiltrado(const TControlesCodigo&, const QList<TEdit*>&,
                                                const QString&) {
  Indisponivel();
}
