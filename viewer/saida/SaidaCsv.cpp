#include "viewer/saida/SaidaCsv.h"

#include "viewer/montagem/FormatoBrasileiro.h"
#include "viewer/montagem/MontadorRelatorio.h"

namespace {
// A text that a spreadsheet would take for a formula gets a leading apostrophe, which makes it
// text. Numbers never come here: their minus sign must stay.
QString ComoTexto(const QString& texto) {
  static const QString kInicioDeFormula = QStringLiteral("=+-@\t\r");
  return !texto.isEmpty() && kInicioDeFormula.contains(texto.front()) ? u'\'' + texto : texto;
}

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
  Escrever(QByteArray("\xEF\xBB\xBF"));
  Registro({ComoTexto(cabecalho.titulo)});
  for (const QString& linha : cabecalho.linhas) Registro({ComoTexto(linha)});
  Registro({});
  QStringList titulos;
  for (const TColunaDefinicao& coluna : colunas) titulos.append(ComoTexto(coluna.titulo));
  Registro(titulos);
}

void TSaidaCsv::Grupo(const QString& titulo) {
  Registro({ComoTexto(titulo)});
}

void TSaidaCsv::Linha(std::span<const TCelula> celulas) {
  QStringList campos;
  for (size_t i = 0; i < celulas.size(); ++i) {
    const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
    const QString texto = formato::Celula(coluna, celulas[i], false);
    campos.append(coluna.formato == TFormatoColuna::Texto ? ComoTexto(texto) : texto);
  }
  Registro(campos);
}

void TSaidaCsv::Total(const QString& rotulo, std::span<const TDecimalExato> somas,
                      const QString& nota) {
  // The label in the first of its columns, the others empty.
  QStringList campos;
  DisporTotal(
      fColunas, somas,
      [&](qsizetype colunas) {
        campos.append(ComoTexto(rotulo));
        for (qsizetype i = 1; i < colunas; ++i) campos.append(QString());
      },
      [&](size_t i, const TDecimalExato* soma) {
        campos.append(soma ? formato::NumeroNaColuna(fColunas[qsizetype(i)], *soma, false)
                           : QString());
      });
  Registro(campos);
  if (!nota.isEmpty()) Aviso(nota);
}

void TSaidaCsv::Aviso(const QString& texto) {
  Registro({ComoTexto(texto)});
}
