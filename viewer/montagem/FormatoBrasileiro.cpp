#include "viewer/montagem/FormatoBrasileiro.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <string>

namespace formato {
QString Numero(const TDecimalExato& valor, bool milhares) {
  const std::string digitos = valor.Texto();
  const size_t inicio = digitos.front() == '-' ? 1 : 0;
  const size_t ponto = std::min(digitos.find('.'), digitos.size());
  QString texto = inicio ? QStringLiteral("-") : QString();
  for (size_t i = inicio; i < ponto; ++i) {
    if (milhares && i > inicio && (ponto - i) % 3 == 0) texto += u'.';
    texto += QLatin1Char(digitos[i]);
  }
  if (ponto < digitos.size()) {
    texto +=
        u',' + QLatin1String(digitos.data() + ponto + 1, qsizetype(digitos.size() - ponto - 1));
  }
  return texto;
}

QString NumeroNaColuna(const TColunaDefinicao& coluna, const TDecimalExato& valor, bool milhares) {
  return Numero(valor, milhares && coluna.formato == TFormatoColuna::Decimal);
}

std::optional<TDecimalExato> Valor(const TColunaDefinicao& coluna, std::string_view texto) {
  switch (coluna.formato) {
    case TFormatoColuna::Texto:
      return std::nullopt;
    case TFormatoColuna::Inteiro:
      return TDecimalExato::Ler(texto, TDecimalExato::Decimais(texto));
    case TFormatoColuna::Decimal:
      break;
  }
  return TDecimalExato::Ler(texto, coluna.decimais);
}

QString Celula(const TColunaDefinicao& coluna, const TCelula& celula, bool milhares) {
  if (celula.nula) return QString();
  if (const auto valor = Valor(coluna, celula.texto)) {
    return NumeroNaColuna(coluna, *valor, milhares);
  }
  return QString::fromUtf8(celula.texto.data(), qsizetype(celula.texto.size()));
}

QString NaLargura(const QString& texto, int largura, bool direita, bool cortar) {
  // Below U+0300 every UTF-16 unit is a character of its own: no combining marks, no surrogates.
  const bool simples = std::all_of(texto.begin(), texto.end(),
                                   [](QChar caractere) { return caractere.unicode() < 0x300; });
  qsizetype caracteres = texto.size();
  qsizetype fim = texto.size();  // in UTF-16 units, past the last character that fits
  if (simples) {
    fim = std::min<qsizetype>(fim, largura);
  } else {
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    caracteres = 0;
    while (limites.toNextBoundary() >= 0) {
      if (++caracteres == largura) fim = limites.position();
    }
  }
  if (cortar && caracteres > largura) return texto.left(fim);
  const QString brancos(std::max<qsizetype>(largura - caracteres, 0), u' ');
  return direita ? brancos + texto : texto + brancos;
}

QString Ajustado(const QString& texto, const TColunaDefinicao& coluna) {
  return NaLargura(UmaLinha(texto), coluna.largura, coluna.alinhamento == TAlinhamento::Direita,
                   coluna.formato == TFormatoColuna::Texto);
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
