#pragma once

#include <optional>
#include <string>
#include <string_view>

// A number of a report's column held exactly at the column's scale: a whole count of its smallest
// unit (thousandths for three decimals): each value is rounded to the column's decimals as it is
// printed, so a total is the sum of the values as printed and never drifts as sums of binary
// fractions do. 128 bits hold any sum of numeric(38, 10) values.
class TDecimalExato {
 public:
  // Zero, with `escala` decimals.
  explicit TDecimalExato(int escala = 0) : fEscala(escala) {}

  // The server's text of a number ("-1234.5678", "12", "1.5e+20") at `escala` decimals, rounded
  // half away from zero as the server rounds; none when the text is not a finite number ("NaN",
  // "Infinity", "-Infinity", or not a number at all). Raises Exception for a number beyond what
  // the sums hold.
  static std::optional<TDecimalExato> Ler(std::string_view texto, int escala);

  // The decimals a number's text has, so that it reads whole ("2.50": 2, "15e-1": 1); at most
  // 38, the digits that a sum holds.
  static int Decimais(std::string_view texto);

  // Adds a value, at the larger of the two scales; false, and the sum unchanged, when it would
  // outgrow what it can hold.
  [[nodiscard]] bool Somar(const TDecimalExato& parcela);

  int Escala() const { return fEscala; }
  // The nearest double, for a spreadsheet's number cell.
  double Aproximado() const;
  // Every digit: an optional minus, the integer part, and the decimals after a point
  // ("-1234.500"); zero never has a sign.
  std::string Texto() const;

 private:
  __extension__ typedef __int128 TUnidades;
  TDecimalExato(TUnidades unidades, int escala) : fUnidades(unidades), fEscala(escala) {}
  // The units at a larger scale; none when they outgrow what they can hold.
  std::optional<TUnidades> NaEscala(int escala) const;

  TUnidades fUnidades = 0;
  int fEscala = 0;
};
