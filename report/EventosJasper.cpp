#include "report/EventosJasper.h"

#include "common/UnDM.h"
#include "report/UnRelatorioJasper.h"

namespace {
// Without a data module there is no connection, and so no name.
QString NomeDaConexao() {
  return DM ? DM->FDConnection1.ConnectionName : QString();
}
}  // namespace

QString TextoComandoJasper(const QString& rel, const QString& parametros,
                           const QString& formato_saida, const QString& valida_parametros) {
  return TRelatorioVisualizador::TextoComando(rel, parametros, formato_saida, valida_parametros,
                                              NomeDaConexao());
}

bool abrirJasper(const QString& rel, const QStringList& parametros, const QString& formato_saida,
                 const QString& valida_parametros) {
  return TRelatorioVisualizador::abrirJasper(rel, parametros, formato_saida, valida_parametros,
                                             NomeDaConexao());
}
