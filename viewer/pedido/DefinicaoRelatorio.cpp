#include "viewer/pedido/DefinicaoRelatorio.h"

#include "platform/Exception.h"
#include "platform/db/SqlParams.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <cmath>

namespace {
[[noreturn]] void Invalida(const QString& motivo) {
  throw Exception(QStringLiteral("Definição de relatório inválida: %1").arg(motivo));
}

// Reads the members of one JSON object, each of its expected kind.
class TLeitor {
 public:
  TLeitor(const QJsonValue& valor, const QString& onde) : fOnde(onde) {
    if (!valor.isObject()) Invalida(QStringLiteral("%1 deve ser um objeto").arg(onde));
    fObjeto = valor.toObject();
  }

  QString Texto(const QString& nome, bool obrigatorio = false) const {
    const QJsonValue valor = fObjeto.value(nome);
    if (valor.isUndefined() && !obrigatorio) return QString();
    if (!valor.isString() || (obrigatorio && valor.toString().isEmpty())) Falta(nome, "um texto");
    return valor.toString();
  }

  int Inteiro(const QString& nome, int padrao, int minimo, int maximo) const {
    const QJsonValue valor = fObjeto.value(nome);
    if (valor.isUndefined()) return padrao;
    const double numero = valor.toDouble();
    // The range first: a number beyond int's must not reach the conversion.
    if (!valor.isDouble() || !(numero >= minimo && numero <= maximo) ||
        numero != std::floor(numero)) {
      Falta(nome, QStringLiteral("um inteiro de %1 a %2").arg(minimo).arg(maximo));
    }
    return int(numero);
  }

  bool Logico(const QString& nome) const {
    const QJsonValue valor = fObjeto.value(nome);
    if (valor.isUndefined()) return false;
    if (!valor.isBool()) Falta(nome, "verdadeiro ou falso");
    return valor.toBool();
  }

  QJsonArray Lista(const QString& nome, bool obrigatoria) const {
    const QJsonValue valor = fObjeto.value(nome);
    if (valor.isUndefined() && !obrigatoria) return {};
    if (!valor.isArray() || (obrigatoria && valor.toArray().isEmpty())) {
      Falta(nome, "uma lista não vazia");
    }
    return valor.toArray();
  }

  QStringList Textos(const QString& nome) const {
    QStringList textos;
    for (const QJsonValue& valor : Lista(nome, false)) {
      if (!valor.isString()) Falta(nome, "uma lista de textos");
      textos.append(valor.toString());
    }
    return textos;
  }

  bool Tem(const QString& nome) const { return fObjeto.contains(nome); }
  QJsonValue Valor(const QString& nome) const { return fObjeto.value(nome); }
  QString Onde(const QString& nome) const { return fOnde + u'.' + nome; }

 private:
  [[noreturn]] void Falta(const QString& nome, const QString& tipo) const {
    Invalida(QStringLiteral("%1 deve ser %2").arg(Onde(nome), tipo));
  }

  QJsonObject fObjeto;
  QString fOnde;
};

template <typename T>
T Escolha(const TLeitor& leitor, const QString& nome, const QList<std::pair<QString, T>>& opcoes,
          T padrao) {
  if (!leitor.Tem(nome)) return padrao;
  const QString texto = leitor.Texto(nome);
  QStringList nomes;
  for (const auto& [opcao, valor] : opcoes) {
    if (texto == opcao) return valor;
    nomes.append(u'"' + opcao + u'"');
  }
  Invalida(
      QStringLiteral("%1 deve ser %2").arg(leitor.Onde(nome), nomes.join(QStringLiteral(", "))));
}

TParametroDefinicao LerParametro(const QJsonValue& valor, const QString& onde) {
  const TLeitor leitor(valor, onde);
  TParametroDefinicao parametro;
  parametro.nome = leitor.Texto(QStringLiteral("nome"), true);
  parametro.tipo = Escolha<TTipoParametro>(leitor, QStringLiteral("tipo"),
                                           {{QStringLiteral("inteiro"), TTipoParametro::Inteiro},
                                            {QStringLiteral("data"), TTipoParametro::Data},
                                            {QStringLiteral("texto"), TTipoParametro::Texto}},
                                           TTipoParametro::Inteiro);
  parametro.rotulo = leitor.Texto(QStringLiteral("rotulo"));
  if (leitor.Tem(QStringLiteral("padrao"))) {
    const QJsonValue padrao = leitor.Valor(QStringLiteral("padrao"));
    if (padrao.isDouble()) {
      parametro.padrao =
          QString::number(leitor.Inteiro(QStringLiteral("padrao"), 0, INT32_MIN, INT32_MAX));
    } else {
      parametro.padrao = leitor.Texto(QStringLiteral("padrao"));
    }
  }
  parametro.opcoes = leitor.Textos(QStringLiteral("opcoes"));
  parametro.descricao = leitor.Texto(QStringLiteral("descricao"));
  parametro.zero = leitor.Texto(QStringLiteral("zero"));
  return parametro;
}

TColunaDefinicao LerColuna(const QJsonValue& valor, const QString& onde) {
  const TLeitor leitor(valor, onde);
  TColunaDefinicao coluna;
  coluna.campo = leitor.Texto(QStringLiteral("campo"), true);
  coluna.titulo = leitor.Texto(QStringLiteral("titulo"));
  coluna.largura = leitor.Inteiro(QStringLiteral("largura"), 10, 1, 255);
  coluna.formato = Escolha<TFormatoColuna>(leitor, QStringLiteral("formato"),
                                           {{QStringLiteral("texto"), TFormatoColuna::Texto},
                                            {QStringLiteral("inteiro"), TFormatoColuna::Inteiro},
                                            {QStringLiteral("decimal"), TFormatoColuna::Decimal}},
                                           TFormatoColuna::Texto);
  coluna.alinhamento = Escolha<TAlinhamento>(
      leitor, QStringLiteral("alinhamento"),
      {{QStringLiteral("esquerda"), TAlinhamento::Esquerda},
       {QStringLiteral("direita"), TAlinhamento::Direita}},
      coluna.formato == TFormatoColuna::Texto ? TAlinhamento::Esquerda : TAlinhamento::Direita);
  coluna.decimais = leitor.Inteiro(QStringLiteral("decimais"), 0, 0, 10);
  coluna.total = leitor.Logico(QStringLiteral("total"));
  if (coluna.total && coluna.formato == TFormatoColuna::Texto) {
    Invalida(QStringLiteral("%1 soma uma coluna de texto").arg(onde));
  }
  return coluna;
}

// The parameters a SQL text names, each once.
QSet<QString> Marcadores(const QString& sql) {
  const QStringList nomes = ParseParams(sql, TMarkers::Named).names;
  return {nomes.begin(), nomes.end()};
}

TVarianteDefinicao LerVariante(const QJsonValue& valor, const QString& onde) {
  const TLeitor leitor(valor, onde);
  TVarianteDefinicao variante;
  variante.sql = leitor.Texto(QStringLiteral("sql"), true);
  variante.sqlPrevia = leitor.Texto(QStringLiteral("sql_previa"));
  // A form that left a filter out would show other rows than the files hold.
  if (!variante.sqlPrevia.isEmpty() && Marcadores(variante.sqlPrevia) != Marcadores(variante.sql)) {
    Invalida(
        QStringLiteral("%1 deve usar os mesmos parâmetros de %2")
            .arg(leitor.Onde(QStringLiteral("sql_previa")), leitor.Onde(QStringLiteral("sql"))));
  }
  const QJsonArray colunas = leitor.Lista(QStringLiteral("colunas"), true);
  for (qsizetype i = 0; i < colunas.size(); ++i) {
    variante.colunas.append(
        LerColuna(colunas[i], leitor.Onde(QStringLiteral("colunas[%1]").arg(i))));
  }
  // A total line's label takes the first column: a sum there would have no place to go.
  if (variante.colunas.front().total) {
    Invalida(QStringLiteral("%1 soma a primeira coluna, onde vai o rótulo do total")
                 .arg(leitor.Onde(QStringLiteral("colunas[0]"))));
  }
  if (leitor.Tem(QStringLiteral("grupo"))) {
    const TLeitor grupo(leitor.Valor(QStringLiteral("grupo")),
                        leitor.Onde(QStringLiteral("grupo")));
    variante.grupo = TGrupoDefinicao{grupo.Texto(QStringLiteral("chave"), true),
                                     grupo.Texto(QStringLiteral("titulo")),
                                     grupo.Texto(QStringLiteral("rotulo_total"))};
  }
  variante.ordemAntes = leitor.Texto(QStringLiteral("ordem_antes"));
  variante.ordemDepois = leitor.Texto(QStringLiteral("ordem_depois"));
  // Rows tied on every order piece come in whatever order each plan gives, so two forms would
  // differ there; the rows' own key, last, leaves no tie.
  if (!variante.sqlPrevia.isEmpty() && variante.ordemDepois.trimmed().isEmpty()) {
    Invalida(QStringLiteral("%1 pede %2 (a chave das linhas, que desempata as ordens)")
                 .arg(leitor.Onde(QStringLiteral("sql_previa")),
                      leitor.Onde(QStringLiteral("ordem_depois"))));
  }
  return variante;
}

void ConferirParametroEscolhido(const TDefinicaoRelatorio& definicao, const QString& nome,
                                qsizetype opcoes) {
  if (nome.isEmpty()) return;
  const TParametroDefinicao* parametro = definicao.Parametro(nome);
  if (!parametro || parametro->tipo != TTipoParametro::Inteiro ||
      parametro->opcoes.size() != opcoes) {
    Invalida(
        QStringLiteral("%1 deve ser um parâmetro inteiro com %2 opções").arg(nome).arg(opcoes));
  }
}
}  // namespace

const TParametroDefinicao* TDefinicaoRelatorio::Parametro(const QString& nome) const {
  for (const TParametroDefinicao& parametro : parametros) {
    if (parametro.nome == nome) return &parametro;
  }
  return nullptr;
}

QString SqlOrdenada(const TDefinicaoRelatorio& definicao, int variante, int ordem,
                    TDestinoSql destino) {
  const TVarianteDefinicao& escolhida = definicao.variantes[variante];
  const QString& sql = destino == TDestinoSql::Previa && !escolhida.sqlPrevia.isEmpty()
                           ? escolhida.sqlPrevia
                           : escolhida.sql;
  const QString pecaOrdem =
      definicao.parametroOrdem.isEmpty() ? QString() : definicao.ordens[ordem];
  QStringList pecas;
  for (const QString& peca : {escolhida.ordemAntes, pecaOrdem, escolhida.ordemDepois}) {
    if (!peca.trimmed().isEmpty()) pecas.append(peca);
  }
  if (pecas.isEmpty()) return sql;
  return QStringLiteral("select * from (\n%1\n) as relatorio order by %2")
      .arg(sql, pecas.join(QStringLiteral(", ")));
}

TDefinicaoRelatorio LerDefinicao(const QByteArray& json) {
  QJsonParseError erro;
  const QJsonDocument documento = QJsonDocument::fromJson(json, &erro);
  if (erro.error != QJsonParseError::NoError) {
    Invalida(QStringLiteral("JSON malformado na posição %1 (%2)")
                 .arg(erro.offset)
                 .arg(erro.errorString()));
  }
  if (!documento.isObject()) Invalida(QStringLiteral("o relatório deve ser um objeto"));
  const TLeitor leitor(documento.object(), QStringLiteral("relatório"));
  TDefinicaoRelatorio definicao;
  definicao.titulo = leitor.Texto(QStringLiteral("titulo"), true);
  const QJsonArray parametros = leitor.Lista(QStringLiteral("parametros"), false);
  for (qsizetype i = 0; i < parametros.size(); ++i) {
    TParametroDefinicao parametro =
        LerParametro(parametros[i], QStringLiteral("parametros[%1]").arg(i));
    if (definicao.Parametro(parametro.nome)) {
      Invalida(QStringLiteral("o parâmetro %1 aparece duas vezes").arg(parametro.nome));
    }
    definicao.parametros.append(std::move(parametro));
  }
  definicao.parametroAgrupamento = leitor.Texto(QStringLiteral("agrupamento"));
  definicao.parametroOrdem = leitor.Texto(QStringLiteral("ordem"));
  definicao.ordens = leitor.Textos(QStringLiteral("ordens"));
  definicao.rotuloTotalGeral = leitor.Texto(QStringLiteral("rotulo_total"));
  if (definicao.rotuloTotalGeral.isEmpty())
    definicao.rotuloTotalGeral = QStringLiteral("Total geral");
  const QJsonArray variantes = leitor.Lista(QStringLiteral("variantes"), true);
  for (qsizetype i = 0; i < variantes.size(); ++i) {
    definicao.variantes.append(LerVariante(variantes[i], QStringLiteral("variantes[%1]").arg(i)));
  }
  if (definicao.parametroAgrupamento.isEmpty() && definicao.variantes.size() != 1) {
    Invalida(QStringLiteral("sem parâmetro de agrupamento, há uma só variante"));
  }
  ConferirParametroEscolhido(definicao, definicao.parametroAgrupamento, definicao.variantes.size());
  ConferirParametroEscolhido(definicao, definicao.parametroOrdem, definicao.ordens.size());
  return definicao;
}

TDefinicaoRelatorio LerArquivoDefinicao(const QString& caminho) {
  QFile arquivo(caminho + QStringLiteral(".json"));
  if (!arquivo.open(QIODevice::ReadOnly)) {
    throw Exception(QStringLiteral("Arquivo de relatório não encontrado: %1 (%2)")
                        .arg(arquivo.fileName(), arquivo.errorString()));
  }
  try {
    return LerDefinicao(arquivo.readAll());
  } catch (const Exception& e) {
    throw Exception(arquivo.fileName() + QStringLiteral(": ") + e.Message());
  }
}
