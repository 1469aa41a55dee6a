#pragma once

#include "viewer/paginas/ModeloPagina.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringView>
#include <atomic>
#include <memory>

typedef struct _cairo_scaled_font cairo_scaled_font_t;

// A character as a style's font draws it: its glyph in the font file and how far it moves the pen.
struct TGlifo {
  quint32 indice = 0;
  qreal avanco = 0;
};

// The font of a page style (a font file at a size in points) as the PDF draws it, and the one
// source of every text measurement: the layout cuts and the painters place each glyph by the same
// advances, so a text the layout fits fits on screen, on paper and in the PDF alike. Each character
// is one glyph at its own advance: no ligature (a PDF reader gives every character back as written)
// and no kerning. Shared by all threads; characters are looked up once.
class TFonteRelatorio {
 public:
  // Raises Exception when the file is not a font.
  TFonteRelatorio(const QString& arquivo, qreal tamanho);
  ~TFonteRelatorio();
  TFonteRelatorio(const TFonteRelatorio&) = delete;
  TFonteRelatorio& operator=(const TFonteRelatorio&) = delete;

  // Calls glifo(indice, x) for each character of `texto`, x from the text's start; returns the
  // text's width.
  template <typename Funcao>
  qreal Percorrer(QStringView texto, Funcao&& glifo) const {
    qreal x = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
      const TGlifo g = Glifo(CaractereEm(texto, i));
      glifo(g.indice, x);
      x += g.avanco;
    }
    return x;
  }
  qreal Largura(QStringView texto) const {
    return Percorrer(texto, [](quint32, qreal) {});
  }
  // `texto` whole when it fits in `largura`, or cut with an ellipsis to fit.
  QString Cortado(const QString& texto, qreal largura) const;

  const QString& Arquivo() const { return fArquivo; }
  qreal Tamanho() const { return fTamanho; }
  qreal Ascendente() const { return fAscendente; }
  // The font's ascent and descent together: a line's height before any spacing.
  qreal Altura() const { return fAltura; }
  // The font's own average character width (OS/2 table).
  qreal LarguraMedia() const { return fLarguraMedia; }
  cairo_scaled_font_t* Cairo() const { return fCairo; }
  // The glyph that stands for a character the font lacks: its replacement character's.
  quint32 Substituto() const { return fSubstituto; }

 private:
  // The character at `i`, stepping `i` over the second half of a surrogate pair.
  static char32_t CaractereEm(QStringView texto, qsizetype& i);
  TGlifo Glifo(char32_t caractere) const;
  TGlifo Procurar(char32_t caractere) const;

  QString fArquivo;
  qreal fTamanho;
  qreal fAscendente = 0;
  qreal fAltura = 0;
  qreal fLarguraMedia = 0;
  cairo_scaled_font_t* fCairo = nullptr;
  quint32 fSubstituto = 0;
  // Latin, Greek, Cyrillic and the common punctuation and currency signs, each glyph and advance
  // packed in one word (0 while not looked up), so threads fill it without a lock; the rest of
  // Unicode behind the lock.
  std::unique_ptr<std::atomic<quint64>[]> fComuns;
  mutable QMutex fTrava;
  mutable QHash<char32_t, TGlifo> fOutros;
};

// Each style's font: DejaVu Sans or DejaVu Sans Bold, the files fontconfig finds for them, at the
// style's size. Made on first use and never destroyed, as every page may use it until the end.
const TFonteRelatorio& FonteDoEstilo(TEstiloItem estilo);
