#include "viewer/montagem/CabecalhoRelatorio.h"

#include "platform/db/Query.h"
#include "platform/db/RowStream.h"
#include "viewer/montagem/FormatoBrasileiro.h"

namespace {
// The description of a code: the first column of the first row, or empty when there is none.
QString Descricao(TFDConnection& conexao, const QString& sql, const Variant& codigo) {
  TRowStream linhas(conexao);
  linhas.Open(sql, [&](const QString&) { return codigo; });
  QString descricao;
  if (linhas.Next() && linhas.FieldCount() > 0) {
    const std::string_view texto = linhas.Value(0);
    descricao = QString::fromUtf8(texto.data(), qsizetype(texto.size()));
  }
  while (linhas.Next()) continue;  // the rest, so the session is free for the next query
  return descricao;
}

// On a standby the data are the primary's as far as it has replayed them; the line says up to
// when, in local time as "Emitido em". None on a primary.
QString LinhaDaReplica(TFDConnection& conexao) {
  TFDQuery consulta(&conexao);
  consulta.SetSQL(QStringLiteral(
      "select floor(extract(epoch from pg_last_xact_replay_timestamp()))::bigint as ate"
      " where pg_is_in_recovery()"));
  consulta.Open();
  if (consulta.RecordCount() == 0) return QString();
  // A standby that has replayed no transaction since it started knows no time yet.
  if (consulta.Fields(0)->IsNull()) {
    return QStringLiteral("Dados da réplica, sem hora de atualização");
  }
  return QStringLiteral("Dados da réplica até ") +
         QDateTime::fromSecsSinceEpoch(consulta.Fields(0)->Value().AsInt64())
             .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString TextoDoValor(const TParametroDefinicao& parametro, const TValorParametro& valor,
                     TFDConnection& conexao) {
  switch (parametro.tipo) {
    case TTipoParametro::Data:
      return valor.data.toString(QStringLiteral("dd/MM/yyyy"));
    case TTipoParametro::Texto:
      return valor.valor.AsText();
    case TTipoParametro::Inteiro:
      break;
  }
  if (!parametro.opcoes.isEmpty()) return parametro.opcoes[qsizetype(valor.inteiro)];
  if (valor.inteiro == 0 && !parametro.zero.isEmpty()) return parametro.zero;
  const QString codigo = QString::number(valor.inteiro);
  if (parametro.descricao.isEmpty()) return codigo;
  const QString descricao = Descricao(conexao, parametro.descricao, valor.valor);
  return descricao.isEmpty() ? codigo : codigo + QStringLiteral(" - ") + descricao;
}
}  // namespace

TCabecalhoRelatorio MontarCabecalho(const TDefinicaoRelatorio& definicao,
                                    const TValoresParametros& valores, TFDConnection& conexao,
                                    const QDateTime& quando) {
  TCabecalhoRelatorio cabecalho{definicao.titulo, {}};
  for (const TParametroDefinicao& parametro : definicao.parametros) {
    if (parametro.rotulo.isEmpty()) continue;
    cabecalho.linhas.append(
        formato::UmaLinha(parametro.rotulo + QStringLiteral(": ") +
                          TextoDoValor(parametro, valores.Valor(parametro.nome), conexao)));
  }
  cabecalho.linhas.append(QStringLiteral("Emitido em: ") +
                          quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  const QString replica = LinhaDaReplica(conexao);
  if (!replica.isEmpty()) cabecalho.linhas.append(replica);
  return cabecalho;
}
