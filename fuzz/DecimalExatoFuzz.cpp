// Fuzz target for the exact reading of a report's numbers: any text must end in a number, in
// none (not a finite number) or in the clear error (Exception) of a number beyond the sums' reach,
// never a crash or undefined behaviour. A number read must write back as the same number, and
// its sum with itself either fit or be refused; so must the number read at the decimals its text
// has, summed with the first.
//
// Input: the first byte picks the scale (0 to 10), the rest is the server's text.
#include "platform/Exception.h"
#include "viewer/montagem/DecimalExato.h"
#include "viewer/montagem/FormatoBrasileiro.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int escala = data[0] % 11;
  const std::string_view texto(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    const std::optional<TDecimalExato> valor = TDecimalExato::Ler(texto, escala);
    if (!valor) return 0;
    const std::optional<TDecimalExato> relido = TDecimalExato::Ler(valor->Texto(), escala);
    if (!relido || relido->Texto() != valor->Texto()) __builtin_trap();
    formato::Numero(*valor, true);
    valor->Aproximado();
    TDecimalExato dobro = *valor;
    static_cast<void>(dobro.Somar(*valor));
    // At the decimals the text has, as a whole number's column reads it: the same number again,
    // and a sum across the two scales either fits or is refused.
    const std::optional<TDecimalExato> inteiro =
        TDecimalExato::Ler(texto, TDecimalExato::Decimais(texto));
    if (!inteiro) __builtin_trap();
    const std::optional<TDecimalExato> reinteiro =
        TDecimalExato::Ler(inteiro->Texto(), inteiro->Escala());
    if (!reinteiro || reinteiro->Texto() != inteiro->Texto()) __builtin_trap();
    static_cast<void>(dobro.Somar(*inteiro));
  } catch (const Exception&) {
  }
  return 0;
}
