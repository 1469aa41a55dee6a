#include "viewer/saida/ArquivoPublicado.h"

#include "platform/Exception.h"
#include "viewer/saida/ArquivoGravado.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <utility>

namespace {
// A run holds a lock on its hidden file from a moment after making it until the run ends, however
// it ends: the system drops the lock of a process killed with SIGKILL, which could remove nothing.
// So a hidden file whose lock is free belongs to no run, once it is older than that moment.
constexpr int kIdadeSemDono = 10;  // seconds

// Makes the hidden file in `pasta` and takes its lock: returns its name and the lock's descriptor.
std::pair<QString, int> CriarTemporario(const QString& pasta, const QString& nome) {
  QTemporaryFile arquivo(pasta + QStringLiteral("/.") + nome + QStringLiteral("-XXXXXX"));
  arquivo.setAutoRemove(false);
  if (!arquivo.open()) {
    throw Exception(QStringLiteral("Não foi possível criar um arquivo em %1: %2")
                        .arg(pasta, arquivo.errorString()));
  }
  // A descriptor of our own, closed on exec so no program we start holds the lock on.
  const int trava = ::fcntl(arquivo.handle(), F_DUPFD_CLOEXEC, 0);
  if (trava < 0 || ::flock(trava, LOCK_EX | LOCK_NB) != 0) {
    const int erro = errno;
    if (trava >= 0) ::close(trava);
    arquivo.remove();
    throw Exception(QStringLiteral("Não foi possível reservar o arquivo %1: %2")
                        .arg(arquivo.fileName(), qt_error_string(erro)));
  }
  return {arquivo.fileName(), trava};
}

// Removes the hidden files of runs that ended without removing them.
void RemoverAbandonados(const QString& pasta) {
  // The names CriarTemporario gives: ".<report>-<yyyyMMdd-HHmmss>.<extension>-XXXXXX".
  static const QRegularExpression kNome(
      QStringLiteral(R"(^\..+-\d{8}-\d{6}\.[a-z]+-[A-Za-z0-9]{6}$)"));
  const QDateTime limite = QDateTime::currentDateTime().addSecs(-kIdadeSemDono);
  for (const QFileInfo& arquivo :
       QDir(pasta).entryInfoList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
    if (!kNome.match(arquivo.fileName()).hasMatch() || arquivo.lastModified() > limite) continue;
    const QByteArray caminho = QFile::encodeName(arquivo.filePath());
    const int descritor = ::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descritor < 0) continue;
    if (::flock(descritor, LOCK_EX | LOCK_NB) == 0) ::unlink(caminho.constData());
    ::close(descritor);
  }
}

// What the user's umask leaves of a new file's permissions: a temporary file is made private, and
// the finished report is as readable as any file the user makes.
mode_t PermissoesDeArquivoNovo() {
  const mode_t mascara = ::umask(0);
  ::umask(mascara);
  return 0666 & ~mascara;
}

// Gives `de` the name `para` only when nobody holds it. File systems without an exclusive rename
// (NFS) take a second link and drop the first.
int NomearSemSobrescrever(const QByteArray& de, const QByteArray& para) {
  if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(de.constData(), para.constData()) != 0) return -1;
  ::unlink(de.constData());
  return 0;
}
}  // namespace

QString PastaSaida() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
         QStringLiteral("/Trevalis");
}

TArquivoPublicado::TArquivoPublicado(const QString& relatorio, const QString& extensao,
                                     const QDateTime& quando)
    : fBase(PastaSaida() + u'/' + relatorio + u'-' +
            quando.toString(QStringLiteral("yyyyMMdd-HHmmss"))),
      fExtensao(extensao),
      fTemporario([&] {
        if (!QDir().mkpath(PastaSaida())) {
          throw Exception(QStringLiteral("Não foi possível criar a pasta %1").arg(PastaSaida()));
        }
        RemoverAbandonados(PastaSaida());
        auto [nome, trava] = CriarTemporario(PastaSaida(), QFileInfo(Nome()).fileName());
        fTrava = trava;
        return nome;
      }()),
      fRemover(
          [temporario = QFile::encodeName(fTemporario)] { ::unlink(temporario.constData()); }) {}

TArquivoPublicado::~TArquivoPublicado() {
  if (!fPublicado) QFile::remove(fTemporario);
  ::close(fTrava);
}

QString TArquivoPublicado::NomeNumerado(int vez) const {
  return fBase + (vez == 1 ? QString() : QStringLiteral("-%1").arg(vez)) + u'.' + fExtensao;
}

QString TArquivoPublicado::Publicar() {
  const QByteArray temporario = QFile::encodeName(fTemporario);
  const int descritor = ::open(temporario.constData(), O_RDONLY | O_CLOEXEC);
  if (descritor < 0 || ::fchmod(descritor, PermissoesDeArquivoNovo()) != 0 ||
      ::fsync(descritor) != 0) {
    const int erro = errno;
    if (descritor >= 0) ::close(descritor);
    ErroAoGravar(Nome(), erro);
  }
  ::close(descritor);
  for (int vez = 1;; ++vez) {
    const QString nome = NomeNumerado(vez);
    if (NomearSemSobrescrever(temporario, QFile::encodeName(nome)) == 0) {
      fPublicado = true;
      return nome;
    }
    if (errno != EEXIST) ErroAoGravar(nome);
  }
}
