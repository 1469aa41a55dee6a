#include "viewer/paginas/TextoPaginas.h"

#include "platform/Acentos.h"

#include <algorithm>

namespace {
// The report's own lines: what a user looks for.
bool Procuravel(TEstiloItem estilo) {
  return estilo == TEstiloItem::Grupo || estilo == TEstiloItem::Linha ||
         estilo == TEstiloItem::Total;
}
}  // namespace

void TTextoPaginas::Adicionar(const TPagina& pagina) {
  QString texto;
  for (const TItemPagina& item : pagina.itens) {
    // A line break inside a text would make two lines of one item.
    if (Procuravel(item.estilo)) {
      texto += SemAcentos(item.texto).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    texto += QLatin1Char('\n');
  }
  fRegistros.Adicionar(texto.toUtf8());
}

std::vector<int> TTextoPaginas::Ocorrencias(int indice, const QByteArrayMatcher& procurado) const {
  const QByteArray texto = fRegistros.Registro(indice);
  std::vector<int> itens;
  int item = 0;
  qsizetype linha = 0;  // where item `item`'s line starts
  for (qsizetype achado = procurado.indexIn(texto); achado >= 0;
       achado = procurado.indexIn(texto, linha)) {
    item += int(std::count(texto.cbegin() + linha, texto.cbegin() + achado, '\n'));
    itens.push_back(item);
    // One match an item: on from the next line. Every line ends with a break.
    linha = texto.indexOf('\n', achado) + 1;
    ++item;
  }
  return itens;
}
