#include "viewer/paginas/ModeloPagina.h"

#include "viewer/paginas/FonteRelatorio.h"

#include <numeric>

namespace {
// A4 in points.
constexpr qreal kLarguraA4 = 595.28;
constexpr qreal kAlturaA4 = 841.89;

// A number of n characters never needs more than n of its font's widest digit: separators and
// the sign are narrower.
qreal DigitoMaisLargo(TEstiloItem estilo) {
  qreal largura = 0;
  for (char16_t digito = u'0'; digito <= u'9'; ++digito) {
    largura = std::max(largura, FonteDoEstilo(estilo).Largura(QStringView(&digito, 1)));
  }
  return largura;
}

// What a column's characters need in the font they are drawn in: a text at the lines' average
// character, a number at the widest digit, of the bold totals where it has them; and never less
// than its title.
qreal LarguraNatural(const TColunaDefinicao& coluna) {
  const qreal caractere =
      coluna.formato == TFormatoColuna::Texto
          ? FonteDoEstilo(TEstiloItem::Linha).LarguraMedia()
          : DigitoMaisLargo(coluna.total ? TEstiloItem::Total : TEstiloItem::Linha);
  return std::max(coluna.largura * caractere,
                  FonteDoEstilo(TEstiloItem::TituloColuna).Largura(coluna.titulo)) +
         kEspacoColunas;
}
}  // namespace

QString TextoRodape(int pagina, int paginas) {
  return QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas);
}

TFolhaColunas DisporColunas(const QList<TColunaDefinicao>& colunas) {
  // Landscape when portrait cannot hold what the columns need; then the columns share the
  // printable width in proportion to it, wider than they need or, when even landscape is too
  // narrow, narrower.
  TFolhaColunas folha{QSizeF(kLarguraA4, kAlturaA4), kMargem, {}};
  for (const TColunaDefinicao& coluna : colunas) folha.larguras.push_back(LarguraNatural(coluna));
  const qreal natural = std::accumulate(folha.larguras.begin(), folha.larguras.end(), 0.0);
  if (natural > kLarguraA4 - 2 * kMargem) folha.tamanho.transpose();
  const qreal util = folha.tamanho.width() - 2 * kMargem;
  for (qreal& largura : folha.larguras) largura *= util / natural;
  return folha;
}
