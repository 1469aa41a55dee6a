/*
 * Turns the viewer's argument list into a request, and its KEY=value pieces into typed values
 * checked against the report's definition. The constructor of the values object first reads the
 * pieces given, then fills the gaps with defaults; both go through the same reader, so a default
 * must fit its type too. The first problem found raises Exception.
 */
#include "viewer/pedido/PedidoRelatorio.h"

#include "platform/Exception.h"
#include "platform/db/DateTime.h"

#include <QRegularExpression>

namespace {
[[noreturn]] void ValorInvalido(const TParametroDefinicao& parametro, const QString& texto,
                                const QString& esperado) {
  throw Exception(QStringLiteral("Valor inválido para o parâmetro %1: \"%2\" (esperado: %3)")
                      .arg(parametro.nome, texto, esperado));
}
}  // namespace

QString TPedidoRelatorio::Nome() const {
  // Cuts at both separators, so "a/b\c" gives "c" on any platform.
  return caminho.section(u'/', -1).section(u'\\', -1);
}

TPedidoRelatorio LerPedido(const QStringList& argumentos) {
  return TPedidoRelatorio{argumentos.value(0), argumentos.value(1), argumentos.value(2),
                          argumentos.value(3), argumentos.mid(4)};
}

TValorParametro LerValor(const TParametroDefinicao& parametro, const QString& texto) {
  TValorParametro lido;
  switch (parametro.tipo) {
    case TTipoParametro::Texto:
      lido.valor = texto;
      return lido;
    case TTipoParametro::Data: {
      static const QRegularExpression kData(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
      lido.data = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
      // The pattern settles the shape and isValid the calendar: 2024-02-30 matches but is refused.
      if (!kData.match(texto).hasMatch() || !lido.data.isValid()) {
        ValorInvalido(parametro, texto, QStringLiteral("uma data aaaa-mm-dd"));
      }
      lido.valor = TDateTime::Encode(lido.data);
      return lido;
    }
    case TTipoParametro::Inteiro: {
      static const QRegularExpression kInteiro(QStringLiteral("^-?\\d{1,10}$"));
      bool ok = kInteiro.match(texto).hasMatch();
      // Ten digits at most cannot overflow 64 bits, so 3000000000 is read whole and then refused
      // by the 32-bit range below.
      lido.inteiro = ok ? texto.toLongLong(&ok) : 0;
      if (!ok || lido.inteiro < INT32_MIN || lido.inteiro > INT32_MAX) {
        ValorInvalido(parametro, texto, QStringLiteral("um número inteiro"));
      }
      if (!parametro.opcoes.isEmpty()) {
        // The default's text is read in place of -1. Comparing it with the text at hand ends the
        // recursion when the default is itself "-1", which then fails the range check below.
        if (lido.inteiro == -1 && parametro.padrao && *parametro.padrao != texto) {
          return LerValor(parametro, *parametro.padrao);
        }
        if (lido.inteiro < 0 || lido.inteiro >= parametro.opcoes.size()) {
          ValorInvalido(parametro, texto,
                        QStringLiteral("de 0 a %1, ou -1").arg(parametro.opcoes.size() - 1));
        }
      }
      lido.valor = int32_t(lido.inteiro);
      return lido;
    }
  }
  return lido;
}

TValoresParametros::TValoresParametros(const TDefinicaoRelatorio& definicao,
                                       const QStringList& pecas) {
  // Keeps each piece whole, so that the error for a repeated name can quote both.
  QMap<QString, QString> pecasLidas;
  for (const QString& peca : pecas) {
    // Only the first "=" splits: "A=b=c" gives the name A and the value "b=c". An empty value, as
    // in "A=", suits a text parameter but no date or integer.
    const qsizetype igual = peca.indexOf(u'=');
    const QString nome = igual < 0 ? peca : peca.left(igual);
    if (igual < 0) throw Exception(QStringLiteral("Parâmetro sem valor: %1").arg(peca));
    if (nome.isEmpty()) throw Exception(QStringLiteral("Parâmetro sem nome: %1").arg(peca));
    const TParametroDefinicao* parametro = definicao.Parametro(nome);
    if (!parametro) throw Exception(QStringLiteral("Parâmetro desconhecido: %1").arg(nome));
    // Which of two pieces the caller meant cannot be told; taking either would print a report
    // of other rows than asked without a word.
    const auto anterior = pecasLidas.constFind(nome);
    if (anterior != pecasLidas.cend()) {
      throw Exception(
          QStringLiteral("O parâmetro %1 foi dado duas vezes: %2 e %3").arg(nome, *anterior, peca));
    }
    pecasLidas.insert(nome, peca);
    fValores.insert(nome, LerValor(*parametro, peca.mid(igual + 1)));
  }
  for (const TParametroDefinicao& parametro : definicao.parametros) {
    if (fValores.contains(parametro.nome)) continue;
    if (!parametro.padrao) {
      throw Exception(QStringLiteral("Falta o parâmetro %1").arg(parametro.nome));
    }
    fValores.insert(parametro.nome, LerValor(parametro, *parametro.padrao));
  }
}

// The reference points into this object's map, so it must not outlive the object.
const TValorParametro& TValoresParametros::Valor(const QString& nome) const {
  const auto item = fValores.constFind(nome);
  if (item == fValores.cend())
    throw Exception(QStringLiteral("Parâmetro desconhecido: %1").arg(nome));
  return *item;
}

int TValoresParametros::Opcao(const QString& nome) const {
  // No name means that the definition has no such parameter, and index 0 is taken.
  return nome.isEmpty() ? 0 : int(Valor(nome).inteiro);
}
