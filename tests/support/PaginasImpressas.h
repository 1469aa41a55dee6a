#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A report's printed pages as other programs print and read them, so that a test compares page N
// of a workbook with page N of the PDF (read with PaginasDoPdf). A page is its lines, blanks
// collapsed, empty ones left out.

// A workbook's printed pages as openpyxl cuts them at its manual page breaks, numbers as their
// formats show them in Brazil (ler_linhas.py's "paginas"), without footers.
QList<QStringList> PaginasDaPlanilha(const QString& planilha);

// The PDF that LibreOffice prints of a file, converted without a screen into a folder of its own in
// `pasta`, on a profile of its own there and in the Brazilian locale; the test fails when there is
// none.
QString ImpressaoDoLibreOffice(const QString& arquivo, const QString& pasta);

// Page by page, what a report's page holds below its column titles (the line `titulos`): its
// lines but the footer and the headings marked "(continuação)", which a page of the PDF that
// starts inside a group repeats, and the workbook only where a sheet starts.
QList<QStringList> Corpos(const QList<QStringList>& paginas, const QString& titulos);

// Page by page, its footer ("Página 2 de 35").
QStringList Rodapes(const QList<QStringList>& paginas);

// Fails the test unless `impressas` has the pages `esperadas` has, naming the first few that
// differ.
void CompararPaginas(const QList<QStringList>& impressas, const QList<QStringList>& esperadas);
