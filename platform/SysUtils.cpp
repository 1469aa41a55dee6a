/*
 * Turns text into 32-bit integers by strict rules and tests whether a path resolves to somewhere
 * below a folder.
 */
#include "platform/SysUtils.h"

#include "platform/Exception.h"

#include <QFileInfo>
#include <limits>

bool IsWholeNumber(const QString& text) {
  const qsizetype digitsFrom = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
  // Rejects an empty text and a lone sign.
  if (digitsFrom == text.size()) return false;
  for (qsizetype i = digitsFrom; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
  }
  return true;
}

std::optional<int32_t> TryStrToInt(const QString& text) {
  if (!IsWholeNumber(text)) return std::nullopt;
  bool ok = false;
  // The digits may run to any length, so the conversion itself can overflow and clear ok;
  // 2147483648 converts but then fails the range test.
  const qlonglong value = text.toLongLong(&ok, 10);
  if (!ok || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

int32_t StrToInt(const QString& text) {
  if (auto value = TryStrToInt(text)) return *value;
  throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
}

bool PathInsideFolder(const QString& path, const QString& folder) {
  const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
  const QFileInfo file(path);
  QString resolved = file.canonicalFilePath();
  if (resolved.isEmpty()) {
    const QString name = file.fileName();
    if (file.isSymLink() || name.isEmpty() || name == u"." || name == u"..") return false;
    const QString parent = QFileInfo(file.path()).canonicalFilePath();
    if (parent.isEmpty()) return false;
    resolved = parent + u'/' + name;
  }
  // The added slash keeps /a/bc from counting as inside /a/b, and the folder itself does not count
  // as inside either.
  return !resolvedFolder.isEmpty() && resolved.startsWith(resolvedFolder + u'/');
}
