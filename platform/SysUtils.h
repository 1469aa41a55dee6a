#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A decimal integer with an optional sign and nothing else, within the signed 32-bit range.
std::optional<int32_t> TryStrToInt(const QString& text);

// As TryStrToInt; raises EConvertError naming the text when it does not convert.
int32_t StrToInt(const QString& text);

// `path` lies inside `folder` once both are resolved: symbolic links, "." and ".." in every
// component; the last component itself is resolved when it exists, so the path may name a file
// still to be made. A dangling link, or a folder that does not exist, never lies inside.
bool PathInsideFolder(const QString& path, const QString& folder);
