#pragma once

#include "common/UnDM.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdint>

// The output format the viewer produces.
enum TFormatoSaida { tsVisualizacao, tsPDF, tsXLS, tsHTML };

// A report request: the report file name and its KEY=value parameters, in the order added.
class TRelatorioJasper {
 public:
  explicit TRelatorioJasper(const QString& p_Arquivo) : fArquivo(p_Arquivo) {}

  // An empty value is sent as 0.
  void addParametro(const QString& p_key, const QString& p_valor);
  void addParametro(const QString& p_key, int32_t p_valor);
  // The date alone, as yyyy-mm-dd; the time of day is dropped.
  void addParametro(const QString& p_key, const QDateTime& p_valor);

  const QString& Arquivo() const { return fArquivo; }
  const QStringList& ListaParametros() const { return fListaParametros; }

 private:
  QString fArquivo;
  QStringList fListaParametros;
};

// A report request that starts the external viewer.
class TRelatorioVisualizador : public TRelatorioJasper {
 public:
  using TRelatorioJasper::TRelatorioJasper;

  // The name the viewer receives first, before the report: the data module's connection's.
  static inline const QString kConexaoPadrao = QString::fromLatin1(kNomeDaConexao);

  // Starts one viewer for this request in the given format, without validation of parameters.
  void executar(TFormatoSaida p_formato);
  // Starts the viewer with one argument per KEY=value parameter; false when it did not start (the
  // reason was shown as a warning). See IniciarVisualizador.
  static bool abrirJasper(const QString& rel, const QStringList& parametros,
                          const QString& formato_saida, const QString& valida_parametros,
                          const QString& conexao = kConexaoPadrao);
  static QString TFormatoSaidaToStr(TFormatoSaida t);

  // The viewer's own arguments: those of `java` after the viewer's file.
  static QStringList ArgumentosVisualizador(const QString& rel, const QStringList& parametros,
                                            const QString& formato_saida,
                                            const QString& valida_parametros,
                                            const QString& conexao = kConexaoPadrao);

  // Starts a viewer with its own arguments, detached and never waited for: the Java viewer when
  // jasperviewer.jar lies in the program folder, otherwise our trevalis-visualizador beside the
  // program, which gets the session through its environment only. A report path (the second
  // argument) outside the program folder's relatorios/, once links and ".." are resolved, starts
  // no viewer. A start that fails or is refused is shown as a warning and gives false; the caller
  // sees no error.
  static bool IniciarVisualizador(const QStringList& argumentos);
  // Our environment with the data module's session in libpq's PG* variables; values the session
  // leaves empty keep what we have, as the program's own connection does.
  static QProcessEnvironment AmbienteDaSessao();
};
