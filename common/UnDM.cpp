#include "common/UnDM.h"

TDM* DM = nullptr;

TDM::TDM() {
  // Design-time values; start-up replaces them with the session's before the first open.
  FDConnection1.DriverName = QStringLiteral("PG");
  FDConnection1.ConnectionName = QString::fromLatin1(kNomeDaConexao);
  FDConnection1.SetParams({QStringLiteral("DriverID=PG"), QStringLiteral("Server=localhost"),
                           QStringLiteral("Database=trevalis"),
                           QStringLiteral("User_Name=trevalis")});
}
