/*
 * Writes a scalar as its kind number and quoted text, and an array as a bracketed, recursive list.
 */
#include "tests/support/ImprimirVariant.h"

void PrintTo(const Variant& valor, std::ostream* os) {
  if (!valor.IsArray()) {
    *os << "kind " << int(valor.VarType()) << " \"" << VarToStr(valor).toStdString() << "\"";
    return;
  }
  *os << "[";
  for (int i = 0; i <= valor.ArrayHighBound(); ++i) {
    if (i > 0) *os << ", ";
    PrintTo(valor[i], os);
  }
  *os << "]";
}
