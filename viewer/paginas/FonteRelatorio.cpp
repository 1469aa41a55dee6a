#include "viewer/paginas/FonteRelatorio.h"

#include "platform/Exception.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H
#include <QFile>
#include <QMutexLocker>
#include <bit>

namespace {
// The characters up to here are in the lock-free table: up to the euro sign.
constexpr char32_t kComuns = 0x20AD;
constexpr quint64 kConhecido = quint64(1) << 63;

quint64 Empacotado(const TGlifo& glifo) {
  return kConhecido | quint64(glifo.indice) << 32 | std::bit_cast<quint32>(float(glifo.avanco));
}

TGlifo Desempacotado(quint64 palavra) {
  return {quint32(palavra >> 32) & 0x7fffffff, std::bit_cast<float>(quint32(palavra))};
}

// The file fontconfig gives for DejaVu Sans, or its bold; another family when that one is
// missing, as any program would draw with.
QString ArquivoDejaVu(bool negrito) {
  FcPattern* padrao = FcPatternCreate();
  FcPatternAddString(padrao, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcPatternAddInteger(padrao, FC_WEIGHT, negrito ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(padrao, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(padrao, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, padrao, FcMatchPattern);
  FcDefaultSubstitute(padrao);
  FcResult resultado = FcResultNoMatch;
  FcPattern* achado = FcFontMatch(nullptr, padrao, &resultado);
  FcPatternDestroy(padrao);
  FcChar8* arquivo = nullptr;
  const QString caminho =
      achado && FcPatternGetString(achado, FC_FILE, 0, &arquivo) == FcResultMatch
          ? QFile::decodeName(reinterpret_cast<const char*>(arquivo))
          : QString();
  if (achado) FcPatternDestroy(achado);
  if (caminho.isEmpty()) {
    throw Exception(QStringLiteral("Nenhuma fonte instalada para escrever o relatório"));
  }
  return caminho;
}

// The face of a font file, with its advances as designed: no hinting moves a glyph or rounds
// an advance, so every size measures the same on every device.
cairo_scaled_font_t* FonteCairo(const QString& arquivo, qreal tamanho) {
  FcPattern* padrao = FcPatternCreate();
  FcPatternAddString(padrao, FC_FILE,
                     reinterpret_cast<const FcChar8*>(QFile::encodeName(arquivo).constData()));
  FcPatternAddInteger(padrao, FC_INDEX, 0);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(padrao);
  FcPatternDestroy(padrao);
  cairo_matrix_t matriz;
  cairo_matrix_init_scale(&matriz, tamanho, tamanho);
  cairo_matrix_t identidade;
  cairo_matrix_init_identity(&identidade);
  cairo_font_options_t* opcoes = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(opcoes, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opcoes, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* fonte = cairo_scaled_font_create(face, &matriz, &identidade, opcoes);
  cairo_font_options_destroy(opcoes);
  cairo_font_face_destroy(face);
  if (cairo_scaled_font_status(fonte) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(fonte);
    throw Exception(QStringLiteral("Não foi possível abrir a fonte %1").arg(arquivo));
  }
  return fonte;
}
}  // namespace

TFonteRelatorio::TFonteRelatorio(const QString& arquivo, qreal tamanho)
    : fArquivo(arquivo),
      fTamanho(tamanho),
      fCairo(FonteCairo(arquivo, tamanho)),
      fComuns(new std::atomic<quint64>[kComuns]()) {
  cairo_font_extents_t medidas;
  cairo_scaled_font_extents(fCairo, &medidas);
  fAscendente = medidas.ascent;
  fAltura = medidas.ascent + medidas.descent;
  const FT_Face face = cairo_ft_scaled_font_lock_face(fCairo);
  const auto* os2 =
      face ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) : nullptr;
  if (os2 && face->units_per_EM > 0) {
    fLarguraMedia = qreal(os2->xAvgCharWidth) * tamanho / face->units_per_EM;
  }
  if (face) fSubstituto = FT_Get_Char_Index(face, 0xFFFD);
  cairo_ft_scaled_font_unlock_face(fCairo);
  if (fLarguraMedia <= 0) fLarguraMedia = Glifo(U'x').avanco;
}

TFonteRelatorio::~TFonteRelatorio() {
  cairo_scaled_font_destroy(fCairo);
}

char32_t TFonteRelatorio::CaractereEm(QStringView texto, qsizetype& i) {
  const QChar c = texto[i];
  if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
    ++i;
    return QChar::surrogateToUcs4(c, texto[i]);
  }
  return c.unicode();
}

TGlifo TFonteRelatorio::Glifo(char32_t caractere) const {
  if (caractere < kComuns) {
    std::atomic<quint64>& lugar = fComuns[caractere];
    quint64 palavra = lugar.load(std::memory_order_relaxed);
    if (palavra == 0) {
      // Two threads may both look it up: they find the same.
      palavra = Empacotado(Procurar(caractere));
      lugar.store(palavra, std::memory_order_relaxed);
    }
    return Desempacotado(palavra);
  }
  const QMutexLocker trava(&fTrava);
  const auto achado = fOutros.constFind(caractere);
  if (achado != fOutros.cend()) return *achado;
  return *fOutros.insert(caractere, Procurar(caractere));
}

TGlifo TFonteRelatorio::Procurar(char32_t caractere) const {
  const FT_Face face = cairo_ft_scaled_font_lock_face(fCairo);
  const quint32 achado = face ? FT_Get_Char_Index(face, caractere) : 0;
  cairo_ft_scaled_font_unlock_face(fCairo);
  // A character the font lacks is its replacement character, not its glyph 0 (the empty box):
  // cairo puts glyph 0 in the PDF's Latin font, which gives it no width, so a reader draws what
  // follows over it.
  const quint32 indice = achado != 0 ? achado : fSubstituto;
  cairo_glyph_t glifo{indice, 0, 0};
  cairo_text_extents_t medidas;
  cairo_scaled_font_glyph_extents(fCairo, &glifo, 1, &medidas);
  return {indice, medidas.x_advance};
}

QString TFonteRelatorio::Cortado(const QString& texto, qreal largura) const {
  if (Largura(texto) <= largura) return texto;
  const QString reticencias(QChar(0x2026));
  const qreal limite = largura - Largura(reticencias);
  qsizetype fim = 0;
  qreal x = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    x += Glifo(CaractereEm(texto, i)).avanco;
    if (x > limite) break;
    fim = i + 1;
  }
  return texto.left(fim) + reticencias;
}

const TFonteRelatorio& FonteDoEstilo(TEstiloItem estilo) {
  static const auto* const kFontes = [] {
    const QString normal = ArquivoDejaVu(false);
    const QString negrito = ArquivoDejaVu(true);
    auto* fontes = new std::vector<std::unique_ptr<TFonteRelatorio>>;
    for (int i = 0; i <= int(TEstiloItem::Regua); ++i) {
      const auto e = TEstiloItem(i);
      const bool forte = e == TEstiloItem::Titulo || e == TEstiloItem::TituloColuna ||
                         e == TEstiloItem::Grupo || e == TEstiloItem::Total;
      fontes->push_back(std::make_unique<TFonteRelatorio>(forte ? negrito : normal,
                                                          e == TEstiloItem::Titulo      ? 13
                                                          : e == TEstiloItem::Cabecalho ? 7
                                                                                        : 8));
    }
    return fontes;
  }();
  return *(*kFontes)[size_t(estilo)];
}
