#include "viewer/montagem/MontadorRelatorio.h"

#include "platform/Exception.h"
#include "viewer/montagem/FormatoBrasileiro.h"

#include <QLocale>
#include <QRegularExpression>
#include <optional>
#include <string>
#include <vector>

namespace {
int IndiceDoCampo(const TRowStream& linhas, const QString& campo) {
  for (int i = 0; i < linhas.FieldCount(); ++i) {
    if (linhas.FieldName(i) == campo) return i;
  }
  throw Exception(
      QStringLiteral("O campo %1 do relatório não está no resultado da consulta").arg(campo));
}

// A group heading: literal pieces and the values of fields, as "{campo}" marks them.
class TTituloGrupo {
 public:
  TTituloGrupo(const QString& modelo, const TRowStream& linhas) {
    static const QRegularExpression kCampo(QStringLiteral("\\{([^{}]+)\\}"));
    qsizetype inicio = 0;
    for (const QRegularExpressionMatch& campo : kCampo.globalMatch(modelo)) {
      fPecas.push_back({modelo.mid(inicio, campo.capturedStart() - inicio), -1});
      fPecas.push_back({QString(), IndiceDoCampo(linhas, campo.captured(1))});
      inicio = campo.capturedEnd();
    }
    fPecas.push_back({modelo.mid(inicio), -1});
  }

  QString Texto(const TRowStream& linhas) const {
    QString texto;
    for (const auto& [literal, campo] : fPecas) {
      if (campo < 0) {
        texto += literal;
      } else {
        const std::string_view valor = linhas.Value(campo);
        texto += QString::fromUtf8(valor.data(), qsizetype(valor.size()));
      }
    }
    return texto;
  }

 private:
  std::vector<std::pair<QString, int>> fPecas;
};

// The totals of a group or of the whole report: per column, the exact sum of its numbers and how
// many of its values were left out as not numbers (NaN, Infinity), which the total says.
class TSomas {
 public:
  explicit TSomas(const QList<TColunaDefinicao>& colunas) : fColunas(colunas) { Zerar(); }

  void Zerar() {
    fSomas.clear();
    for (const TColunaDefinicao& coluna : fColunas) fSomas.emplace_back(coluna.decimais);
    fForaDaSoma.assign(size_t(fColunas.size()), 0);
  }

  // Adds a column's value, none when it is not a number. Raises Exception when the sum outgrows
  // what it can hold.
  void Somar(size_t coluna, const std::optional<TDecimalExato>& valor) {
    if (!valor) {
      ++fForaDaSoma[coluna];
    } else if (!fSomas[coluna].Somar(*valor)) {
      throw Exception(QStringLiteral("O total de %1 passa do maior número que um relatório soma")
                          .arg(fColunas[qsizetype(coluna)].titulo));
    }
  }

  void Entregar(const QString& rotulo, TSaidaRelatorio& saida) const {
    saida.Total(rotulo, fSomas, Nota());
  }

 private:
  // "Fora do total: 2 valores não numéricos em Quantidade", or empty when nothing was left out.
  QString Nota() const {
    static const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);
    QStringList partes;
    for (size_t i = 0; i < fForaDaSoma.size(); ++i) {
      if (fForaDaSoma[i] == 0) continue;
      partes.append((fForaDaSoma[i] == 1 ? QStringLiteral("%1 valor não numérico em %2")
                                         : QStringLiteral("%1 valores não numéricos em %2"))
                        .arg(kBrasil.toString(fForaDaSoma[i]), fColunas[qsizetype(i)].titulo));
    }
    return partes.isEmpty() ? QString() : QStringLiteral("Fora do total: ") + partes.join("; ");
  }

  const QList<TColunaDefinicao>& fColunas;
  std::vector<TDecimalExato> fSomas;
  std::vector<qint64> fForaDaSoma;
};
}  // namespace

qsizetype ColunasDoRotulo(const QList<TColunaDefinicao>& colunas) {
  qsizetype primeiraSoma = 0;
  while (primeiraSoma < colunas.size() && !colunas[primeiraSoma].total) ++primeiraSoma;
  return std::max<qsizetype>(primeiraSoma, 1);
}

void MontarRelatorio(TRowStream& linhas, const TVarianteDefinicao& variante,
                     const TCabecalhoRelatorio& cabecalho, const QString& rotuloTotalGeral,
                     TSaidaRelatorio& saida, std::atomic<qint64>& linhasFeitas) {
  bool haLinha = linhas.Next();
  std::vector<int> indices;
  for (const TColunaDefinicao& coluna : variante.colunas) {
    indices.push_back(IndiceDoCampo(linhas, coluna.campo));
  }
  const int chave = variante.grupo ? IndiceDoCampo(linhas, variante.grupo->chave) : -1;
  const TTituloGrupo titulo(variante.grupo ? variante.grupo->titulo : QString(), linhas);

  saida.Iniciar(cabecalho, variante.colunas);
  std::vector<TCelula> celulas(indices.size());
  TSomas somaGrupo(variante.colunas);
  TSomas somaGeral(variante.colunas);
  std::string chaveAtual;
  bool grupoAberto = false;
  // Every format says so the same way, above the overall total of zero.
  if (!haLinha) saida.Aviso(QStringLiteral("Nenhum registro"));
  for (; haLinha; haLinha = linhas.Next()) {
    if (chave >= 0 && (!grupoAberto || linhas.Value(chave) != chaveAtual)) {
      if (grupoAberto) somaGrupo.Entregar(variante.grupo->rotuloTotal, saida);
      somaGrupo.Zerar();
      chaveAtual = linhas.Value(chave);
      grupoAberto = true;
      saida.Grupo(titulo.Texto(linhas));
    }
    for (size_t i = 0; i < indices.size(); ++i) {
      celulas[i] = TCelula{linhas.Value(indices[i]), linhas.IsNull(indices[i])};
      const TColunaDefinicao& coluna = variante.colunas[qsizetype(i)];
      if (coluna.total && !celulas[i].nula) {
        const std::optional<TDecimalExato> valor = formato::Valor(coluna, celulas[i].texto);
        somaGrupo.Somar(i, valor);
        somaGeral.Somar(i, valor);
      }
    }
    saida.Linha(celulas);
    linhasFeitas.fetch_add(1, std::memory_order_relaxed);
  }
  if (grupoAberto) somaGrupo.Entregar(variante.grupo->rotuloTotal, saida);
  somaGeral.Entregar(rotuloTotalGeral, saida);
  saida.Concluir();
}
