/*
 * Keeps the table of output formats and answers lookups from it. Callers pick an entry by name or
 * walk the whole span, then call its criar to get a writer for a path.
 */
#include "viewer/saida/FormatosSaida.h"

#include "platform/Exception.h"
#include "viewer/saida/SaidaCsv.h"
#include "viewer/saida/SaidaDocx.h"
#include "viewer/saida/SaidaHtml.h"
#include "viewer/saida/SaidaPaginada.h"
#include "viewer/saida/SaidaTexto.h"
#include "viewer/saida/SaidaXlsx.h"

#include <QStringList>

namespace {
// make_unique returns a pointer to the concrete writer; this wrapper converts it to the base type,
// so its address fits the table's criar field.
template <typename Saida>
std::unique_ptr<TSaidaRelatorio> Criar(const QString& arquivo) {
  return std::make_unique<Saida>(arquivo);
}

constexpr TFormatoRelatorio kFormatos[] = {
    {"PDF", "pdf", "PDF", CriarSaidaPdf},
    {"XLS", "xlsx", "Planilha Excel (XLSX)", Criar<TSaidaXlsx>},
    {"DOCX", "docx", "Documento Word (DOCX)", Criar<TSaidaDocx>},
    {"CSV", "csv", "CSV", Criar<TSaidaCsv>},
    {"TXT", "txt", "Texto (TXT)", Criar<TSaidaTexto>},
    {"HTML", "html", "HTML", Criar<TSaidaHtml>},
    {"IMPR", nullptr, nullptr, [](const QString&) { return CriarSaidaImpressora(); }}};
}  // namespace

std::span<const TFormatoRelatorio> FormatosSaida() {
  return kFormatos;
}

const TFormatoRelatorio& FormatoSaida(const QString& nome) {
  for (const TFormatoRelatorio& formato : kFormatos) {
    // The match is exact, case included: "pdf" does not find "PDF".
    if (nome == QLatin1String(formato.nome)) return formato;
  }
  throw Exception(QStringLiteral("Formato de saída desconhecido: %1").arg(nome));
}

QString NomesDosFormatos(bool soArquivos) {
  QStringList nomes;
  for (const TFormatoRelatorio& formato : kFormatos) {
    if (formato.extensao || !soArquivos) nomes.append(QLatin1String(formato.nome));
  }
  // The last name is split off to follow " ou ", giving "PDF, XLS, DOCX, CSV, TXT ou HTML" for
  // files only. takeLast needs a non-empty list, which the table's file formats ensure.
  const QString ultimo = nomes.takeLast();
  return nomes.isEmpty() ? ultimo
                         : nomes.join(QStringLiteral(", ")) + QStringLiteral(" ou ") + ultimo;
}
