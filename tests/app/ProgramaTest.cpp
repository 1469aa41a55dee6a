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

TEST(Programa, OpensTheSessionWithTheSevenArgumentsAndMasksThePassword) {
  const QStringList argumentos = banco::ArgumentosValidos();
  Programa programa(argumentos);
  QDeadlineTimer prazo(15000);
  while (SessoesDoPrograma() != "1" && !prazo.hasExpired()) QThread::msleep(50);
  EXPECT_EQ(SessoesDoPrograma(), "1");
  ASSERT_TRUE(programa.EmExecucao());

  QStringList esperada = QStringList{TREVALIS_EXE} + argumentos;
  esperada[4] = QString(argumentos[3].size(), u'x');
  EXPECT_EQ(programa.LinhaDeComandoVisivel(), esperada);
}

TEST(Programa, BadArgumentsLeaveTheProgramRunningWithoutASession) {
  for (const QStringList& argumentos :
       {QStringList{}, QStringList{"servidor", "5432", "u", "s", "b", "12a", "1"}}) {
    Programa programa(argumentos);
    QThread::msleep(1500);
    EXPECT_TRUE(programa.EmExecucao()) << argumentos.join(' ').toStdString();
  }
  EXPECT_EQ(SessoesDoPrograma(), "0");
}
}  // namespace
