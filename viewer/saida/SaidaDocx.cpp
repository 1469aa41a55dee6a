#include "viewer/saida/SaidaDocx.h"

#include "platform/Exception.h"
#include "viewer/montagem/FormatoBrasileiro.h"
#include "viewer/montagem/MontadorRelatorio.h"
#include "viewer/paginas/ModeloPagina.h"
#include "viewer/saida/ArquivoGravado.h"

#include <minizip/zip.h>

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cmath>

namespace {
constexpr char kXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
#define TRV_W "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
#define TRV_REL "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

constexpr char kTipos[] =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

constexpr char kRelacoesPacote[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"" TRV_REL
    "/officeDocument\" Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
    "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
    "</Relationships>";

constexpr char kRelacoesDocumento[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"" TRV_REL
    "/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"" TRV_REL
    "/footer\" Target=\"footer1.xml\"/>"
    "</Relationships>";

// A font every word processor has, at the pages' 8 points, and no space between paragraphs.
constexpr char kEstilos[] =
    "<w:styles " TRV_W
    "><w:docDefaults><w:rPrDefault><w:rPr>"
    "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/>"
    "<w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/><w:lang w:val=\"pt-BR\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>"
    "</w:pPrDefault></w:docDefaults></w:styles>";

constexpr char kInicioDocumento[] = "<w:document " TRV_W " xmlns:r=\"" TRV_REL "\"><w:body>";
#undef TRV_REL

// A field of Word's, with the text a reader shows until it works the field out.
QByteArray Campo(const char* instrucao) {
  return QByteArray(
             "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
             "xml:space=\"preserve\"> ") +
         instrucao +
         " </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
         "<w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// "Página N de M" from Word's page fields, so each page gets its number as the word processor
// lays the document out.
QByteArray Rodape() {
  return "<w:ftr " TRV_W
         "><w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr>"
         "<w:r><w:t xml:space=\"preserve\">Página </w:t></w:r>" +
         Campo("PAGE") + "<w:r><w:t xml:space=\"preserve\"> de </w:t></w:r>" + Campo("NUMPAGES") +
         "</w:p></w:ftr>";
}
#undef TRV_W

// The document's XML leaves the buffer in pieces of this size.
constexpr qsizetype kTamanhoBuffer = 64 * 1024;

// Points to twentieths of a point, Word's page unit.
int Vigesimos(qreal pontos) {
  return int(std::lround(pontos * 20));
}

// A text XML-escaped, with every control character but tab and line feed (and U+FFFE, U+FFFF)
// left out: no XML may hold them, and Word refuses the file. Inside a run (`marcas`), a tab and a
// line break become Word's own marks.
void AcrescentarTexto(QByteArray& xml, QByteArrayView texto, bool marcas) {
  qsizetype inicio = 0;
  // Puts `troca` in place of the `bytes` bytes at `i` and goes on after them.
  const auto trocar = [&](qsizetype& i, qsizetype bytes, const char* troca) {
    xml += texto.sliced(inicio, i - inicio);
    xml += troca;
    inicio = i + bytes;
    i = inicio - 1;
  };
  const auto byte = [&](qsizetype i) { return i < texto.size() ? uchar(texto[i]) : uchar(0); };
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const uchar c = byte(i);
    if (c == '&') {
      trocar(i, 1, "&amp;");
    } else if (c == '<') {
      trocar(i, 1, "&lt;");
    } else if (c == '>') {
      trocar(i, 1, "&gt;");
    } else if (c == '\t' && marcas) {
      trocar(i, 1, "</w:t><w:tab/><w:t xml:space=\"preserve\">");
    } else if (c == '\n' && marcas) {
      trocar(i, 1, "</w:t><w:br/><w:t xml:space=\"preserve\">");
    } else if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      trocar(i, 1, "");
    } else if (c == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) {
      trocar(i, 2, "");  // the C1 controls, U+0080 to U+009F
    } else if (c == 0xEF && byte(i + 1) == 0xBF && (byte(i + 2) & 0xFE) == 0xBE) {
      trocar(i, 3, "");
    }
  }
  xml += texto.sliced(inicio);
}

// A run of text, bold or not, in the default size or another (in half points).
void AcrescentarRun(QByteArray& xml, QByteArrayView texto, bool negrito, int meiosPontos = 0) {
  xml += "<w:r>";
  if (negrito || meiosPontos) {
    xml += "<w:rPr>";
    if (negrito) xml += "<w:b/>";
    if (meiosPontos) xml += "<w:sz w:val=\"" + QByteArray::number(meiosPontos) + "\"/>";
    xml += "</w:rPr>";
  }
  xml += "<w:t xml:space=\"preserve\">";
  AcrescentarTexto(xml, texto, true);
  xml += "</w:t></w:r>";
}

QByteArray Paragrafo(const QString& texto, int meiosPontos, bool negrito) {
  QByteArray xml = "<w:p>";
  AcrescentarRun(xml, texto.toUtf8(), negrito, meiosPontos);
  return xml + "</w:p>";
}

// The date a zip entry carries.
zip_fileinfo InfoEntrada() {
  const QDateTime agora = QDateTime::currentDateTime();
  zip_fileinfo info{};
  info.tmz_date.tm_sec = uInt(agora.time().second());
  info.tmz_date.tm_min = uInt(agora.time().minute());
  info.tmz_date.tm_hour = uInt(agora.time().hour());
  info.tmz_date.tm_mday = uInt(agora.date().day());
  info.tmz_date.tm_mon = uInt(agora.date().month() - 1);
  info.tmz_date.tm_year = uInt(agora.date().year());
  return info;
}
}  // namespace

TSaidaDocx::TSaidaDocx(const QString& arquivo) : fArquivo(arquivo) {
  fZip = zipOpen64(QFile::encodeName(arquivo).constData(), APPEND_STATUS_CREATE);
  if (!fZip) {
    throw Exception(
        QStringLiteral("Não foi possível criar %1: %2").arg(arquivo, qt_error_string(errno)));
  }
  fBuffer.reserve(kTamanhoBuffer + 4096);
  Parte("[Content_Types].xml", kTipos);
  Parte("_rels/.rels", kRelacoesPacote);
  Parte("word/_rels/document.xml.rels", kRelacoesDocumento);
  Parte("word/styles.xml", kEstilos);
  Parte("word/footer1.xml", Rodape());
}

TSaidaDocx::~TSaidaDocx() {
  // A document left unfinished (an error, a cancel) is closed all the same, which frees it; the
  // caller removes the file.
  if (!fZip) return;
  if (fDocumentoAberto) zipCloseFileInZip(fZip);
  zipClose(fZip, nullptr);
}

void TSaidaDocx::Conferir(int erro) const {
  if (erro == ZIP_OK) return;
  if (erro == ZIP_ERRNO) ErroAoGravar(fArquivo);
  ErroAoGravar(fArquivo, QStringLiteral("erro %1 do minizip").arg(erro));
}

void TSaidaDocx::Parte(const char* nome, QByteArrayView xml) {
  const zip_fileinfo info = InfoEntrada();
  Conferir(zipOpenNewFileInZip64(fZip, nome, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_BEST_SPEED, 0));
  const QByteArray inteiro = kXml + xml.toByteArray();
  Conferir(zipWriteInFileInZip(fZip, inteiro.constData(), unsigned(inteiro.size())));
  Conferir(zipCloseFileInZip(fZip));
}

void TSaidaDocx::AbrirDocumento() {
  const zip_fileinfo info = InfoEntrada();
  // Zip64, as the document of a long report may pass 4 GB. The fastest deflate: XML this
  // repetitive already shrinks about tenfold at it, and the higher levels cost far more time.
  Conferir(zipOpenNewFileInZip64(fZip, "word/document.xml", &info, nullptr, 0, nullptr, 0, nullptr,
                                 Z_DEFLATED, Z_BEST_SPEED, 1));
  fDocumentoAberto = true;
  Escrever(kXml);
  Escrever(kInicioDocumento);
}

void TSaidaDocx::Escrever(QByteArrayView xml) {
  fBuffer += xml;
  if (fBuffer.size() >= kTamanhoBuffer) Descarregar();
}

void TSaidaDocx::Descarregar() {
  Conferir(zipWriteInFileInZip(fZip, fBuffer.constData(), unsigned(fBuffer.size())));
  fBuffer.clear();
}

void TSaidaDocx::FecharDocumento() {
  Descarregar();
  fDocumentoAberto = false;
  Conferir(zipCloseFileInZip(fZip));
}

void TSaidaDocx::AbrirLinha() {
  // A row is never split between two pages.
  fBuffer += "<w:tr><w:trPr><w:cantSplit/></w:trPr>";
}

void TSaidaDocx::Celula(QByteArrayView texto, bool direita, bool negrito, qsizetype colunas,
                        bool comAProxima) {
  fBuffer += "<w:tc>";
  if (colunas > 1) {
    fBuffer += "<w:tcPr><w:gridSpan w:val=\"" + QByteArray::number(colunas) + "\"/></w:tcPr>";
  }
  fBuffer += "<w:p>";
  if (direita || comAProxima) {
    fBuffer += "<w:pPr>";
    if (comAProxima) fBuffer += "<w:keepNext/>";
    if (direita) fBuffer += "<w:jc w:val=\"right\"/>";
    fBuffer += "</w:pPr>";
  }
  if (!texto.isEmpty()) AcrescentarRun(fBuffer, texto, negrito);
  fBuffer += "</w:p></w:tc>";
}

void TSaidaDocx::Iniciar(const TCabecalhoRelatorio& cabecalho,
                         const QList<TColunaDefinicao>& colunas) {
  fColunas = colunas;
  QByteArray propriedades =
      "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/"
      "package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>";
  AcrescentarTexto(propriedades, cabecalho.titulo.toUtf8(), false);
  propriedades += "</dc:title></cp:coreProperties>";
  Parte("docProps/core.xml", propriedades);

  // The page and the columns' widths as the pages of the PDF have them: the table fills the
  // printable width.
  const TFolhaColunas folha = DisporColunas(colunas);
  const int margem = Vigesimos(folha.margem);
  const qreal util = folha.tamanho.width() - 2 * folha.margem;
  const bool paisagem = folha.tamanho.width() > folha.tamanho.height();
  fSecao = QStringLiteral(
               "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rId2\"/>"
               "<w:pgSz w:w=\"%1\" w:h=\"%2\"%3/><w:pgMar w:top=\"%4\" "
               "w:right=\"%4\" w:bottom=\"%5\" w:left=\"%4\" w:header=\"%4\" "
               "w:footer=\"%4\" w:gutter=\"0\"/></w:sectPr>")
               .arg(QString::number(Vigesimos(folha.tamanho.width())),
                    QString::number(Vigesimos(folha.tamanho.height())),
                    paisagem ? QStringLiteral(" w:orient=\"landscape\"") : QString(),
                    QString::number(margem), QString::number(2 * margem))
               .toUtf8();

  AbrirDocumento();
  Escrever(Paragrafo(cabecalho.titulo, 26, true));
  for (const QString& linha : cabecalho.linhas) Escrever(Paragrafo(linha, 14, false));
  Escrever("<w:p/><w:tbl><w:tblPr><w:tblW w:w=\"" + QByteArray::number(Vigesimos(util)) +
           "\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>");
  for (const qreal largura : folha.larguras) {
    Escrever("<w:gridCol w:w=\"" + QByteArray::number(Vigesimos(largura)) + "\"/>");
  }
  // The column titles, repeated by the word processor at the top of every page.
  Escrever("</w:tblGrid><w:tr><w:trPr><w:cantSplit/><w:tblHeader/></w:trPr>");
  for (const TColunaDefinicao& coluna : colunas) {
    Celula(coluna.titulo.toUtf8(), coluna.alinhamento == TAlinhamento::Direita, true);
  }
  Escrever("</w:tr>");
}

void TSaidaDocx::Grupo(const QString& titulo) {
  // The word processor breaks the pages: the heading goes to the page of its first line.
  AbrirLinha();
  Celula(titulo.toUtf8(), false, true, fColunas.size(), true);
  Escrever("</w:tr>");
}

void TSaidaDocx::Linha(std::span<const TCelula> celulas) {
  AbrirLinha();
  for (size_t i = 0; i < celulas.size(); ++i) {
    const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
    Celula(formato::Celula(coluna, celulas[i], true).toUtf8(),
           coluna.alinhamento == TAlinhamento::Direita, false);
  }
  Escrever("</w:tr>");
}

void TSaidaDocx::Total(const QString& rotulo, std::span<const TDecimalExato> somas,
                       const QString& nota) {
  AbrirLinha();
  DisporTotal(
      fColunas, somas, [&](qsizetype colunas) { Celula(rotulo.toUtf8(), false, true, colunas); },
      [&](size_t i, const TDecimalExato* soma) {
        const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
        Celula(soma ? formato::NumeroNaColuna(coluna, *soma, true).toUtf8() : QByteArray(),
               coluna.alinhamento == TAlinhamento::Direita, true);
      });
  Escrever("</w:tr>");
  if (!nota.isEmpty()) Aviso(nota);
}

void TSaidaDocx::Aviso(const QString& texto) {
  AbrirLinha();
  Celula(texto.toUtf8(), false, false, fColunas.size());
  Escrever("</w:tr>");
}

void TSaidaDocx::Concluir() {
  // Word wants a paragraph between a table and the end of the body.
  Escrever("</w:tbl><w:p/>");
  Escrever(fSecao);
  Escrever("</w:body></w:document>");
  FecharDocumento();
  void* zip = fZip;
  fZip = nullptr;
  Conferir(zipClose(zip, nullptr));
}
