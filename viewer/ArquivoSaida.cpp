/*
 * Picks the path of a new report file and creates the file empty, making the folder first if
 * needed and counting up until a name is free.
 */
#include "viewer/ArquivoSaida.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString PastaSaida() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
         QStringLiteral("/Trevalis");
}

QString CriarArquivoSaida(const QString& relatorio, const QString& extensao,
                          const QDateTime& quando) {
  const QString pasta = PastaSaida();
  if (!QDir().mkpath(pasta)) {
    throw Exception(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
  }
  const QString base =
      pasta + u'/' + relatorio + u'-' + quando.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  for (int vez = 1;; ++vez) {
    QFile arquivo(base + (vez == 1 ? QString() : QStringLiteral("-%1").arg(vez)) + u'.' + extensao);
    // NewOnly creates the file only when nobody has it yet, so two viewers never share a name.
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return arquivo.fileName();
    // A file that exists means the name was taken, so the next number is tried: base.csv, then
    // base-2.csv. With no file there the open failed for another reason, and going on would loop
    // for ever.
    if (!arquivo.exists()) {
      throw Exception(QStringLiteral("Não foi possível criar %1: %2")
                          .arg(arquivo.fileName(), arquivo.errorString()));
    }
  }
}
