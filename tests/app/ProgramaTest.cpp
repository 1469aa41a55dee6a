// The built program as a process, started the way the parent application starts it.
#include "tests/support/Banco.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {
class Programa {
 public:
  explicit Programa(const QStringList& argumentos) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    fProcesso.setProcessEnvironment(ambiente);
    fProcesso.start(QStringLiteral(TREVALIS_EXE), argumentos);
    fProcesso.waitForStarted();
  }
  ~Programa() {
    fProcesso.kill();
    fProcesso.waitForFinished();
  }
  bool EmExecucao() const { return fProcesso.state() == QProcess::Running; }
  bool TerminouEm(int milissegundos) { return fProcesso.waitForFinished(milissegundos); }
  // The command line as other local users see it.
  QStringList LinhaDeComandoVisivel() const {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(fProcesso.processId()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList partes = QString::fromLocal8Bit(file.readAll()).split(QChar(0));
    if (!partes.isEmpty() && partes.last().isEmpty()) partes.removeLast();
    return partes;
  }

 private:
  QProcess fProcesso;
};

QString SessoesDoPrograma() {
  return banco::ConsultarComoAdmin(
      "select count(*) from pg_stat_activity where application_name = 'trevalis' and usename = '" +
      banco::UsuarioLeitura() + "'");
}

// Waits until the program's sessions number `esperadas` (sessions other tests of this binary
// closed may take a moment to go).
QString EsperarSessoes(const QString& esperadas) {
  QDeadlineTimer prazo(15000);
  while (SessoesDoPrograma() != esperadas && !prazo.hasExpired()) QThread::msleep(50);
  return SessoesDoPrograma();
}

TEST(Programa, OpensTheSessionWithTheSevenArgumentsAndMasksThePassword) {
  ASSERT_EQ(EsperarSessoes("0"), "0");
  // Arguments past the seventh are ignored, and none is ever taken as one of Qt's options.
  const QStringList argumentos =
      banco::ArgumentosValidos() + QStringList{"-platform", "inexistente"};
  Programa programa(argumentos);
  EXPECT_EQ(EsperarSessoes("1"), "1");
  ASSERT_TRUE(programa.EmExecucao());

  QStringList esperada = QStringList{TREVALIS_EXE} + argumentos;
  esperada[4] = QString(argumentos[3].size(), u'x');
  EXPECT_EQ(programa.LinhaDeComandoVisivel(), esperada);
}

TEST(Programa, BadArgumentsLeaveTheProgramRunningWithoutASession) {
  ASSERT_EQ(EsperarSessoes("0"), "0");
  for (const QStringList& argumentos :
       {QStringList{}, QStringList{"servidor", "5432", "u", "s", "b", "12a", "1"}}) {
    Programa programa(argumentos);
    // It waits in the error box, then runs on with its window: it does not end by itself.
    EXPECT_FALSE(programa.TerminouEm(1500)) << argumentos.join(' ').toStdString();
    EXPECT_EQ(SessoesDoPrograma(), "0");
  }
}
}  // namespace
