#include "platform/Acentos.h"

#include <iterator>

namespace {
// The base letter of each upper-case letter from À (U+00C0) to Ü (U+00DC); the letters Portuguese
// does not accent stay as they are.
constexpr char16_t kPrimeira = u'\u00C0';
constexpr char16_t kBases[] = u"AAAAA\u00C5\u00C6CEEEEIIII\u00D0NOOOOO\u00D7\u00D8UUUU";
constexpr char16_t kUltima = kPrimeira + (std::size(kBases) - 2);
static_assert(kUltima == u'\u00DC');
}  // namespace

QString MaiusculasSemAcentos(const QString& texto) {
  QString dobrado = texto.toUpper();
  for (QChar& letra : dobrado) {
    const char16_t codigo = letra.unicode();
    if (codigo >= kPrimeira && codigo <= kUltima) letra = QChar(kBases[codigo - kPrimeira]);
  }
  return dobrado;
}
