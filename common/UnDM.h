#pragma once

#include "platform/db/Connection.h"

// The name the program knows its connection by; the report viewer receives it first.
inline constexpr const char* kNomeDaConexao = "Zelmora";

// The data module: the program's one database connection, created closed before any window.
class TDM {
 public:
  TDM();
  TFDConnection FDConnection1;
};

// The single data module of the run; every query of the program goes through its connection.
extern TDM* DM;
