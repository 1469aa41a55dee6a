#pragma once

#include "viewer/saida/Interrupcao.h"

#include <QDateTime>
#include <QString>

// The file a report goes to, in the documents folder under Trevalis/, named
// <report>-<yyyyMMdd-HHmmss>.<extension>. Every format writes it under a hidden temporary name in
// the same folder; it takes its name only once complete and on disk (Publicar), so a report cut
// short by an error, a cancel or a signal never lies under a report's name: the temporary file
// goes with the object, or with the process when a signal ends it; a run killed with SIGKILL
// leaves it, and the next run removes it: each run locks its own while it lives. A name already
// taken is never overwritten: a counter goes before the extension instead (-2, -3 ...).
class TArquivoPublicado {
 public:
  // Raises Exception when the folder or the temporary file cannot be created.
  TArquivoPublicado(const QString& relatorio, const QString& extensao,
                    const QDateTime& quando = QDateTime::currentDateTime());
  ~TArquivoPublicado();
  TArquivoPublicado(const TArquivoPublicado&) = delete;
  TArquivoPublicado& operator=(const TArquivoPublicado&) = delete;

  // Where the report is written meanwhile.
  const QString& Temporario() const { return fTemporario; }
  // The name the file is meant to take: the one messages give.
  QString Nome() const { return NomeNumerado(1); }

  // Puts the written file on disk and gives it its name; returns its path. Raises Exception with
  // the system's reason when it cannot.
  QString Publicar();

 private:
  QString NomeNumerado(int vez) const;

  QString fBase;
  QString fExtensao;
  int fTrava = -1;  // the descriptor holding the temporary file's lock
  QString fTemporario;
  bool fPublicado = false;
  TAoInterromper fRemover;
};

// The folder those files go to.
QString PastaSaida();
