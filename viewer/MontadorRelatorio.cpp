/*
 * Drives a report from the query's rows to whatever output it is given. It resolves field names to
 * indices once, then makes a single pass over the rows, sending group headings, lines and totals
 * in the order they are to appear. Groups are found by comparing each row's key with the one
 * before, so rows of a group must come together: a key that returns later opens a second group.
 */
#include "viewer/MontadorRelatorio.h"

#include "platform/Exception.h"
#include "viewer/FormatoBrasileiro.h"

#include <QRegularExpression>
#include <string>
#include <vector>

namespace {
// The match is exact, case included, and the first field wins if a name is repeated.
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
  // Splits the model once, so that a heading only joins pieces: "Cliente {codigo} - {nome}" gives
  // "Cliente ", codigo, " - ", nome and an empty end. An index of -1 marks a literal piece. An
  // unknown field raises here, before any output.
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
}  // namespace

void MontarRelatorio(TRowStream& linhas, const TVarianteDefinicao& variante,
                     const TCabecalhoRelatorio& cabecalho, const QString& rotuloTotalGeral,
                     TSaidaRelatorio& saida, std::atomic<qint64>& linhasFeitas) {
  // The row fetched here is the loop's first one; fetching again on entering the loop would lose
  // it.
  bool haLinha = linhas.Next();
  std::vector<int> indices;
  for (const TColunaDefinicao& coluna : variante.colunas) {
    indices.push_back(IndiceDoCampo(linhas, coluna.campo));
  }
  // -1 stands for a report without groups, and turns off the whole group branch below.
  const int chave = variante.grupo ? IndiceDoCampo(linhas, variante.grupo->chave) : -1;
  const TTituloGrupo titulo(variante.grupo ? variante.grupo->titulo : QString(), linhas);

  saida.Iniciar(cabecalho, variante.colunas);
  std::vector<TCelula> celulas(indices.size());
  std::vector<double> somaGrupo(indices.size(), 0.0);
  std::vector<double> somaGeral(indices.size(), 0.0);
  std::string chaveAtual;
  bool grupoAberto = false;
  for (; haLinha; haLinha = linhas.Next()) {
    // grupoAberto is needed besides the comparison: a first key that is empty equals the initial
    // chaveAtual, and its group would get no heading.
    if (chave >= 0 && (!grupoAberto || linhas.Value(chave) != chaveAtual)) {
      if (grupoAberto) saida.Total(variante.grupo->rotuloTotal, somaGrupo);
      std::fill(somaGrupo.begin(), somaGrupo.end(), 0.0);
      // Copies the key's text, since it is compared after Next has moved to another row.
      chaveAtual = linhas.Value(chave);
      grupoAberto = true;
      saida.Grupo(titulo.Texto(linhas));
    }
    for (size_t i = 0; i < indices.size(); ++i) {
      celulas[i] = TCelula{linhas.Value(indices[i]), linhas.IsNull(indices[i])};
      // NULL adds nothing to the sums, though its cell still goes to the output.
      if (variante.colunas[qsizetype(i)].total && !celulas[i].nula) {
        const double valor = formato::Numero(celulas[i].texto);
        somaGrupo[i] += valor;
        somaGeral[i] += valor;
      }
    }
    saida.Linha(celulas);
    // Relaxed is enough for a plain progress count: no other data is published through it.
    linhasFeitas.fetch_add(1, std::memory_order_relaxed);
  }
  // No change of key follows the last group, so its total is written here. With no rows there is
  // no group total, but the general one still goes out, with zeros.
  if (grupoAberto) saida.Total(variante.grupo->rotuloTotal, somaGrupo);
  saida.Total(rotuloTotalGeral, somaGeral);
  saida.Concluir();
}
