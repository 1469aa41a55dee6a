#pragma once

#include <QString>
#include <QStringList>

// The argument text of the print manager's viewer command, as a command interpreter would receive
// it: the viewer, the database connection's name, the report in the program's relatorios folder,
// the format, the validation flag, then the parameters after one blank when there are any.
QString TextoComandoJasper(const QString& rel, const QString& parametros,
                           const QString& formato_saida, const QString& valida_parametros);

// Starts the viewer for the print manager, passing the connection's name first and each KEY=value
// parameter as one argument; false when it did not start (the reason was shown as a warning).
bool abrirJasper(const QString& rel, const QStringList& parametros, const QString& formato_saida,
                 const QString& valida_parametros);
