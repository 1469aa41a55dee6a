#include "platform/InicioPrograma.h"

#include <langinfo.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void GarantirLocaleUtf8() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  // Through the environment, which Qt reads again when it starts and the viewer inherits.
  // C.UTF-8 is built into the C library and differs from C only in the character type; LC_ALL,
  // when set, overrides every category, so it is the one to change.
  const char* todas = std::getenv("LC_ALL");
  setenv(todas != nullptr && *todas != '\0' ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "");
}

const char* Versao() {
  return TREVALIS_VERSAO;
}

bool AtenderOpcaoUnica(int argc, char** argv, std::string_view programa, std::string_view uso) {
  if (argc != 2) return false;
  const std::string_view opcao = argv[1];
  if (opcao == "--version") {
    std::printf("%.*s %s\n", int(programa.size()), programa.data(), Versao());
  } else if (opcao == "--help") {
    std::printf("%.*s", int(uso.size()), uso.data());
  } else {
    return false;
  }
  return true;
}
