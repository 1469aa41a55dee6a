// The search SQL's text primitives and its rewrite onto a column, over any text: the first byte
// picks the variant, the delete direction and whether the column is the one searched last; the
// rest is the column's name and the SQL, split at the first byte 0x01. An SQL outside the rewrite's
// shape raises Exception; a crash, a read outside a text or a result that is not part of its input
// is a finding.
#include "lookup/EventosString.h"
#include "platform/Exception.h"

#include <QLocale>
#include <cstdint>
#include <cstdlib>

namespace {
void Exigir(bool condicao) {
  if (!condicao) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t opcoes = data[0];
  const QByteArray resto(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const qsizetype corte = resto.indexOf('\x01');
  const QString coluna = QString::fromUtf8(corte < 0 ? QByteArray() : resto.left(corte));
  const QString sql = QString::fromUtf8(corte < 0 ? resto : resto.mid(corte + 1));

  const int pos = retornaPosUltimo(coluna, sql);
  Exigir(pos >= 0 && pos <= sql.size());
  if (pos > 0) Exigir(QStringView(sql).mid(pos - 1, coluna.size()) == coluna);

  const QString semUltima = ApagaPalavra(sql, u'u');
  Exigir(sql.startsWith(semUltima));
  const QString semPrimeira = ApagaPalavra(sql, (opcoes & 1) ? u'p' : u'x');
  Exigir(sql.endsWith(semPrimeira));

  const TVarianteReescrita* variantes[] = {&kReescritaTeclado, &kReescritaTitulo,
                                           &kReescritaTrocaTexto};
  try {
    const TOrdemDaColuna ordem =
        (opcoes & 0x40) ? TOrdemDaColuna::Leitura : TOrdemDaColuna::Propria;
    const QString reescrita =
        ReescreverSQLBusca(sql, coluna, *variantes[(opcoes >> 1) % 3], opcoes & 0x80, ordem);
    // The search condition, folded, is always written.
    Exigir(reescrita.contains(QStringLiteral(" as varchar(254)), NFC)), 'ÁÀÂÃÄ")));
  } catch (const Exception&) {
  }
  return 0;
}
