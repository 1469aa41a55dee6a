#pragma once

#include "common/UnDM.h"

#include <libpq-fe.h>

// The benchmarks over the demo database's products skip, with this reason, when the connected
// database has none.
inline constexpr const char* kSemProdutos =
    "no product table: load the demo database (docs/performance.md)";

inline bool TemProdutos() {
  PGresult* result = PQexec(DM->FDConnection1.Handle(), "select to_regclass('pro') is not null");
  const bool tem = PQresultStatus(result) == PGRES_TUPLES_OK && *PQgetvalue(result, 0, 0) == 't';
  PQclear(result);
  return tem;
}
