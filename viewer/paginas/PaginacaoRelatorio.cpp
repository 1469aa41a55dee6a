#include "viewer/paginas/PaginacaoRelatorio.h"

#include "viewer/montagem/FormatoBrasileiro.h"
#include "viewer/montagem/MontadorRelatorio.h"
#include "viewer/paginas/FonteRelatorio.h"

#include <vector>

namespace {
// The header's "label: value" lines go side by side in this many columns.
constexpr int kColunasCabecalho = 2;

qreal AlturaDe(TEstiloItem estilo) {
  return FonteDoEstilo(estilo).Altura() * 1.2;
}

Qt::Alignment AlinhamentoDe(const TColunaDefinicao& coluna) {
  return coluna.alinhamento == TAlinhamento::Direita ? Qt::AlignRight : Qt::AlignLeft;
}
}  // namespace

TPaginacaoRelatorio::TPaginacaoRelatorio(std::function<void(const TPagina&)> paginaPronta)
    : fPaginaPronta(std::move(paginaPronta)) {}

int TPaginacaoRelatorio::LinhasPorPagina(const TCabecalhoRelatorio& cabecalho,
                                         const QList<TColunaDefinicao>& colunas) {
  // The pages' top as the layout makes it: nothing is delivered before the first piece.
  TPaginacaoRelatorio paginacao([](const TPagina&) {});
  paginacao.Iniciar(cabecalho, colunas);
  return paginacao.fQuebra.LinhasPorPagina();
}

void TPaginacaoRelatorio::Iniciar(const TCabecalhoRelatorio& cabecalho,
                                  const QList<TColunaDefinicao>& colunas) {
  fColunas = colunas;
  TFolhaColunas folha = DisporColunas(colunas);
  fPagina.tamanho = folha.tamanho;
  fLarguras = std::move(folha.larguras);
  const qreal util = fPagina.tamanho.width() - 2 * kMargem;
  qreal x = kMargem;
  for (const qreal largura : fLarguras) {
    fX.push_back(x);
    x += largura;
  }
  fAlturaLinha = AlturaDe(TEstiloItem::Linha);

  // The top of every page: the title, the header lines side by side, the column titles.
  fY = kMargem;
  Texto(kMargem, util, cabecalho.titulo, TEstiloItem::Titulo, Qt::AlignLeft);
  fY += AlturaDe(TEstiloItem::Titulo);
  const qreal larguraCabecalho = util / kColunasCabecalho;
  const qsizetype linhasCabecalho =
      (cabecalho.linhas.size() + kColunasCabecalho - 1) / kColunasCabecalho;
  for (qsizetype i = 0; i < cabecalho.linhas.size(); ++i) {
    Texto(kMargem + qreal(i / linhasCabecalho) * larguraCabecalho,
          larguraCabecalho - kEspacoColunas, cabecalho.linhas[i], TEstiloItem::Cabecalho,
          Qt::AlignLeft, fY + qreal(i % linhasCabecalho) * AlturaDe(TEstiloItem::Cabecalho));
  }
  fY += qreal(linhasCabecalho) * AlturaDe(TEstiloItem::Cabecalho) + fAlturaLinha / 2;
  for (qsizetype i = 0; i < colunas.size(); ++i) {
    Texto(fX[size_t(i)], fLarguras[size_t(i)] - kEspacoColunas, colunas[i].titulo,
          TEstiloItem::TituloColuna, AlinhamentoDe(colunas[i]));
  }
  fY += AlturaDe(TEstiloItem::TituloColuna);
  fPagina.itens.push_back({QRectF(kMargem, fY - 1, util, 1), QString(), TEstiloItem::Regua, {}});
  fY += fAlturaLinha / 4;
  fTopo = std::move(fPagina.itens);
  fInicioCorpo = fY;
  fPagina.rodape =
      QRectF(kMargem, fPagina.tamanho.height() - kMargem - fAlturaLinha, util, fAlturaLinha);
  const qreal fimCorpo = fPagina.rodape.top() - fAlturaLinha / 2;
  fQuebra = TQuebraPaginas(int((fimCorpo - fInicioCorpo) / fAlturaLinha));
  NovaPagina();
}

void TPaginacaoRelatorio::NovaPagina() {
  fPagina.numero = fQuebra.Pagina();
  fPagina.itens = fTopo;
}

void TPaginacaoRelatorio::EntregarPagina() {
  fPaginaPronta(fPagina);
}

void TPaginacaoRelatorio::Ir(const TQuebraPaginas::TLugar& lugar) {
  if (lugar.novaPagina) {
    EntregarPagina();
    NovaPagina();
    for (qsizetype i = 0; i < lugar.continuados.size(); ++i) {
      IrParaLinha(int(i));
      TituloGrupo(lugar.continuados[i]);
    }
  }
  IrParaLinha(lugar.linha);
}

void TPaginacaoRelatorio::IrParaLinha(int linha) {
  fY = fInicioCorpo + linha * fAlturaLinha;
}

void TPaginacaoRelatorio::Texto(qreal x, qreal largura, const QString& texto, TEstiloItem estilo,
                                Qt::Alignment alinhamento, std::optional<qreal> y) {
  fPagina.itens.push_back({QRectF(x, y.value_or(fY), largura, AlturaDe(estilo)),
                           FonteDoEstilo(estilo).Cortado(formato::UmaLinha(texto), largura), estilo,
                           alinhamento});
}

void TPaginacaoRelatorio::Numero(size_t coluna, const QString& numero, TEstiloItem estilo) {
  fPagina.itens.push_back(
      {QRectF(fX[coluna], fY, fLarguras[coluna] - kEspacoColunas, AlturaDe(estilo)), numero, estilo,
       AlinhamentoDe(fColunas[qsizetype(coluna)])});
}

void TPaginacaoRelatorio::TituloGrupo(const QString& titulo) {
  Texto(fX.front(), fPagina.tamanho.width() - kMargem - fX.front(), titulo, TEstiloItem::Grupo,
        Qt::AlignLeft);
}

void TPaginacaoRelatorio::Grupo(const QString& titulo) {
  Ir(fQuebra.Grupo(titulo));
  TituloGrupo(titulo);
}

void TPaginacaoRelatorio::Linha(std::span<const TCelula> celulas) {
  Ir(fQuebra.Linha());
  for (size_t i = 0; i < celulas.size(); ++i) {
    const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
    const QString valor = formato::Celula(coluna, celulas[i], true);
    if (coluna.formato == TFormatoColuna::Texto) {
      Texto(fX[i], fLarguras[i] - kEspacoColunas, valor, TEstiloItem::Linha, AlinhamentoDe(coluna));
    } else {
      Numero(i, valor, TEstiloItem::Linha);
    }
  }
}

void TPaginacaoRelatorio::Total(const QString& rotulo, std::span<const TDecimalExato> somas,
                                const QString& nota) {
  Ir(fQuebra.Total(!nota.isEmpty()));
  DisporTotal(
      fColunas, somas,
      [&](qsizetype colunas) {
        const auto ultima = size_t(colunas - 1);
        Texto(fX.front(), fX[ultima] + fLarguras[ultima] - fX.front() - kEspacoColunas, rotulo,
              TEstiloItem::Total, Qt::AlignLeft);
      },
      [&](size_t i, const TDecimalExato* soma) {
        if (soma) {
          Numero(i, formato::NumeroNaColuna(fColunas[qsizetype(i)], *soma, true),
                 TEstiloItem::Total);
        }
      });
  if (!nota.isEmpty()) Aviso(nota);
}

void TPaginacaoRelatorio::Aviso(const QString& texto) {
  Ir(fQuebra.Aviso());
  Texto(fX.front(), fPagina.tamanho.width() - kMargem - fX.front(), texto, TEstiloItem::Linha,
        Qt::AlignLeft);
}

void TPaginacaoRelatorio::Concluir() {
  EntregarPagina();
}
