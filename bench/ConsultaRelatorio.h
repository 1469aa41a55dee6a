#pragma once

#include "platform/db/SqlParams.h"
#include "viewer/pedido/DefinicaoRelatorio.h"

#include <libpq-fe.h>

#include <QString>
#include <string>
#include <vector>

// The stock report's SQL for all products (grouped as asked, ordered as by default) as the viewer
// sends it to `destino`, for the baselines that run it through libpq alone: markers numbered, the
// reference day after every movement of the demo data, every code 0.
struct TConsultaRelatorio {
  std::string sql;
  std::vector<std::string> textos;
  std::vector<Oid> tipos;

  // The values as PQexecParams and PQsendQueryParams take them; valid while this lives.
  std::vector<const char*> Valores() const {
    std::vector<const char*> valores;
    for (const std::string& texto : textos) valores.push_back(texto.c_str());
    return valores;
  }
};

// `relatorio`: the definition's path without its extension; `agrupamento`: P_AGRUP.
inline TConsultaRelatorio ConsultaRelatorio(const QString& relatorio, int agrupamento = 0,
                                            TDestinoSql destino = TDestinoSql::Arquivo) {
  const TDefinicaoRelatorio definicao = LerArquivoDefinicao(relatorio);
  const TParsedSql sql =
      ParseParams(SqlOrdenada(definicao, agrupamento, 0, destino), TMarkers::Named);
  TConsultaRelatorio consulta;
  for (const QString& nome : sql.names) {
    const bool data = nome == u"P_DTDE";
    consulta.textos.push_back(data ? "2099-12-31" : "0");
    consulta.tipos.push_back(data ? 1082 : 23);  // date, int4
  }
  consulta.sql = sql.text.toStdString();
  return consulta;
}
