#include "app/Programa.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {
// Position of the database password on the command line.
constexpr int kPosicaoSenha = 4;
// What the visible command line shows in place of the password, whatever its length.
constexpr std::string_view kMascara = "***";

// The arguments lie one after another, each ended by its NUL, as the kernel lays them out.
bool Contiguos(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != argv[i - 1] + std::strlen(argv[i - 1]) + 1) return false;
  }
  return true;
}

// The kernel shows the argument area byte for byte, NULs included, so a password blanked in place
// still tells its length. Once the area's last byte is no NUL, it shows the text up to the first
// NUL instead, as for a program that sets its own title: the area gets the command line as one
// title, the mask in place of the password, and blanks after it to the area's end. Only a
// password shorter than the mask leaves the title cut by the area's size.
void MascararSenha(int argc, char** argv) {
  if (!Contiguos(argc, argv)) {
    std::memset(argv[kPosicaoSenha], 0, std::strlen(argv[kPosicaoSenha]));
    return;
  }
  char* const inicio = argv[0];
  const size_t tamanho = size_t(argv[argc - 1] + std::strlen(argv[argc - 1]) + 1 - inicio);
  std::string titulo;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) titulo += ' ';
    titulo += i == kPosicaoSenha ? kMascara : std::string_view(argv[i]);
  }
  // The title, its NUL and at least one blank: never past the area.
  titulo.resize(std::min(titulo.size(), tamanho - 2));
  std::memcpy(inicio, titulo.data(), titulo.size());
  inicio[titulo.size()] = '\0';
  std::memset(inicio + titulo.size() + 1, ' ', tamanho - titulo.size() - 1);
}
}  // namespace

QStringList LerLinhaComando(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  if (argc > kPosicaoSenha) MascararSenha(argc, argv);
  return arguments;
}
