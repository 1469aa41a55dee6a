/*
 * Turns a report request into the command line of an external viewer and starts that viewer.
 * Parameters gather in the request as KEY=value strings; executar adds the format's text and hands
 * everything to abrirJasper, which builds the argument list and passes it to IniciarVisualizador.
 * That last step checks the report's path, chooses between the Java viewer and the program's own,
 * and turns an Exception into a warning and a false result.
 */
#include "report/UnRelatorioJasper.h"

#include "common/Eventos.h"
#include "common/UnDM.h"
#include "platform/Exception.h"
#include "platform/Process.h"
#include "platform/SysUtils.h"
#include "platform/ui/Application.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace {
QString CaminhoNaPasta(const QString& relativo) {
  // The parts are joined with "/" and converted afterwards, so a relative path can be written with
  // "/" on any platform: on Windows relatorios/x ends as relatorios\x.
  return QDir::toNativeSeparators(ProgramFolder() + u'/' + relativo);
}

const QString kVisualizador = QStringLiteral("jasperviewer.jar");
const QString kVisualizadorProprio = QStringLiteral("trevalis-visualizador");
const QString kPastaRelatorios = QStringLiteral("relatorios/");
}  // namespace

void TRelatorioJasper::addParametro(const QString& p_key, const QString& p_valor) {
  // Entries are appended without looking for the key, so a key added twice is sent twice, in that
  // order.
  fListaParametros.append(p_key + u'=' + (p_valor.isEmpty() ? QStringLiteral("0") : p_valor));
}

void TRelatorioJasper::addParametro(const QString& p_key, int32_t p_valor) {
  addParametro(p_key, QString::number(p_valor));
}

void TRelatorioJasper::addParametro(const QString& p_key, const QDateTime& p_valor) {
  // An invalid date formats as an empty string, which the text overload then sends as 0.
  addParametro(p_key, p_valor.date().toString(QStringLiteral("yyyy-MM-dd")));
}

void TRelatorioVisualizador::executar(TFormatoSaida p_formato) {
  // The result is dropped: after a failed start the user has seen the warning, but the caller of
  // executar learns nothing.
  abrirJasper(Arquivo(), ListaParametros(), TFormatoSaidaToStr(p_formato), QStringLiteral("N"));
}

QString TRelatorioVisualizador::TFormatoSaidaToStr(TFormatoSaida t) {
  switch (t) {
    case tsVisualizacao:
      return QStringLiteral("VIS");
    case tsPDF:
      return QStringLiteral("PDF");
    case tsXLS:
      return QStringLiteral("XLS");
    case tsHTML:
      return QStringLiteral("HTML");
  }
  // Reached only by a value that is none of the enumerators; the viewer would then get an empty
  // format argument.
  return QString();
}

QStringList TRelatorioVisualizador::ArgumentosVisualizador(const QString& rel,
                                                           const QStringList& parametros,
                                                           const QString& formato_saida,
                                                           const QString& valida_parametros,
                                                           const QString& conexao) {
  // The order is a contract: IniciarVisualizador reads the report path back from index 1, and the
  // report's parameters follow the four fixed arguments.
  return QStringList{conexao, CaminhoNaPasta(kPastaRelatorios + rel), formato_saida,
                     valida_parametros} +
         parametros;
}

QProcessEnvironment TRelatorioVisualizador::AmbienteDaSessao() {
  // The connection's parameter names and libpq's variables for them.
  static constexpr std::array<std::pair<const char*, const char*>, 5> kVariaveis{{
      {"server", "PGHOST"},
      {"port", "PGPORT"},
      {"user_name", "PGUSER"},
      {"database", "PGDATABASE"},
      {"password", "PGPASSWORD"},
  }};
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  // Without a data module there is no session to pass on, so the viewer just inherits our
  // variables.
  if (!DM) return ambiente;
  for (const auto& [nome, variavel] : kVariaveis) {
    const QString valor = DM->FDConnection1.Param(QString::fromLatin1(nome));
    if (!valor.isEmpty()) ambiente.insert(QString::fromLatin1(variavel), valor);
  }
  return ambiente;
}

bool TRelatorioVisualizador::IniciarVisualizador(const QStringList& argumentos) {
  try {
    // A report file named by a database row must not lead a viewer out of the report folder.
    // Our viewer reads <path>.json; the Java viewer takes the path as it is.
    const QString relatorio = argumentos.value(1);
    const QString pasta = CaminhoNaPasta(kPastaRelatorios);
    // Both names are tested because either can be a link: the path itself may resolve inside the
    // folder while the same path with .json resolves outside it.
    if (!PathInsideFolder(relatorio, pasta) ||
        !PathInsideFolder(relatorio + QStringLiteral(".json"), pasta)) {
      // Thrown rather than returned, so that a refusal reaches the same warning as a failed start.
      throw Exception(QStringLiteral("Não foi possível iniciar o visualizador: o relatório %1 não "
                                     "está na pasta de relatórios %2")
                          .arg(relatorio, QDir::cleanPath(pasta)));
    }
    if (QFileInfo::exists(CaminhoNaPasta(kVisualizador))) {
      StartDetached(
          QStringLiteral("java"),
          QStringList{QStringLiteral("-jar"), CaminhoNaPasta(kVisualizador)} + argumentos);
    } else {
      // The password travels as an environment variable and is not put in the argument list, which
      // process listings show.
      StartDetached(CaminhoNaPasta(kVisualizadorProprio), argumentos, AmbienteDaSessao());
    }
    return true;
  } catch (const Exception& e) {
    Mensagem(e.Message(), {tmAdvertencia});
    return false;
  }
}

bool TRelatorioVisualizador::abrirJasper(const QString& rel, const QStringList& parametros,
                                         const QString& formato_saida,
                                         const QString& valida_parametros, const QString& conexao) {
  return IniciarVisualizador(
      ArgumentosVisualizador(rel, parametros, formato_saida, valida_parametros, conexao));
}
