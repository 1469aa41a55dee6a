#include "viewer/FormatoBrasileiro.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace formato {
double Numero(std::string_view texto) {
  double valor = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return valor;
}

QString Numero(double valor, int decimais, bool milhares) {
  static const QLocale kBrasil = [] {
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brasil;
  }();
  static const QLocale kBrasilMilhares(QLocale::Portuguese, QLocale::Brazil);
  // A sum that rounds to zero shows no minus sign.
  if (std::abs(valor) < 0.5 * std::pow(10.0, -decimais)) valor = 0;
  return (milhares ? kBrasilMilhares : kBrasil).toString(valor, 'f', decimais);
}

QString Celula(const TColunaDefinicao& coluna, const TCelula& celula, bool milhares) {
  if (celula.nula) return QString();
  if (coluna.formato == TFormatoColuna::Decimal) {
    return Numero(Numero(celula.texto), coluna.decimais, milhares);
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
