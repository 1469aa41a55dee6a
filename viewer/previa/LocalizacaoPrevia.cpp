/*
 * Finds text page by page in a report that may still be loading, and keeps the current match with
 * its place in the total. Contar takes in each newly laid out page once, adds its matches to
 * fTotal, and ends a wait when a match turns up at or after page fPartida. Proxima and Anterior
 * call it first, then search the counted pages again from the current match, since no list of
 * matches is kept. Continuar has to be called as pages arrive, or a waiting find would not move.
 */
#include "viewer/previa/LocalizacaoPrevia.h"

#include "platform/Acentos.h"

#include <limits>

void TLocalizacaoPrevia::Limpar() {
  fProcurado.clear();
  fAtual.reset();
  fTotal = 0;
  fContadas = 0;
  fConcluida = false;
  fEsperando = false;
  fVolta = TVolta::Nenhuma;
}

void TLocalizacaoPrevia::Procurar(const QString& procurado, int pagina) {
  Limpar();
  if (procurado.isEmpty()) return;
  fProcurado = procurado;
  // As the pages keep it: a line break there would end the item's line.
  fMatcher.setPattern(SemAcentos(procurado).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8());
  fEsperando = true;
  fPartida = pagina;
  Contar();
}

bool TLocalizacaoPrevia::Contar() {
  // The state before the count: once the loading is over, the count takes every page in.
  const bool concluida = fCarga.Estado() == TCargaPaginas::TEstado::Concluida;
  const TTextoPaginas& texto = fCarga.Texto();
  const int paginas = texto.Quantidade();
  bool moveu = false;
  for (; fContadas < paginas; ++fContadas) {
    const std::vector<int> itens = texto.Ocorrencias(fContadas, fMatcher);
    // fTotal still leaves this page out, so the first match here is number fTotal + 1. With 2, 0
    // and 3 matches on pages 0 to 2 and a find started at page 1, the match shown is on page 2
    // with place 3.
    if (fEsperando && fContadas >= fPartida && !itens.empty()) {
      fEsperando = false;
      Mostrar(TOcorrencia{fContadas, itens.front(), 0}, fTotal + 1, TVolta::Nenhuma);
      moveu = true;
    }
    fTotal += int(itens.size());
  }
  fConcluida = concluida;
  if (fEsperando && fConcluida) {
    fEsperando = false;
    if (fTotal > 0) {
      Mostrar(*Seguinte(0, -1), 1, TVolta::DoInicio);
      moveu = true;
    }
  }
  return moveu;
}

bool TLocalizacaoPrevia::Continuar() {
  return !fProcurado.isEmpty() && Contar();
}

void TLocalizacaoPrevia::Proxima() {
  if (fProcurado.isEmpty() || fEsperando) return;
  Contar();
  if (!fAtual) return;  // none in the whole report
  if (const auto seguinte = Seguinte(fAtual->pagina, fAtual->item)) {
    Mostrar(*seguinte, fAtual->ordem + 1, TVolta::Nenhuma);
  } else if (!fConcluida) {
    fEsperando = true;
    fPartida = fContadas;
  } else {
    Mostrar(*Seguinte(0, -1), 1, TVolta::DoInicio);
  }
}

void TLocalizacaoPrevia::Anterior() {
  if (fProcurado.isEmpty()) return;
  Contar();
  const int fim = std::numeric_limits<int>::max();
  // Waiting with no match yet, every match counted lies before the page the find started on.
  const auto anterior =
      fAtual ? Precedente(fAtual->pagina, fAtual->item) : Precedente(fContadas - 1, fim);
  if (anterior) {
    Mostrar(*anterior, fAtual ? fAtual->ordem - 1 : fTotal, TVolta::Nenhuma);
  } else if (fTotal > 0) {
    Mostrar(*Precedente(fContadas - 1, fim), fTotal, TVolta::DoFim);
  } else {
    // Nothing found so far: the wait stays on, so a later page can still supply the match.
    return;
  }
  fEsperando = false;
}

void TLocalizacaoPrevia::Mostrar(TOcorrencia ocorrencia, int ordem, TVolta volta) {
  ocorrencia.ordem = ordem;
  fAtual = ocorrencia;
  fVolta = volta;
}

// Both comparisons are strict, so the current match is never returned again. From page 2, item 4,
// page 2 offers only items above 4 and page 3 offers any. Starting at (0, -1) therefore accepts
// even item 0.
std::optional<TOcorrencia> TLocalizacaoPrevia::Seguinte(int pagina, int item) const {
  for (int i = pagina; i < fContadas; ++i) {
    for (const int achado : fCarga.Texto().Ocorrencias(i, fMatcher)) {
      if (i > pagina || achado > item) return TOcorrencia{i, achado, 0};
    }
  }
  return std::nullopt;
}

std::optional<TOcorrencia> TLocalizacaoPrevia::Precedente(int pagina, int item) const {
  for (int i = std::min(pagina, fContadas - 1); i >= 0; --i) {
    const std::vector<int> itens = fCarga.Texto().Ocorrencias(i, fMatcher);
    for (auto achado = itens.rbegin(); achado != itens.rend(); ++achado) {
      if (i < pagina || *achado < item) return TOcorrencia{i, *achado, 0};
    }
  }
  return std::nullopt;
}
