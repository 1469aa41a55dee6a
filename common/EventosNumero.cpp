#include "common/EventosNumero.h"

#include "platform/Exception.h"

namespace {
// Codes are stored as short strings of 256 characters at most.
constexpr qsizetype kMaximoCodigo = 256;
}  // namespace

QString ValorSemZerosAEsq(const QString& Conteudo) {
  if (Conteudo.size() > kMaximoCodigo) {
    throw ERangeError(QStringLiteral("O código tem mais de %1 caracteres").arg(kMaximoCodigo));
  }
  if (Conteudo.isEmpty()) return Conteudo;
  qsizetype inicio = 0;
  while (inicio < Conteudo.size() && Conteudo[inicio] == u'0') ++inicio;
  return inicio == Conteudo.size() ? QStringLiteral("0") : Conteudo.mid(inicio);
}
