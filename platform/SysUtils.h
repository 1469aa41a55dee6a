#pragma once

#include <sys/types.h>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <optional>

// A decimal integer with an optional sign and nothing else, of any size.
bool IsWholeNumber(const QString& text);

// A whole number (IsWholeNumber) within the signed 32-bit range.
std::optional<int32_t> TryStrToInt(const QString& text);

// As TryStrToInt; raises EConvertError naming the text when it does not convert.
int32_t StrToInt(const QString& text);

// `path` lies inside `folder` once both are resolved: symbolic links, "." and ".." in every
// component; the last component itself is resolved when it exists, so the path may name a file
// still to be made. A dangling link, or a folder that does not exist, never lies inside.
bool PathInsideFolder(const QString& path, const QString& folder);

// Repeats `parte` (a write or read of the bytes from `feito` on, such as pwrite or pread) until all
// `tamanho` bytes are done, again after a signal; false, with errno set, when the file takes or
// gives no more.
template <typename Parte>
bool Completa(qint64 tamanho, Parte parte) {
  for (qint64 feito = 0; feito < tamanho;) {
    const ssize_t feitoAgora = parte(feito);
    if (feitoAgora < 0 && errno == EINTR) continue;
    if (feitoAgora <= 0) {
      if (feitoAgora == 0) errno = EIO;
      return false;
    }
    feito += feitoAgora;
  }
  return true;
}
