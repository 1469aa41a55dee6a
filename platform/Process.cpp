#include "platform/Process.h"

#include "platform/Exception.h"

#include <QProcess>

void StartDetached(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessEnvironment(environment);
  // The viewer's own output goes where the program's goes; it reads nothing from us.
  process.setStandardInputFile(QProcess::nullDevice());
  if (!process.startDetached()) {
    throw Exception(
        QStringLiteral("Não foi possível iniciar %1: %2").arg(program, process.errorString()));
  }
}
