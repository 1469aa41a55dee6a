#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What a report parameter holds.
enum class TTipoParametro { Inteiro, Data, Texto };

struct TParametroDefinicao {
  QString nome;
  TTipoParametro tipo = TTipoParametro::Inteiro;
  // The name shown in the report's header; a parameter without one is not shown.
  QString rotulo;
  // The value's text when the request leaves the parameter out; none makes it required.
  std::optional<QString> padrao;
  // Names of the values 0, 1 ...: the header shows the name; -1 stands for the default.
  QStringList opcoes;
  // SQL giving the description of a code, with the code bound to its marker; the header shows
  // "code - description", or `zero` when the code is 0.
  QString descricao;
  QString zero;
};

enum class TAlinhamento { Esquerda, Direita };
enum class TFormatoColuna { Texto, Inteiro, Decimal };

struct TColunaDefinicao {
  QString campo;
  QString titulo;
  int largura = 10;  // in characters
  TAlinhamento alinhamento = TAlinhamento::Esquerda;
  TFormatoColuna formato = TFormatoColuna::Texto;
  int decimais = 0;
  bool total = false;  // summed in the group and overall totals
};

// Lines sharing the value of `chave` form a group: a heading before them, a total after.
struct TGrupoDefinicao {
  QString chave;
  QString titulo;  // "{campo}" pieces are replaced by the row's values
  QString rotuloTotal;
};

// One way of grouping the report, chosen by the grouping parameter.
struct TVarianteDefinicao {
  QString sql;
  // The same rows in the same order, written so that the server can send the first ones at once
  // (the preview shows them while the rest loads), where `sql`'s plan must read everything first;
  // with the same markers. Empty: `sql` serves the preview too.
  QString sqlPrevia;
  QList<TColunaDefinicao> colunas;
  std::optional<TGrupoDefinicao> grupo;
  // ORDER BY pieces before and after the chosen order: the group's key first, keeping a group's
  // lines together, and what orders the lines inside it; a variant with a preview form ends with
  // its rows' key, so that no two rows tie and both forms give one order.
  QString ordemAntes;
  QString ordemDepois;
};

struct TDefinicaoRelatorio {
  QString titulo;
  QList<TParametroDefinicao> parametros;
  // The parameter whose value picks the variant (none: one variant), and the one whose value
  // picks the ORDER BY piece from `ordens` (an empty piece leaves the variant's own order).
  QString parametroAgrupamento;
  QString parametroOrdem;
  QStringList ordens;
  QString rotuloTotalGeral;
  QList<TVarianteDefinicao> variantes;

  const TParametroDefinicao* Parametro(const QString& nome) const;
};

// Where a report goes: a file (or the printer), read whole, or the preview, which shows its first
// rows while the rest loads.
enum class TDestinoSql { Arquivo, Previa };

// The SQL of a variant for `destino` with the order chosen: the group's key, the order piece, then
// what orders the lines inside a group; without any, the database's order stands.
QString SqlOrdenada(const TDefinicaoRelatorio& definicao, int variante, int ordem,
                    TDestinoSql destino = TDestinoSql::Arquivo);

// Reads a definition from its JSON text; raises Exception naming what is wrong.
TDefinicaoRelatorio LerDefinicao(const QByteArray& json);
// Reads `<caminho>.json`; raises Exception when the file is missing or wrong.
TDefinicaoRelatorio LerArquivoDefinicao(const QString& caminho);
