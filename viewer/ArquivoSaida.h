#pragma once

#include <QDateTime>
#include <QString>

// Creates the empty file a report goes to, in the documents folder under Trevalis/, named
// <report>-<yyyyMMdd-HHmmss>.<extension>. A name already taken is never overwritten: a counter
// goes before the extension instead (-2, -3 ...). Returns its path; raises Exception when the
// folder or the file cannot be created.
QString CriarArquivoSaida(const QString& relatorio, const QString& extensao,
                          const QDateTime& quando = QDateTime::currentDateTime());

// The folder those files go to.
QString PastaSaida();
