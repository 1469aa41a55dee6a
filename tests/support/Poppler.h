#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a program of poppler-utils prints about a file; a failed run fails the test.
QString Poppler(const QString& programa, const QStringList& argumentos);

// The lines of a PDF's text as pdftotext reads them in layout order, blanks collapsed.
QStringList LinhasDoPdf(const QString& pdf);

// A text of pages each ended by a form feed, as pdftotext writes them: each page's lines, blanks
// collapsed, empty ones left out.
QList<QStringList> PaginasDoTexto(const QString& texto);
// A PDF's pages as pdftotext reads them in layout order (see PaginasDoTexto).
QList<QStringList> PaginasDoPdf(const QString& pdf);
