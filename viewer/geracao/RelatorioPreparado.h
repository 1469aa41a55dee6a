#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RowStream.h"
#include "viewer/montagem/SaidaRelatorio.h"
#include "viewer/pedido/PedidoRelatorio.h"
#include "viewer/saida/FormatosSaida.h"

#include <QDateTime>
#include <atomic>

// A request ready to run: its definition read, its parameters checked, its session open and its
// header made. Raises Exception naming what is wrong.
class TRelatorioPreparado {
 public:
  explicit TRelatorioPreparado(const TPedidoRelatorio& pedido);

  const QString& Titulo() const { return fCabecalho.titulo; }
  TFDConnection& Conexao() { return fConexao; }
  // Opens another session the way this one was opened, for a run beside one in progress.
  void AbrirOutraSessao(TFDConnection& conexao) const;

  // Runs the preview's query on `linhas` (a stream of this session) into `saida`, counting the
  // lines in `linhasFeitas`: the definition's preview form, planned for its first rows. Raises
  // ECanceled when the stream was canceled, even after its last row, and whatever the query or the
  // output raises.
  void GerarPrevia(TRowStream& linhas, TSaidaRelatorio& saida,
                   std::atomic<qint64>& linhasFeitas) const;

  // Writes the report on `conexao` to a new file in the documents folder (see ArquivoPublicado.h),
  // or to the printer, and returns the file's path (empty for the printer). On a session other than
  // this one's, the header is made anew there. With a screen the work
  // runs under a progress window whose Cancel stops the query. Nothing is left of the file on
  // any error, cancel or interrupting signal, which also stops the query.
  QString GerarArquivo(const TFormatoRelatorio& formato, TFDConnection& conexao,
                       bool comTela) const;

 private:
  // Opens on `conexao` the report's read-only transaction and makes the header in it.
  TCabecalhoRelatorio CabecalhoNaSessao(TFDConnection& conexao) const;
  // Runs `sql` on `linhas`, planned for `plano`, into `saida` under the header `cabecalho`; the
  // query ends the session's transaction.
  void Gerar(TRowStream& linhas, TSaidaRelatorio& saida, std::atomic<qint64>& linhasFeitas,
             const TCabecalhoRelatorio& cabecalho, const QString& sql,
             TRowStream::TPlan plano) const;

  TPedidoRelatorio fPedido;
  TDefinicaoRelatorio fDefinicao;
  TValoresParametros fValores;
  TFDConnection fConexao;
  TCabecalhoRelatorio fCabecalho;
  int fAgrupamento;
  QString fSql;
  QString fSqlPrevia;
};
