// The :N marker parser over any SQL text: it must end, and what it reports must hold.
#include "platform/db/SqlParams.h"

#include <QSet>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const TParsedSql parsed = ParseParams(sql);
  // Without markers the text goes to the server as it came.
  if (parsed.names.isEmpty() && parsed.text != sql) std::abort();
  // One parameter per distinct marker, each a run of digits.
  const QSet<QString> distinct(parsed.names.begin(), parsed.names.end());
  if (distinct.size() != parsed.names.size()) std::abort();
  for (const QString& name : parsed.names) {
    if (name.isEmpty()) std::abort();
    for (const QChar c : name) {
      if (c < u'0' || c > u'9') std::abort();
    }
  }
  return 0;
}
