#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The logged-in employee's code, set once at start-up; 0 until then. The print manager filters
// its reports by it.
extern int32_t FuncionarioLogado;

// "nome_filtro=valor_filtro&", one more name=value pair of a report's parameters; the empty text
// when the value is empty.
QString JASPER_addFiltro(const QString& nome_filtro, const QString& valor_filtro);

// Starts the viewer for the print manager, passing the connection's name first and each KEY=value
// parameter as one argument; false when it did not start (the reason was shown as a warning).
bool abrirJasper(const QString& rel, const QStringList& parametros, const QString& formato_saida,
                 const QString& valida_parametros);
