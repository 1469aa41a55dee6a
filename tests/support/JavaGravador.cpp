#include "tests/support/JavaGravador.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {
const QString kStandIn = QStringLiteral(TREVALIS_TEST_SUPPORT_DIR "/java");

QString Jar() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/jasperviewer.jar");
}
}  // namespace

JavaGravador::JavaGravador() : fPathAnterior(qgetenv("PATH")) {
  // The Java viewer is there: the program starts it through `java`.
  QFile(Jar()).open(QIODevice::WriteOnly);
  QFile::link(kStandIn, fPasta.filePath(QStringLiteral("java")));
  qputenv("PATH", fPasta.path().toLocal8Bit() + ':' + fPathAnterior);
  qputenv("TREVALIS_JAVA_RECORD", fPasta.filePath(QStringLiteral("argumentos")).toLocal8Bit());
  qunsetenv("TREVALIS_JAVA_HOLD");
}

JavaGravador::~JavaGravador() {
  // Done even if nothing was held, as the file then merely goes unused.
  Soltar();
  // The stand-in must see the release before its folder goes.
  QDeadlineTimer deadline(5000);
  while (EmExecucao() && !deadline.hasExpired()) QThread::msleep(10);
  qputenv("PATH", fPathAnterior);
  QFile::remove(Jar());
  qunsetenv("TREVALIS_JAVA_RECORD");
  qunsetenv("TREVALIS_JAVA_HOLD");
}

QStringList JavaGravador::Argumentos() const {
  QFile file(fPasta.filePath(QStringLiteral("argumentos")));
  QDeadlineTimer deadline(5000);
  while (!file.exists() && !deadline.hasExpired()) QThread::msleep(10);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n');
  // The text "a\nb\n" splits into "a", "b" and "", and only that last piece is dropped, so an
  // empty final argument survives. An argument with a line break in it would read as two.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString JavaGravador::Codificacao() const {
  QFile file(fPasta.filePath(QStringLiteral("argumentos.codificacao")));
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}

bool JavaGravador::Lancado() const {
  return QFile::exists(fPasta.filePath(QStringLiteral("argumentos")));
}

bool JavaGravador::EmExecucao() const {
  QFile file(fPasta.filePath(QStringLiteral("argumentos.pid")));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A process that has ended but was not reaped yet counts as ended.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(file.readAll().trimmed())));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray campos = stat.readAll();
  // The process name stands in parentheses and may itself contain some, so the last one counts: in
  // "42 (java) S 1" it is at 8 and the state letter at 10.
  const qsizetype fim = campos.lastIndexOf(')');
  return fim > 0 && fim + 2 < campos.size() && campos[fim + 2] != 'Z' && campos[fim + 2] != 'X';
}

void JavaGravador::Segurar() {
  qputenv("TREVALIS_JAVA_HOLD", fPasta.filePath(QStringLiteral("soltar")).toLocal8Bit());
}

void JavaGravador::Soltar() {
  QFile release(fPasta.filePath(QStringLiteral("soltar")));
  release.open(QIODevice::WriteOnly);
}

void JavaGravador::SemJava() {
  // Replaces the whole PATH, so other programs are not found by name either until the destructor
  // restores it.
  qputenv("PATH", fPasta.filePath(QStringLiteral("vazia")).toLocal8Bit());
}
