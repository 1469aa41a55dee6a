#include "viewer/saida/SaidaPdf.h"

#include "viewer/paginas/FonteRelatorio.h"
#include "viewer/paginas/PinturaPagina.h"
#include "viewer/saida/ArquivoGravado.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <array>
#include <exception>
#include <vector>

namespace {
// A PDF being written, page by page, through cairo into a file of ours: a failed write stops cairo
// and is raised with the system's reason. Each text is drawn as the glyphs and advances the layout
// measured.
class TDocumentoPdf {
 public:
  TDocumentoPdf(const QString& arquivo, const QString& titulo);
  ~TDocumentoPdf();
  TDocumentoPdf(const TDocumentoPdf&) = delete;
  TDocumentoPdf& operator=(const TDocumentoPdf&) = delete;

  void Pagina(const TPagina& pagina, int paginas);
  void Concluir();

 private:
  static cairo_status_t Gravar(void* documento, const unsigned char* dados, unsigned int tamanho);
  void Escrever(const TItemPagina& item);
  // Draws the glyphs of `fTexto` with the text they stand for, so that a reader gives back the
  // characters the font lacks, which are drawn as its replacement character.
  void EscreverComTexto(const QString& texto);
  // Raises what stopped cairo: the file's error, when it was the file.
  void Conferir(cairo_status_t estado);

  QString fNome;
  TArquivoGravado fArquivo;
  std::exception_ptr fErroArquivo;
  cairo_surface_t* fSuperficie = nullptr;
  cairo_t* fCairo = nullptr;
  QSizeF fTamanho;
  // The page's glyphs of each style, drawn in one call per style: each call costs cairo far more
  // than its glyphs do. A condensed number is drawn apart, in its own scale.
  std::array<std::vector<cairo_glyph_t>, size_t(TEstiloItem::Regua) + 1> fGlifos;
  std::vector<cairo_glyph_t> fTexto;
  std::vector<cairo_text_cluster_t> fGrupos;
};

TDocumentoPdf::TDocumentoPdf(const QString& arquivo, const QString& titulo)
    : fNome(arquivo), fArquivo(arquivo) {
  // Each page gives its own size before it is drawn.
  fSuperficie = cairo_pdf_surface_create_for_stream(&TDocumentoPdf::Gravar, this, 1, 1);
  cairo_pdf_surface_set_metadata(fSuperficie, CAIRO_PDF_METADATA_TITLE,
                                 titulo.toUtf8().constData());
  cairo_pdf_surface_set_metadata(fSuperficie, CAIRO_PDF_METADATA_CREATOR, "Trevalis");
  fCairo = cairo_create(fSuperficie);
  cairo_set_line_width(fCairo, 0.5);
  Conferir(cairo_status(fCairo));
}

TDocumentoPdf::~TDocumentoPdf() {
  // Before the file: a document cut short still writes its end there.
  cairo_destroy(fCairo);
  cairo_surface_destroy(fSuperficie);
}

cairo_status_t TDocumentoPdf::Gravar(void* documento, const unsigned char* dados,
                                     unsigned int tamanho) {
  auto& pdf = *static_cast<TDocumentoPdf*>(documento);
  // Nothing may be thrown through cairo.
  try {
    pdf.fArquivo.Escrever(reinterpret_cast<const char*>(dados), tamanho);
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    pdf.fErroArquivo = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
}

void TDocumentoPdf::Conferir(cairo_status_t estado) {
  if (fErroArquivo) std::rethrow_exception(fErroArquivo);
  if (estado != CAIRO_STATUS_SUCCESS) {
    ErroAoGravar(fNome, QString::fromUtf8(cairo_status_to_string(estado)));
  }
}

void TDocumentoPdf::Escrever(const TItemPagina& item) {
  if (item.texto.isEmpty()) return;
  const TFonteRelatorio& fonte = FonteDoEstilo(item.estilo);
  fTexto.clear();
  bool substituido = false;
  const qreal largura = fonte.Percorrer(item.texto, [&](quint32 indice, qreal x) {
    fTexto.push_back({indice, x, 0});
    substituido = substituido || indice == fonte.Substituto();
  });
  const TPosicaoTexto posicao = PosicaoDoTexto(item, fonte, largura);
  if (posicao.escala == 1 && !substituido) {
    std::vector<cairo_glyph_t>& doEstilo = fGlifos[size_t(item.estilo)];
    for (const cairo_glyph_t& glifo : fTexto) {
      doEstilo.push_back({glifo.index, glifo.x + posicao.origem.x(), posicao.origem.y()});
    }
    return;
  }
  cairo_save(fCairo);
  cairo_translate(fCairo, posicao.origem.x(), posicao.origem.y());
  cairo_scale(fCairo, posicao.escala, 1);
  cairo_set_scaled_font(fCairo, fonte.Cairo());
  if (substituido) {
    EscreverComTexto(item.texto);
  } else {
    cairo_show_glyphs(fCairo, fTexto.data(), int(fTexto.size()));
  }
  cairo_restore(fCairo);
}

void TDocumentoPdf::EscreverComTexto(const QString& texto) {
  // One cluster a character, as each character is one glyph.
  const QByteArray utf8 = texto.toUtf8();
  fGrupos.clear();
  for (const char byte : utf8) {
    if ((uchar(byte) & 0xC0) != 0x80) fGrupos.push_back({0, 1});
    ++fGrupos.back().num_bytes;
  }
  // cairo refuses clusters that do not cover the glyphs, and stops the document with them.
  if (fGrupos.size() != fTexto.size()) {
    cairo_show_glyphs(fCairo, fTexto.data(), int(fTexto.size()));
    return;
  }
  cairo_show_text_glyphs(fCairo, utf8.constData(), int(utf8.size()), fTexto.data(),
                         int(fTexto.size()), fGrupos.data(), int(fGrupos.size()),
                         cairo_text_cluster_flags_t(0));
}

void TDocumentoPdf::Pagina(const TPagina& pagina, int paginas) {
  if (pagina.tamanho != fTamanho) {
    fTamanho = pagina.tamanho;
    cairo_pdf_surface_set_size(fSuperficie, fTamanho.width(), fTamanho.height());
  }
  for (const TItemPagina& item : pagina.itens) {
    if (item.estilo == TEstiloItem::Regua) {
      cairo_move_to(fCairo, item.caixa.left(), item.caixa.bottom());
      cairo_line_to(fCairo, item.caixa.right(), item.caixa.bottom());
      cairo_stroke(fCairo);
    } else {
      Escrever(item);
    }
  }
  Escrever(ItemRodape(pagina, paginas));
  for (size_t estilo = 0; estilo < fGlifos.size(); ++estilo) {
    std::vector<cairo_glyph_t>& glifos = fGlifos[estilo];
    if (glifos.empty()) continue;
    cairo_set_scaled_font(fCairo, FonteDoEstilo(TEstiloItem(estilo)).Cairo());
    cairo_show_glyphs(fCairo, glifos.data(), int(glifos.size()));
    glifos.clear();
  }
  cairo_show_page(fCairo);
  Conferir(cairo_status(fCairo));
}

void TDocumentoPdf::Concluir() {
  cairo_surface_finish(fSuperficie);
  Conferir(cairo_surface_status(fSuperficie));
  fArquivo.Concluir();
}
}  // namespace

void EscreverPdf(const TPaginasGravadas& paginas, const QString& titulo, const QString& arquivo) {
  TDocumentoPdf documento(arquivo, titulo);
  const int quantidade = paginas.Quantidade();
  for (int i = 0; i < quantidade; ++i) documento.Pagina(paginas.Pagina(i), quantidade);
  documento.Concluir();
}
