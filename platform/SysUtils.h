#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A decimal integer with an optional sign and nothing else, within the signed 32-bit range.
std::optional<int32_t> TryStrToInt(const QString& text);

// As TryStrToInt; raises EConvertError naming the text when it does not convert.
int32_t StrToInt(const QString& text);
