#pragma once

#include "platform/db/Variant.h"
#include "viewer/pedido/DefinicaoRelatorio.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

// The viewer's command line: connection name, report path without extension, output format,
// validation flag, then KEY=value pieces.
struct TPedidoRelatorio {
  QString conexao;
  QString caminho;
  QString formato;
  QString validacao;
  QStringList parametros;

  // The report's name: the last piece of its path.
  QString Nome() const;
};

// The program's entry says how to call it when the four fixed arguments are not all there; any
// missing here is empty, which the format or the report then refuses.
TPedidoRelatorio LerPedido(const QStringList& argumentos);

// A parameter's value as read, with what the report shows for it.
struct TValorParametro {
  Variant valor;
  qint64 inteiro = 0;
  QDate data;
};

// The values of the definition's parameters: each KEY=value of the request checked against the
// definition, then the defaults. Raises Exception for an unknown key, a key given twice, a value
// of the wrong type and a required parameter left out.
class TValoresParametros {
 public:
  TValoresParametros(const TDefinicaoRelatorio& definicao, const QStringList& pecas);

  const TValorParametro& Valor(const QString& nome) const;
  // The index an option parameter picks; -1 stands for its default.
  int Opcao(const QString& nome) const;

 private:
  QMap<QString, TValorParametro> fValores;
};

// Reads one value of a parameter; raises Exception with the parameter's name when it does not fit.
TValorParametro LerValor(const TParametroDefinicao& parametro, const QString& texto);
