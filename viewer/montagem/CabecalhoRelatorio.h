#pragma once

#include "platform/db/Connection.h"
#include "viewer/montagem/SaidaRelatorio.h"
#include "viewer/pedido/DefinicaoRelatorio.h"
#include "viewer/pedido/PedidoRelatorio.h"

#include <QDateTime>

// The report's header: its title, then "label: value" for each parameter that has a label (a date
// as dd/mm/aaaa, an option by its name, a code with its description from the database or the
// text for 0), when it was made and, on a standby, up to when its data reach. Each line is one
// line, whatever the database's texts hold.
TCabecalhoRelatorio MontarCabecalho(const TDefinicaoRelatorio& definicao,
                                    const TValoresParametros& valores, TFDConnection& conexao,
                                    const QDateTime& quando);
