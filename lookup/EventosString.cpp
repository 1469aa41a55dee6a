#include "lookup/EventosString.h"

#include "common/Eventos.h"
#include "platform/Acentos.h"
#include "platform/Exception.h"
#include "platform/db/Field.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Query.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

const TVarianteReescrita kReescritaTeclado{TLikeDeCorte::Primeiro, TNomeDaColuna::MaiusculasLocale,
                                           TDirecao::Herdada, false, TDepoisDaTroca::FicaFechada};
const TVarianteReescrita kReescritaTitulo{TLikeDeCorte::Ultimo, TNomeDaColuna::MaiusculasLocale,
                                          TDirecao::AlternaNaMesmaColuna, true,
                                          TDepoisDaTroca::AbreComTudo};
const TVarianteReescrita kReescritaTrocaTexto{TLikeDeCorte::Ultimo, TNomeDaColuna::ComoDado,
                                              TDirecao::Herdada, true, TDepoisDaTroca::FicaFechada};

namespace {
// Counts the parentheses a word walk passes, so that a parenthesised expression stays one word.
class Parenteses {
 public:
  void Contar(QChar c) {
    if (c == u'(') ++fAbertos;
    if (c == u')') ++fFechados;
  }
  bool Fora() const { return fAbertos == fFechados; }

 private:
  int fAbertos = 0;
  int fFechados = 0;
};

[[noreturn]] void ForaDoFormato(const QString& falta, const QString& sql) {
  throw Exception(QStringLiteral("A SQL de busca %1.\r\r%2").arg(falta, sql.trimmed()));
}

// The SQL as its lines, each ended by CR LF.
QString LinhasComCRLF(const QString& sql) {
  static const QRegularExpression kQuebra(QStringLiteral("\r\n|\r|\n"));
  QStringList linhas = sql.split(kQuebra);
  // A text that ends a line has no empty line after it.
  if (linhas.last().isEmpty()) linhas.removeLast();
  return linhas.isEmpty() ? QString()
                          : linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The text before the first comma outside parentheses; all of it when there is none.
QString AntesDaPrimeiraVirgula(const QString& texto) {
  Parenteses parenteses;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    if (texto[i] == u',' && parenteses.Fora()) return texto.left(i);
    parenteses.Contar(texto[i]);
  }
  return texto;
}

// The text's first word is DESC.
bool ComecaPorDesc(const QString& texto) {
  static const QRegularExpression kDesc(QStringLiteral("^\\s*DESC(\\s|,|$)"));
  return kDesc.match(texto).hasMatch();
}

// The order clause (its text after ORDER BY and one space, in upper case) without its first key:
// its first item and, when that item is the folded text of the item after it (the reading order
// of a text column, SqlOrdemDeLeitura), that item too, with the direction between them.
QString SemPrimeiraChave(const QString& ordem, const QLocale& locale) {
  const QString resto = ApagaPalavra(ordem, u'p');
  const QString primeiro = ordem.left(ordem.size() - resto.size()).trimmed();
  QString depois = ComecaPorDesc(resto) ? ApagaPalavra(resto, u'p') : resto;
  static const QRegularExpression kNaoBranco(QStringLiteral("\\S"));
  const qsizetype virgula = depois.indexOf(kNaoBranco);
  if (virgula < 0 || depois[virgula] != u',') return resto;
  depois = depois.mid(virgula + 1);
  const QString segundo = ApagaPalavra(depois, u'p');
  const QString expressao = depois.left(depois.size() - segundo.size()).trimmed();
  return primeiro == locale.toUpper(SqlTextoDeBusca(expressao)) ? segundo : resto;
}

QString AsciiMaiusculas(QString texto) {
  for (QChar& c : texto) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
  }
  return texto;
}

// The select-list expression that the alias names: the text before " AS alias", back to a space or
// comma outside parentheses. The column itself when no item has that alias.
QString ExpressaoDaColuna(const QString& textoAux, const QString& coluna, const QString& alias,
                          const QString& sql) {
  const qsizetype posAlias = textoAux.indexOf(QStringLiteral(" AS ") + alias);
  if (posAlias < 0) return coluna;
  qsizetype fim = posAlias;
  while (fim > 0 && textoAux[fim - 1] == u' ') --fim;
  qsizetype inicio = fim;
  Parenteses parenteses;
  while (inicio > 0) {
    const QChar c = textoAux[inicio - 1];
    if ((c == u' ' || c == u',') && parenteses.Fora()) break;
    parenteses.Contar(c);
    --inicio;
  }
  if (inicio == 0) {
    ForaDoFormato(QStringLiteral("não delimita a expressão da coluna %1").arg(coluna), sql);
  }
  return textoAux.mid(inicio, fim - inicio);
}
}  // namespace

int retornaPosUltimo(const QString& textoProcurado, const QString& textoAux) {
  if (textoProcurado.isEmpty()) return 0;
  qsizetype ultima = -1;
  for (qsizetype pos = textoAux.indexOf(textoProcurado); pos >= 0;
       pos = textoAux.indexOf(textoProcurado, pos + textoProcurado.size())) {
    ultima = pos;
  }
  return int(ultima + 1);
}

QString ApagaPalavra(const QString& iTexto, QChar posicao) {
  Parenteses parenteses;
  if (posicao == u'u') {
    qsizetype fim = iTexto.size();
    while (fim > 0 && iTexto[fim - 1] == u' ') --fim;
    while (fim > 0) {
      const QChar c = iTexto[fim - 1];
      if ((c == u' ' || c == u'(') && parenteses.Fora()) break;
      parenteses.Contar(c);
      --fim;
    }
    return iTexto.left(fim);
  }
  qsizetype inicio = 0;
  while (inicio < iTexto.size() && iTexto[inicio] == u' ') ++inicio;
  while (inicio < iTexto.size()) {
    const QChar c = iTexto[inicio];
    if ((c == u' ' || c == u',') && parenteses.Fora()) break;
    parenteses.Contar(c);
    ++inicio;
  }
  return iTexto.mid(inicio);
}

QString LiteralNoLike(const QString& texto) {
  QString literal;
  for (QChar c : texto) {
    if (c == u'\\' || c == u'_' || c == u'%') literal += u'\\';
    literal += c;
  }
  return literal;
}

QString PadraoDaBusca(const QString& digitado, bool peloInicio) {
  QString padrao = SemAcentos(LiteralNoLike(digitado)) + u'%';
  padrao.replace(u' ', u'%');
  if (!peloInicio) padrao.prepend(u'%');
  return padrao;
}

namespace {
// An unquoted identifier.
const QString kIdentificador = QStringLiteral("[a-z_][a-z0-9_]*");
// An item's alias: AS and an unquoted identifier ending the item.
const QRegularExpression kAlias(QStringLiteral("\\s+as\\s+(%1)$").arg(kIdentificador),
                                QRegularExpression::CaseInsensitiveOption);

// The name an unquoted identifier, or the last part of a qualified one, gives a column.
QString NomeDoItem(const QString& item) {
  static const QRegularExpression kColuna(QStringLiteral("^(?:%1\\.)*(%1)$").arg(kIdentificador),
                                          QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch nome = kAlias.match(item);
  if (!nome.hasMatch()) nome = kColuna.match(item);
  return nome.hasMatch() ? nome.captured(1).toLower() : QString();
}
}  // namespace

TListaSelect ListaSelect(const QString& sql) {
  static const QRegularExpression kInicio(QStringLiteral("\\bselect\\s+(distinct\\s+)?"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch inicio = kInicio.match(sql);
  if (!inicio.hasMatch()) return {};
  TListaSelect lista{inicio.capturedEnd(), inicio.hasCaptured(1), {}};
  Parenteses parenteses;
  // The quote of the literal or quoted name the walk is in (none outside); in an escape string
  // (E'...') a backslash takes the character after it.
  QChar aspa;
  bool comEscape = false;
  qsizetype item = lista.inicio;
  for (qsizetype i = item; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (!aspa.isNull()) {
      if (comEscape && c == u'\\') {
        ++i;
      } else if (c == aspa) {
        aspa = QChar();  // a doubled quote closes and opens again
      }
      continue;
    }
    if (c == u'\'' || c == u'"') {
      aspa = c;
      comEscape = c == u'\'' && i > 0 && sql[i - 1].toLower() == u'e' &&
                  (i < 2 || !(sql[i - 2].isLetterOrNumber() || sql[i - 2] == u'_'));
      continue;
    }
    parenteses.Contar(c);
    if (!parenteses.Fora()) continue;
    // The list ends at a FROM between blanks.
    const bool fim = c.isSpace() && i + 5 < sql.size() && sql[i + 5].isSpace() &&
                     QStringView(sql).mid(i + 1, 4).compare(u"from", Qt::CaseInsensitive) == 0;
    if (c == u',' || fim) {
      lista.itens << sql.mid(item, i - item).trimmed();
      item = i + 1;
    }
    if (fim) return lista;
  }
  lista.itens.clear();
  return lista;
}

QStringList NomesDaListaSelect(const QString& sql) {
  QStringList nomes;
  for (const QString& item : ListaSelect(sql).itens) nomes << NomeDoItem(item);
  return nomes;
}

QString ExpressaoDoItem(const QString& item) {
  // Any alias, also one the server would not fold (accented, quoted).
  static const QRegularExpression kQualquerAlias(
      QStringLiteral("\\s+as\\s+(\"([^\"]|\"\")*\"|[^\\s()\"]+)$"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch alias = kQualquerAlias.match(item);
  return alias.hasMatch() ? item.left(alias.capturedStart()).trimmed() : item;
}

TOrdemDaColuna OrdemDoCampo(const TField* field) {
  return field && IsTextFieldType(field->DataType()) ? TOrdemDaColuna::Leitura
                                                     : TOrdemDaColuna::Propria;
}

QString ReescreverSQLBusca(const QString& sql, const QString& coluna,
                           const TVarianteReescrita& variante, bool mesmaColuna,
                           TOrdemDaColuna ordemDaColuna) {
  const QLocale locale;
  const QString textoAux = locale.toUpper(LinhasComCRLF(sql));
  const QString kLike = QStringLiteral("LIKE");
  const QString kOrderBy = QStringLiteral("ORDER BY");
  const qsizetype ultimoLike = textoAux.lastIndexOf(kLike);
  if (ultimoLike < 0) ForaDoFormato(QStringLiteral("não tem a condição LIKE"), sql);
  const qsizetype orderBy = textoAux.lastIndexOf(kOrderBy);
  if (orderBy < ultimoLike) {
    ForaDoFormato(QStringLiteral("não tem a cláusula ORDER BY depois da condição LIKE"), sql);
  }

  QString ordem;
  if (variante.direcao == TDirecao::AlternaNaMesmaColuna && mesmaColuna) {
    // The clause less its final line feed; its first item is the text before its first comma
    // (outside parentheses, where a folded text has its own).
    const QString primeiroItem = AntesDaPrimeiraVirgula(textoAux.mid(orderBy).chopped(1));
    if (!primeiroItem.contains(QStringLiteral(" DESC "))) ordem = QStringLiteral(" DESC ");
  }

  const bool locais = variante.nome == TNomeDaColuna::MaiusculasLocale;
  const QString nome = locais ? locale.toUpper(coluna) : coluna;
  const QString expressao =
      ExpressaoDaColuna(textoAux, nome, locais ? nome : AsciiMaiusculas(coluna), sql);

  // The text before the old search expression: up to the space before LIKE, less its last word.
  const qsizetype like =
      variante.like == TLikeDeCorte::Primeiro ? textoAux.indexOf(kLike) : ultimoLike;
  QString s1 = ApagaPalavra(textoAux.left(std::max<qsizetype>(0, like - 1)), u'u');
  if (s1.isEmpty()) {
    ForaDoFormato(QStringLiteral("não delimita a expressão antes da condição LIKE"), sql);
  }
  const qsizetype upper = s1.indexOf(QStringLiteral("UPPER("));
  if (upper >= 0) s1.remove(upper, 6);
  // From LIKE through ORDER BY: the parameter and any further conditions.
  const QString s2 = textoAux.mid(ultimoLike, orderBy + kOrderBy.size() - ultimoLike);
  // The order clause after its old first key.
  QString s3 = SemPrimeiraChave(textoAux.mid(orderBy + kOrderBy.size() + 1), locale);
  if (variante.removeDescAntigo && s3.contains(QStringLiteral("DESC"))) s3 = ApagaPalavra(s3, u'p');

  const QString busca = SqlTextoDeBusca(expressao);
  QString chave = expressao;
  if (ordemDaColuna == TOrdemDaColuna::Leitura && !ListaSelect(sql).distinct) {
    // The folded text goes the column's way: the direction written, or the one the tail carries.
    const bool descendente = !ordem.isEmpty() || ComecaPorDesc(s3);
    chave = busca + (descendente ? QStringLiteral(" DESC , ") : QStringLiteral(", ")) + expressao;
  }
  return s1 + busca + u' ' + s2 + u' ' + chave + ordem + s3;
}

void TrocaTextoSQL(TFDQuery& query, const QString& coluna, const TVarianteReescrita& variante,
                   bool mesmaColuna, TOrdemDaColuna ordem) {
  const QString anterior = query.SQL();
  query.Close();
  query.SetSQL(ReescreverSQLBusca(anterior, coluna, variante, mesmaColuna, ordem));
  if (variante.depois != TDepoisDaTroca::AbreComTudo) return;
  query.Params()[0].Value = QStringLiteral("%");
  try {
    sql_OpenQuery(query);
  } catch (...) {
    // The window still searches the column it names: the next keys search there, not on a
    // column the user never saw selected.
    query.SetSQL(anterior);
    throw;
  }
}
