// Fuzz target of traduzParametroParaSQL: whatever the caller's pairs hold, the filter is refused
// or keeps its shape. Outside string literals it holds only names, numbers, blanks and the
// filter's own punctuation, and every literal it opens is closed by its own quote, read alike with
// and without standard_conforming_strings.
#include "platform/Exception.h"
#include "report/EventosFiltroSQL.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
bool PalavraOuNumero(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

// What may stand between literals: names, numbers, and = ( ) , . + - and blanks; no comment.
bool SintaxePermitida(QChar c) {
  return PalavraOuNumero(c) || QStringView(u" =(),.+-").contains(c);
}

// Walks the filter as the server's lexer would; aborts at the first piece out of place.
void ConferirFiltro(const QString& filtro) {
  qsizetype i = 0;
  const qsizetype n = filtro.size();
  while (i < n) {
    const QChar c = filtro[i];
    if (c != u'\'') {
      if (!SintaxePermitida(c)) abort();
      if (c == u'-' && i + 1 < n && filtro[i + 1] == u'-') abort();
      ++i;
      continue;
    }
    // An escape string is E standing alone before the quote.
    const bool escape = i >= 1 && (filtro[i - 1] == u'E' || filtro[i - 1] == u'e') &&
                        (i == 1 || !PalavraOuNumero(filtro[i - 2]));
    ++i;
    for (;;) {
      if (i >= n) abort();  // a literal left open
      const QChar d = filtro[i];
      if (d == u'\\') {
        // Read as an escape only in an escape string; a plain literal holds none, so that a
        // server without standard_conforming_strings reads it the same.
        if (!escape) abort();
        i += 2;
      } else if (d == u'\'') {
        if (i + 1 < n && filtro[i + 1] == u'\'') {
          i += 2;
        } else {
          ++i;
          break;
        }
      } else {
        ++i;
      }
    }
    // A literal is followed by a blank, a comma or the closing parenthesis.
    if (i < n && !QStringView(u" ,)").contains(filtro[i])) abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString param =
      QString::fromUtf8(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  QString filtro;
  try {
    filtro = traduzParametroParaSQL(param);
  } catch (const EConvertError&) {
    return 0;  // a pair whose name is no column refuses the whole filter
  }
  ConferirFiltro(filtro);
  return 0;
}
