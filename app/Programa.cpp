#include "app/Programa.h"

#include <cstring>

namespace {
// Position of the database password on the command line.
constexpr int kPosicaoSenha = 4;
}  // namespace

QStringList LerLinhaComando(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  if (argc > kPosicaoSenha) {
    std::memset(argv[kPosicaoSenha], 'x', std::strlen(argv[kPosicaoSenha]));
  }
  return arguments;
}
