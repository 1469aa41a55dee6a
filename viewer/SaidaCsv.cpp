/*
 * Writes a report as semicolon-separated text, in UTF-8 with CRLF line ends. Iniciar must come
 * first, as it keeps the columns that later lines and totals are formatted by.
 */
#include "viewer/SaidaCsv.h"

#include "viewer/FormatoBrasileiro.h"

namespace {
// Quotes a field only if it holds a separator, a quote or a line break, doubling inner quotes: 5"
// x; y becomes "5"" x; y".
QString Campo(const QString& texto) {
  if (!texto.contains(u';') && !texto.contains(u'"') && !texto.contains(u'\n') &&
      !texto.contains(u'\r')) {
    return texto;
  }
  return u'"' + QString(texto).replace(u'"', QStringLiteral("\"\"")) + u'"';
}
}  // namespace

void TSaidaCsv::Registro(const QStringList& campos) {
  QStringList escapados;
  for (const QString& campo : campos) escapados.append(Campo(campo));
  Escrever(escapados.join(u';') + QStringLiteral("\r\n"));
}

void TSaidaCsv::Iniciar(const TCabecalhoRelatorio& cabecalho,
                        const QList<TColunaDefinicao>& colunas) {
  fColunas = colunas;
  // The UTF-8 byte order mark, by which Excel tells the encoding; it must be the file's first
  // bytes.
  Escrever(QByteArray("\xEF\xBB\xBF"));
  Registro({cabecalho.titulo});
  for (const QString& linha : cabecalho.linhas) Registro({linha});
  // An empty list joins to nothing, which leaves a blank line before the column titles.
  Registro({});
  QStringList titulos;
  for (const TColunaDefinicao& coluna : colunas) titulos.append(coluna.titulo);
  Registro(titulos);
}

void TSaidaCsv::Grupo(const QString& titulo) {
  Registro({titulo});
}

void TSaidaCsv::Linha(std::span<const TCelula> celulas) {
  QStringList campos;
  for (size_t i = 0; i < celulas.size(); ++i) {
    campos.append(formato::Celula(fColunas[qsizetype(i)], celulas[i], false));
  }
  Registro(campos);
}

void TSaidaCsv::Total(const QString& rotulo, std::span<const double> somas) {
  // The label takes the first column's place, so the sums start at index 1 and a total on column 0
  // isn't shown. Columns without totals get an empty field, which keeps the others aligned.
  QStringList campos{rotulo};
  for (size_t i = 1; i < somas.size(); ++i) {
    const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
    campos.append(coluna.total ? formato::Numero(somas[i], coluna.decimais, false) : QString());
  }
  Registro(campos);
}
