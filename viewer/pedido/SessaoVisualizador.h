#pragma once

#include "platform/db/Connection.h"

#include <QProcessEnvironment>
#include <QString>

// Opens the viewer's session. The program that starts the viewer hands its session over in
// libpq's PG* variables, which the connection reads by itself. When the environment carries none
// and a libpq service named `conexao` is defined (pg_service.conf), that service is used, so other
// programs can start the viewer too; with neither it raises EDatabaseError at once rather than
// try libpq's defaults. Raises EDatabaseError when the session cannot be opened.
void AbrirSessao(TFDConnection& conexao, const QString& nomeConexao,
                 const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment());

// A service of that name is defined in the files libpq reads for the environment.
bool ServicoDefinido(const QString& nome, const QProcessEnvironment& ambiente);
