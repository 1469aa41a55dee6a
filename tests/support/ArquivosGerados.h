#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files the viewer writes, as other programs see them.

// The file the viewer wrote into `pasta` under that name pattern once it holds `texto`; empty
// when none did within the time.
QByteArray ArquivoEscrito(const QString& pasta, const QString& padrao, const QByteArray& texto);

// What python-docx reads in a Word document, line by line (see ler_docx.py); fails the test when
// it cannot read it.
QStringList LerDocx(const QString& caminho);

// `unzip -t` finds every entry of a zip package sound.
bool ZipIntegro(const QString& caminho);
