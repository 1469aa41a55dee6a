#include "report/EventosFiltroSQL.h"

#include "platform/Exception.h"
#include "platform/db/SqlParams.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// Without blanks and control characters at either end.
QString Aparado(QStringView texto) {
  qsizetype inicio = 0;
  qsizetype fim = texto.size();
  while (inicio < fim && texto[inicio] <= u' ') ++inicio;
  while (fim > inicio && texto[fim - 1] <= u' ') --fim;
  return texto.sliced(inicio, fim - inicio).toString();
}

// A column, alone or after its table's alias (p.pedcod): letters, digits and underscores, not
// starting with a digit, so nothing the server reads as more than a name.
bool NomeDeColuna(const QString& nome) {
  static const QRegularExpression kNome(
      QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
  return kNome.match(nome).hasMatch();
}

// One number, or numbers separated by commas, blanks allowed around the commas.
bool ListaDeNumeros(const QString& valor) {
  static const QRegularExpression kNumeros(
      QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?( *, *[+-]?[0-9]+(\\.[0-9]+)?)*$"));
  return kNumeros.match(valor).hasMatch();
}

QString Literais(const QString& valores) {
  QStringList literais;
  for (const QString& valor : valores.split(u',')) literais.append(SqlLiteral(Aparado(valor)));
  return literais.join(u',');
}
}  // namespace

QString traduzParametroParaSQL(const QString& param) {
  // The filter of one name=value pair.
  const auto retorna = [](const QString& parte) -> QString {
    const qsizetype igual = parte.indexOf(u'=');
    if (igual < 0) return QString();
    const QString nome = Aparado(QStringView(parte).first(igual));
    const QString valor = Aparado(QStringView(parte).sliced(igual + 1));
    // Dropping the pair would print every row it was meant to exclude.
    if (!NomeDeColuna(nome)) {
      throw EConvertError(
          QStringLiteral("Filtro de impressão inválido: \"%1\" (antes do \"=\" deve vir uma "
                         "coluna, como pedcod ou p.pedcod)")
              .arg(parte));
    }
    if (valor == u"0") return QString();
    const bool numeros = ListaDeNumeros(valor);
    if (valor.contains(u',')) {
      return QStringLiteral(" and ") + nome + QStringLiteral(" in (") +
             (numeros ? valor : Literais(valor)) + u')';
    }
    return QStringLiteral(" and ") + nome + QStringLiteral(" = ") +
           (numeros ? valor : SqlLiteral(valor)) + u' ';
  };

  QString resultado;
  for (const QString& parte : param.split(u'&')) resultado += retorna(parte);
  return resultado;
}
