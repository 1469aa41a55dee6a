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

QList<QStringList> PaginasDoTexto(const QString& texto) {
  QStringList folhas = texto.split(u'\f');
  // What follows the last page's form feed.
  folhas.removeLast();
  QList<QStringList> paginas;
  for (const QString& folha : folhas) {
    QStringList linhas;
    for (const QString& linha : folha.split(u'\n')) {
      if (!linha.simplified().isEmpty()) linhas.append(linha.simplified());
    }
    paginas.append(linhas);
  }
  return paginas;
}

QList<QStringList> PaginasDoPdf(const QString& pdf) {
  return PaginasDoTexto(Poppler("pdftotext", {"-layout", pdf, "-"}));
}
