#pragma once

#include "viewer/montagem/SaidaRelatorio.h"

#include <QString>
#include <memory>
#include <span>

// A format a report is written to: its name on the command line, its file's extension (none for
// the printer), what the preview's export menu calls it (none for what the menu does not offer)
// and its writer, made on the file it is to write (which the printer ignores).
struct TFormatoRelatorio {
  const char* nome;
  const char* extensao;
  const char* rotuloMenu;
  std::unique_ptr<TSaidaRelatorio> (*criar)(const QString& arquivo);
};

// Every format, in the order the menu and the usage texts give them. A format is added here and
// nowhere else.
std::span<const TFormatoRelatorio> FormatosSaida();

// The format named; raises Exception for any other name.
const TFormatoRelatorio& FormatoSaida(const QString& nome);

// The formats' names as a sentence lists them ("PDF, XLS ou HTML"): only those written to a file
// (`soArquivos`), or all.
QString NomesDosFormatos(bool soArquivos);
