#pragma once

#include "viewer/previa/CargaPaginas.h"

#include <QByteArrayMatcher>
#include <QString>
#include <optional>

// A match: the page (from 0), the item on it, and its place among all matches (from 1).
struct TOcorrencia {
  int pagina = 0;
  int item = 0;
  int ordem = 0;
};

// Find in a report's pages, over their text as laid out (TTextoPaginas), while they still come:
// a match is an item whose text holds the one sought, without regard to case or accents, one
// match an item. It keeps the match shown and the count over the pages taken in so far, never a
// list of matches, so its memory is the same whatever the report's length. When no match is left
// ahead in the pages laid out, it waits for the pages still to come, and takes the first match
// among them as they are laid out; once every page is in, it wraps around.
class TLocalizacaoPrevia {
 public:
  // Where the match shown came from when the find went round the report's end.
  enum class TVolta { Nenhuma, DoInicio, DoFim };

  explicit TLocalizacaoPrevia(const TCargaPaginas& carga) : fCarga(carga) {}

  // Finds `procurado` from the top of page `pagina` (from 0) on; an empty text finds nothing.
  void Procurar(const QString& procurado, int pagina);
  void Proxima();
  void Anterior();
  // Takes in the pages laid out since; true when that moved the match shown.
  bool Continuar();
  // Ends the find.
  void Limpar();

  // The text being sought, as given; empty when no find is on.
  const QString& Procurado() const { return fProcurado; }
  const std::optional<TOcorrencia>& Atual() const { return fAtual; }
  // Matches in the pages taken in so far; every match of the report once TotalConhecido.
  int Total() const { return fTotal; }
  bool TotalConhecido() const { return fConcluida; }
  // Waiting for pages still to come for the next match.
  bool Esperando() const { return fEsperando; }
  TVolta Volta() const { return fVolta; }

 private:
  // Counts the pages laid out since the last count, taking the match awaited; true when it moved.
  bool Contar();
  // The first match after item `item` of page `pagina`, or the last before it, in the pages
  // counted; its place is left for the caller. There is one whenever fTotal is above 0 and the
  // search starts past the last match or before the first.
  std::optional<TOcorrencia> Seguinte(int pagina, int item) const;
  std::optional<TOcorrencia> Precedente(int pagina, int item) const;
  // `ocorrencia` at place `ordem`, reached by `volta`.
  void Mostrar(TOcorrencia ocorrencia, int ordem, TVolta volta);

  const TCargaPaginas& fCarga;
  QString fProcurado;
  QByteArrayMatcher fMatcher;
  std::optional<TOcorrencia> fAtual;
  int fTotal = 0;
  int fContadas = 0;  // pages counted into fTotal
  bool fConcluida = false;
  bool fEsperando = false;
  int fPartida = 0;  // the first page whose match ends the wait
  TVolta fVolta = TVolta::Nenhuma;
};
