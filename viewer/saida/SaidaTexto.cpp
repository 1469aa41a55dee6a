#include "viewer/saida/SaidaTexto.h"

#include "viewer/montagem/FormatoBrasileiro.h"
#include "viewer/montagem/MontadorRelatorio.h"

void TSaidaTexto::EscreverLinha(const QString& linha) {
  const QString plana = formato::UmaLinha(linha);
  // No blanks left at the end of a line.
  qsizetype fim = plana.size();
  while (fim > 0 && plana[fim - 1] == u' ') --fim;
  Escrever(plana.left(fim) + u'\n');
}

void TSaidaTexto::Iniciar(const TCabecalhoRelatorio& cabecalho,
                          const QList<TColunaDefinicao>& colunas) {
  fColunas = colunas;
  for (const TColunaDefinicao& coluna : colunas) fLargura += coluna.largura + 1;
  fLargura = std::max(fLargura - 1, 0);
  EscreverLinha(cabecalho.titulo);
  for (const QString& linha : cabecalho.linhas) EscreverLinha(linha);
  EscreverLinha(QString());
  QStringList titulos;
  for (const TColunaDefinicao& coluna : colunas) {
    titulos.append(formato::Ajustado(coluna.titulo, coluna));
  }
  EscreverLinha(titulos.join(u' '));
  EscreverLinha(QString(fLargura, u'-'));
}

void TSaidaTexto::Grupo(const QString& titulo) {
  EscreverLinha(titulo);
}

void TSaidaTexto::Linha(std::span<const TCelula> celulas) {
  QStringList campos;
  for (size_t i = 0; i < celulas.size(); ++i) {
    const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
    campos.append(formato::Ajustado(formato::Celula(coluna, celulas[i], true), coluna));
  }
  EscreverLinha(campos.join(u' '));
}

void TSaidaTexto::Total(const QString& rotulo, std::span<const TDecimalExato> somas,
                        const QString& nota) {
  QString linha;
  DisporTotal(
      fColunas, somas,
      [&](qsizetype colunas) {
        // The room of its columns and of the blanks between them.
        int largura = -1;
        for (qsizetype i = 0; i < colunas; ++i) largura += fColunas[i].largura + 1;
        linha = formato::NaLargura(formato::UmaLinha(rotulo), largura, false, true);
      },
      [&](size_t i, const TDecimalExato* soma) {
        const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
        const QString numero = soma ? formato::NumeroNaColuna(coluna, *soma, true) : QString();
        linha += u' ' + formato::Ajustado(numero, coluna);
      });
  EscreverLinha(linha);
  if (!nota.isEmpty()) Aviso(nota);
}

void TSaidaTexto::Aviso(const QString& texto) {
  EscreverLinha(texto);
}
