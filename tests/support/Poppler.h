#pragma once

#include <QString>
#include <QStringList>

// What a program of poppler-utils prints about a file; a failed run fails the test.
QString Poppler(const QString& programa, const QStringList& argumentos);

// The lines of a PDF's text as pdftotext reads them in layout order, blanks collapsed.
QStringList LinhasDoPdf(const QString& pdf);
