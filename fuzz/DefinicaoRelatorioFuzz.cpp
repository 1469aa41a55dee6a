// Fuzz target for the report definition reader and the parameter parsing: any input must end in
// a definition, parameter values or the clear error (Exception), never a crash or another error.
//
// Input: the definition's JSON, then a NUL byte, then KEY=value pieces one per line.
#include "platform/Exception.h"
#include "viewer/pedido/DefinicaoRelatorio.h"
#include "viewer/pedido/PedidoRelatorio.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray entrada(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype separador = entrada.indexOf('\0');
  const QByteArray json = separador < 0 ? entrada : entrada.left(separador);
  const QStringList pecas =
      separador < 0
          ? QStringList()
          : QString::fromUtf8(entrada.mid(separador + 1)).split(u'\n', Qt::SkipEmptyParts);
  try {
    const TDefinicaoRelatorio definicao = LerDefinicao(json);
    const TValoresParametros valores(definicao, pecas);
    for (const TParametroDefinicao& parametro : definicao.parametros) {
      valores.Valor(parametro.nome);
      if (!parametro.opcoes.isEmpty()) valores.Opcao(parametro.nome);
    }
    // The options the grouping and order parameters pick exist.
    if (!definicao.parametroAgrupamento.isEmpty()) {
      const int variante = valores.Opcao(definicao.parametroAgrupamento);
      if (variante < 0 || variante >= definicao.variantes.size()) __builtin_trap();
    }
    if (!definicao.parametroOrdem.isEmpty()) {
      const int ordem = valores.Opcao(definicao.parametroOrdem);
      if (ordem < 0 || ordem >= definicao.ordens.size()) __builtin_trap();
    }
  } catch (const Exception&) {
    // The clear error: what the viewer shows.
  }
  return 0;
}
