#include "tests/support/Poppler.h"

#include <gtest/gtest.h>

#include <QProcess>

QString Poppler(const QString& programa, const QStringList& argumentos) {
  QProcess processo;
  processo.start(programa, argumentos);
  EXPECT_TRUE(processo.waitForFinished(60000)) << programa.toStdString();
  EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
  return QString::fromUtf8(processo.readAllStandardOutput());
}

QStringList LinhasDoPdf(const QString& pdf) {
  QStringList linhas;
  for (const QString& linha : Poppler("pdftotext", {"-layout", pdf, "-"}).split(u'\n')) {
    linhas.append(linha.simplified());
  }
  return linhas;
}
