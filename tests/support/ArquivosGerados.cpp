/*
 * Lets tests judge output files from the outside: one function polls a folder until a matching
 * file holds the expected bytes, and the other two hand a file to an external program and go by
 * its output or exit code. Each wait is given 30 seconds.
 */
#include "tests/support/ArquivosGerados.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

QByteArray ArquivoEscrito(const QString& pasta, const QString& padrao, const QByteArray& texto) {
  QDeadlineTimer prazo(30000);
  while (!prazo.hasExpired()) {
    for (const QString& nome : QDir(pasta).entryList({padrao}, QDir::Files)) {
      QFile arquivo(pasta + u'/' + nome);
      if (arquivo.open(QIODevice::ReadOnly)) {
        const QByteArray conteudo = arquivo.readAll();
        // A file found half written is skipped until `texto` has arrived in it; the result is the
        // content at that moment, so the writer may still append more.
        if (conteudo.contains(texto)) return conteudo;
      }
    }
    QThread::msleep(50);
  }
  return {};
}

QStringList LerDocx(const QString& caminho) {
  QProcess leitor;
  // Debian's python3-docx belongs to Debian's own interpreter.
  leitor.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(TREVALIS_TEST_SUPPORT_DIR "/ler_docx.py"), caminho});
  EXPECT_TRUE(leitor.waitForFinished(30000));
  EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
  return QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

bool ZipIntegro(const QString& caminho) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), caminho});
  return unzip.waitForFinished(30000) && unzip.exitStatus() == QProcess::NormalExit &&
         unzip.exitCode() == 0;
}
