/*
 * Builds report parameter text and starts the viewer with the connection name taken from the
 * shared data module.
 */
#include "report/EventosJasper.h"

#include "common/UnDM.h"
#include "report/UnRelatorioJasper.h"

namespace {
// Without a data module there is no connection, and so no name.
QString NomeDaConexao() {
  return DM ? DM->FDConnection1.ConnectionName : QString();
}
}  // namespace

int32_t FuncionarioLogado = 0;

QString JASPER_addFiltro(const QString& nome_filtro, const QString& valor_filtro) {
  if (valor_filtro.isEmpty()) return QString();
  // The trailing separator lets results be joined directly: P_USU with 7 gives "P_USU=7&", ready
  // for another pair.
  return nome_filtro + u'=' + valor_filtro + u'&';
}

bool abrirJasper(const QString& rel, const QStringList& parametros, const QString& formato_saida,
                 const QString& valida_parametros) {
  return TRelatorioVisualizador::abrirJasper(rel, parametros, formato_saida, valida_parametros,
                                             NomeDaConexao());
}
