#include "viewer/saida/SaidaHtml.h"

#include "viewer/montagem/FormatoBrasileiro.h"
#include "viewer/montagem/MontadorRelatorio.h"

namespace {
QString Celula(const QString& marca, const QString& texto, const TColunaDefinicao& coluna) {
  const QString classe =
      coluna.alinhamento == TAlinhamento::Direita ? QStringLiteral(" class=\"n\"") : QString();
  return u'<' + marca + classe + u'>' + texto.toHtmlEscaped() + QStringLiteral("</") + marca + u'>';
}
}  // namespace

void TSaidaHtml::Iniciar(const TCabecalhoRelatorio& cabecalho,
                         const QList<TColunaDefinicao>& colunas) {
  fColunas = colunas;
  QString inicio = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%1</title>\n<style>\n"
                       "table { border-collapse: collapse; font-family: sans-serif; }\n"
                       "th, td { padding: 2px 8px; text-align: left; }\n"
                       ".n { text-align: right; }\n"
                       "tr.total td, tr.grupo th { font-weight: bold; }\n"
                       "tr.nota td { font-style: italic; }\n"
                       "</style>\n</head>\n<body>\n<h1>%1</h1>\n")
                       .arg(cabecalho.titulo.toHtmlEscaped());
  for (const QString& linha : cabecalho.linhas) {
    inicio += QStringLiteral("<p>") + linha.toHtmlEscaped() + QStringLiteral("</p>\n");
  }
  inicio += QStringLiteral("<table>\n<thead>\n<tr>");
  for (const TColunaDefinicao& coluna : colunas)
    inicio += Celula(QStringLiteral("th"), coluna.titulo, coluna);
  inicio += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
  Escrever(inicio);
}

void TSaidaHtml::Grupo(const QString& titulo) {
  LinhaInteira(QStringLiteral("grupo"), QStringLiteral("th"), titulo);
}

void TSaidaHtml::LinhaInteira(const QString& classe, const QString& marca, const QString& texto) {
  Escrever(QStringLiteral("<tr class=\"%1\"><%2 colspan=\"%3\">%4</%2></tr>\n")
               .arg(classe, marca)
               .arg(fColunas.size())
               .arg(texto.toHtmlEscaped()));
}

void TSaidaHtml::Linha(std::span<const TCelula> celulas) {
  QString linha = QStringLiteral("<tr>");
  for (size_t i = 0; i < celulas.size(); ++i) {
    const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
    linha += Celula(QStringLiteral("td"), formato::Celula(coluna, celulas[i], true), coluna);
  }
  Escrever(linha + QStringLiteral("</tr>\n"));
}

void TSaidaHtml::Total(const QString& rotulo, std::span<const TDecimalExato> somas,
                       const QString& nota) {
  QString linha = QStringLiteral("<tr class=\"total\">");
  // The label in the first of its columns, the others empty.
  DisporTotal(
      fColunas, somas,
      [&](qsizetype colunas) {
        for (qsizetype i = 0; i < colunas; ++i) {
          linha += Celula(QStringLiteral("td"), i == 0 ? rotulo : QString(), fColunas[i]);
        }
      },
      [&](size_t i, const TDecimalExato* soma) {
        const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
        linha += Celula(QStringLiteral("td"),
                        soma ? formato::NumeroNaColuna(coluna, *soma, true) : QString(), coluna);
      });
  Escrever(linha + QStringLiteral("</tr>\n"));
  if (!nota.isEmpty()) Aviso(nota);
}

void TSaidaHtml::Aviso(const QString& texto) {
  LinhaInteira(QStringLiteral("nota"), QStringLiteral("td"), texto);
}

void TSaidaHtml::Concluir() {
  Escrever(QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n"));
  TSaidaTextual::Concluir();
}
