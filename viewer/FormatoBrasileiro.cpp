/*
 * Turns report values into display text: decimal comma, optional thousands points, padding to a
 * column's width and flattening to one line. It works on the digits as text, never through a
 * double, so no digit is lost to rounding here.
 */
#include "viewer/FormatoBrasileiro.h"

#include <algorithm>
#include <string>

namespace formato {
QString Numero(const TDecimalExato& valor, bool milhares) {
  const std::string digitos = valor.Texto();
  const size_t inicio = digitos.front() == '-' ? 1 : 0;
  // Without a point find gives npos, which min turns into the end of the text: all digits are then
  // whole ones.
  const size_t ponto = std::min(digitos.find('.'), digitos.size());
  QString texto = inicio ? QStringLiteral("-") : QString();
  for (size_t i = inicio; i < ponto; ++i) {
    // A point goes where a multiple of three whole digits remains, but not before the first:
    // -1234567.50 becomes -1.234.567,50.
    if (milhares && i > inicio && (ponto - i) % 3 == 0) texto += u'.';
    texto += QLatin1Char(digitos[i]);
  }
  if (ponto < digitos.size()) {
    texto +=
        u',' + QLatin1String(digitos.data() + ponto + 1, qsizetype(digitos.size() - ponto - 1));
  }
  return texto;
}

QString Celula(const TColunaDefinicao& coluna, const TCelula& celula, bool milhares) {
  if (celula.nula) return QString();
  if (coluna.formato == TFormatoColuna::Decimal) {
    // A text that can't be read as a decimal falls through and is shown as it came.
    if (const auto valor = TDecimalExato::Ler(celula.texto, coluna.decimais)) {
      return Numero(*valor, milhares);
    }
  }
  return QString::fromUtf8(celula.texto.data(), qsizetype(celula.texto.size()));
}

QString Ajustado(const QString& texto, const TColunaDefinicao& coluna) {
  const QString cortado =
      coluna.formato == TFormatoColuna::Texto ? texto.left(coluna.largura) : texto;
  return coluna.alinhamento == TAlinhamento::Direita ? cortado.rightJustified(coluna.largura)
                                                     : cortado.leftJustified(coluna.largura);
}

QString UmaLinha(QString texto) {
  for (QChar& caractere : texto) {
    if (caractere.category() == QChar::Other_Control || caractere == QChar::LineSeparator ||
        caractere == QChar::ParagraphSeparator) {
      caractere = u' ';
    }
  }
  return texto;
}
}  // namespace formato
