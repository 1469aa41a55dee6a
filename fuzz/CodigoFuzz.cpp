// The codes of the command line: the arguments as the parent program passes them (bytes in the
// local encoding, the password masked as they are read), the two codes converted to integers and
// a code's leading zeros dropped. A text that is not a code raises EConvertError or ERangeError;
// anything else is a finding.
#include "app/Programa.h"
#include "common/EventosNumero.h"
#include "platform/Exception.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // NUL-separated arguments, as argv holds them.
  std::vector<std::string> texts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      texts.emplace_back();
    } else {
      texts.back() += char(data[i]);
    }
  }
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  const QStringList arguments = LerLinhaComando(int(texts.size()), argv.data());
  for (const QString& argument : arguments) {
    try {
      StrToInt(argument);
    } catch (const EConvertError&) {
    }
    try {
      ValorSemZerosAEsq(argument);
    } catch (const ERangeError&) {
    }
  }
  return 0;
}
