#pragma once

#include "platform/db/Variant.h"

#include <ostream>

// Readable Variants in test failures: the kind's number and the value's text.
void PrintTo(const Variant& valor, std::ostream* os);
