#include "viewer/montagem/DecimalExato.h"

#include "platform/Exception.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {
// Beyond this an exponent moves every digit out of any sum's reach; clamping it keeps the
// arithmetic on it small.
constexpr long kExpoenteMaximo = 100000;

// The run of digits at `posicao`, which moves past it.
std::string_view Digitos(std::string_view texto, size_t& posicao) {
  const size_t inicio = posicao;
  while (posicao < texto.size() && texto[posicao] >= '0' && texto[posicao] <= '9') ++posicao;
  return texto.substr(inicio, posicao - inicio);
}
}  // namespace

std::optional<TDecimalExato> TDecimalExato::Ler(std::string_view texto, int escala) {
  size_t posicao = 0;
  const bool negativo = !texto.empty() && texto.front() == '-';
  if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) ++posicao;
  const std::string_view inteiros = Digitos(texto, posicao);
  std::string_view decimais;
  if (posicao < texto.size() && texto[posicao] == '.') decimais = Digitos(texto, ++posicao);
  if (inteiros.empty() && decimais.empty()) return std::nullopt;
  long expoente = 0;
  if (posicao < texto.size() && (texto[posicao] == 'e' || texto[posicao] == 'E')) {
    ++posicao;
    const bool expoenteNegativo = posicao < texto.size() && texto[posicao] == '-';
    if (posicao < texto.size() && (texto[posicao] == '-' || texto[posicao] == '+')) ++posicao;
    const std::string_view digitos = Digitos(texto, posicao);
    if (digitos.empty()) return std::nullopt;
    for (const char digito : digitos) {
      expoente = std::min(expoente * 10 + (digito - '0'), kExpoenteMaximo);
    }
    if (expoenteNegativo) expoente = -expoente;
  }
  if (posicao != texto.size()) return std::nullopt;

  // Each digit counts 10^peso units; the first one below the unit rounds the magnitude.
  constexpr TUnidades kMaximo = std::numeric_limits<TUnidades>::max();
  const auto grandeDemais = [&] {
    return Exception(QStringLiteral("O número %1 é grande demais para um relatório")
                         .arg(QString::fromUtf8(texto.data(), qsizetype(texto.size()))));
  };
  TUnidades unidades = 0;
  long peso = long(inteiros.size()) - 1 + expoente + escala;
  bool arredondaParaCima = false;
  const auto digito = [&](size_t i) {
    return i < inteiros.size() ? inteiros[i] : decimais[i - inteiros.size()];
  };
  for (size_t i = 0; i < inteiros.size() + decimais.size() && peso >= -1; ++i, --peso) {
    if (peso == -1) {
      arredondaParaCima = digito(i) >= '5';
      break;
    }
    const int valor = digito(i) - '0';
    if (unidades > (kMaximo - valor) / 10) throw grandeDemais();
    unidades = unidades * 10 + valor;
  }
  // Zeros past the last digit, down to the unit.
  for (; unidades != 0 && peso >= 0; --peso) {
    if (unidades > kMaximo / 10) throw grandeDemais();
    unidades *= 10;
  }
  if (arredondaParaCima) {
    if (unidades == kMaximo) throw grandeDemais();
    ++unidades;
  }
  return TDecimalExato(negativo ? -unidades : unidades, escala);
}

int TDecimalExato::Decimais(std::string_view texto) {
  const size_t ponto = texto.find('.');
  const size_t expoente = std::min(texto.find_first_of("eE"), texto.size());
  long decimais = ponto < expoente ? long(expoente - ponto - 1) : 0;
  if (expoente < texto.size()) {
    long valor = 0;
    const char* fim = texto.data() + texto.size();
    const char* inicio = texto.data() + expoente + 1;
    if (inicio < fim && *inicio == '+') ++inicio;
    if (std::from_chars(inicio, fim, valor).ec == std::errc()) {
      decimais -= std::clamp(valor, -kExpoenteMaximo, kExpoenteMaximo);
    }
  }
  return int(std::clamp(decimais, 0L, 38L));
}

std::optional<TDecimalExato::TUnidades> TDecimalExato::NaEscala(int escala) const {
  TUnidades unidades = fUnidades;
  for (int i = fEscala; i < escala; ++i) {
    if (__builtin_mul_overflow(unidades, 10, &unidades)) return std::nullopt;
  }
  return unidades;
}

bool TDecimalExato::Somar(const TDecimalExato& parcela) {
  const int escala = std::max(fEscala, parcela.fEscala);
  const std::optional<TUnidades> esta = NaEscala(escala);
  const std::optional<TUnidades> outra = parcela.NaEscala(escala);
  TUnidades soma;
  if (!esta || !outra || __builtin_add_overflow(*esta, *outra, &soma)) return false;
  fUnidades = soma;
  fEscala = escala;
  return true;
}

double TDecimalExato::Aproximado() const {
  // Read back from every digit, so that the double is the nearest one and not the result of
  // two roundings.
  const std::string texto = Texto();
  double valor = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return valor;
}

std::string TDecimalExato::Texto() const {
  __extension__ typedef unsigned __int128 TMagnitude;
  TMagnitude magnitude = fUnidades < 0 ? -TMagnitude(fUnidades) : TMagnitude(fUnidades);
  // In pieces of 18 digits, so that only a few divisions are of 128 bits, which are slow.
  constexpr uint64_t kPedaco = 1'000'000'000'000'000'000;
  std::string digitos;  // from the last
  do {
    uint64_t pedaco = uint64_t(magnitude % kPedaco);
    magnitude /= kPedaco;
    for (int i = 0; i < 18 && (pedaco != 0 || magnitude != 0); ++i) {
      digitos += char('0' + int(pedaco % 10));
      pedaco /= 10;
    }
  } while (magnitude != 0);
  if (digitos.size() <= size_t(fEscala)) digitos.resize(size_t(fEscala) + 1, '0');
  std::string texto = fUnidades < 0 ? "-" : "";
  for (size_t i = digitos.size(); i-- > 0;) {
    texto += digitos[i];
    if (i == size_t(fEscala) && i > 0) texto += '.';
  }
  return texto;
}
