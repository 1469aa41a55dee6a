#include "viewer/SaidaXlsx.h"

#include "platform/Exception.h"
#include "viewer/FormatoBrasileiro.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
// Excel's limits for a sheet and a cell.
constexpr uint32_t kLinhasMaximas = 1048576;
constexpr qsizetype kCaracteresMaximos = 32767;
// Rows are deflated once this much XML is waiting.
constexpr size_t kLote = 64 * 1024;

// The styles every workbook has, before the columns' own: two per column, for lines and totals.
enum TEstiloFixo { kPadrao, kNegrito, kTitulo, kPrimeiroDaColuna };

// Excel's format code for a column: it shows the reader's own separators, which for Brazilians
// are the comma for decimals and the point for thousands.
QByteArray CodigoFormato(const TColunaDefinicao& coluna) {
  if (coluna.formato == TFormatoColuna::Decimal) {
    return coluna.decimais == 0 ? QByteArray("#,##0") : "#,##0." + QByteArray(coluna.decimais, '0');
  }
  return coluna.formato == TFormatoColuna::Inteiro ? QByteArray("0") : QByteArray("@");
}

// Excel's own number of a format code it knows, or 0.
int FormatoEmbutido(const QByteArray& codigo) {
  if (codigo == "0") return 1;
  if (codigo == "#,##0") return 3;
  if (codigo == "#,##0.00") return 4;
  if (codigo == "@") return 49;
  return 0;
}

std::string LetrasDaColuna(size_t coluna) {
  std::string letras;
  for (size_t n = coluna + 1; n > 0; n = (n - 1) / 26) {
    letras.insert(letras.begin(), char('A' + (n - 1) % 26));
  }
  return letras;
}

// A width in characters as Excel keeps it: the digits' width (7 pixels in the default font) and
// 5 pixels of margin, in 256ths of a character.
double LarguraExcel(double caracteres) {
  return std::floor((caracteres * 7 + 5) / 7 * 256) / 256;
}

std::string Decimal(double valor) {
  char texto[32];
  const auto fim = std::to_chars(texto, texto + sizeof texto, valor).ptr;
  return std::string(texto, fim);
}

// Text as XML character data. Characters XML cannot carry go as Excel's escapes (_x0001_).
void AcrescentarEscapado(std::string& xml, std::string_view texto) {
  for (const char c : texto) {
    switch (c) {
      case '&':
        xml += "&amp;";
        break;
      case '<':
        xml += "&lt;";
        break;
      case '>':
        xml += "&gt;";
        break;
      case '\t':
      case '\n':
      case '\r':
        xml += c;
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "_x%04X_", unsigned(c));
          xml += escape;
        } else {
          xml += c;
        }
    }
  }
}

std::string Estilos(const QList<TColunaDefinicao>& colunas) {
  std::vector<QByteArray> codigos;  // the format codes Excel does not know, numbered from 164
  std::string formatosCelula;
  const auto formato = [&](const TColunaDefinicao& coluna, int fonte) {
    const QByteArray codigo = CodigoFormato(coluna);
    int numero = FormatoEmbutido(codigo);
    if (numero == 0) {
      auto achado = std::find(codigos.begin(), codigos.end(), codigo);
      if (achado == codigos.end()) achado = codigos.insert(codigos.end(), codigo);
      numero = 164 + int(achado - codigos.begin());
    }
    formatosCelula +=
        "<xf numFmtId=\"" + std::to_string(numero) + "\" fontId=\"" + std::to_string(fonte) +
        "\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" "
        "applyFont=\"1\" applyAlignment=\"1\"><alignment horizontal=\"" +
        (coluna.alinhamento == TAlinhamento::Direita ? "right" : "left") + "\"/></xf>";
  };
  for (const TColunaDefinicao& coluna : colunas) {
    formato(coluna, 0);
    formato(coluna, 1);
  }
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  if (!codigos.empty()) {
    xml += "<numFmts count=\"" + std::to_string(codigos.size()) + "\">";
    for (size_t i = 0; i < codigos.size(); ++i) {
      xml += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"" +
             codigos[i].toStdString() + "\"/>";
    }
    xml += "</numFmts>";
  }
  xml +=
      "<fonts count=\"3\">"
      "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
      "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
      "<font><b/><sz val=\"14\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
      "</cellStyleXfs>"
      "<cellXfs count=\"" +
      std::to_string(kPrimeiroDaColuna + 2 * colunas.size()) +
      "\">"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
      "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
      "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>" +
      formatosCelula +
      "</cellXfs>"
      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
      "</styleSheet>";
  return xml;
}

// The parts around the sheet: what the package holds, the workbook and its one sheet.
constexpr std::string_view kTipos =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";
constexpr std::string_view kRelacoesPacote =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
constexpr std::string_view kPasta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView/></bookViews>"
    "<sheets><sheet name=\"Relatório\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
constexpr std::string_view kRelacoesPasta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";
}  // namespace

TSaidaXlsx::TSaidaXlsx(const QString& arquivo) : fZip(arquivo) {}

void TSaidaXlsx::Iniciar(const TCabecalhoRelatorio& cabecalho,
                         const QList<TColunaDefinicao>& colunas) {
  fColunas = colunas;
  for (qsizetype i = 0; i < colunas.size(); ++i) {
    fLetras.push_back(LetrasDaColuna(size_t(i)));
    fEstilos.push_back(kPrimeiroDaColuna + 2 * int(i));
    fEstilosTotal.push_back(kPrimeiroDaColuna + 2 * int(i) + 1);
  }
  fZip.Membro("[Content_Types].xml", kTipos);
  fZip.Membro("_rels/.rels", kRelacoesPacote);
  fZip.Membro("xl/workbook.xml", kPasta);
  fZip.Membro("xl/_rels/workbook.xml.rels", kRelacoesPasta);
  fZip.Membro("xl/styles.xml", Estilos(colunas));
  fZip.IniciarMembro("xl/worksheets/sheet1.xml");

  // The title, the header lines, a blank row and the column titles, which stay in view while the
  // lines scroll.
  const std::string acima = std::to_string(cabecalho.linhas.size() + 3);
  fXml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"" +
      acima + "\" topLeftCell=\"A" + std::to_string(cabecalho.linhas.size() + 4) +
      "\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/>"
      "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><cols>";
  for (qsizetype i = 0; i < colunas.size(); ++i) {
    const std::string numero = std::to_string(i + 1);
    fXml += "<col min=\"" + numero + "\" max=\"" + numero + "\" width=\"" +
            Decimal(LarguraExcel(colunas[i].largura)) + "\" customWidth=\"1\"/>";
  }
  fXml += "</cols><sheetData>";

  AbrirLinha();
  Texto(0, cabecalho.titulo, kTitulo);
  FecharLinha();
  for (const QString& linha : cabecalho.linhas) {
    AbrirLinha();
    Texto(0, linha, kPadrao);
    FecharLinha();
  }
  ++fLinha;
  AbrirLinha();
  for (qsizetype i = 0; i < colunas.size(); ++i) Texto(size_t(i), colunas[i].titulo, kNegrito);
  FecharLinha();
}

void TSaidaXlsx::AbrirLinha() {
  if (fLinha >= kLinhasMaximas) {
    throw Exception(QStringLiteral("O relatório passa de %L1 linhas, o máximo de uma planilha")
                        .arg(kLinhasMaximas));
  }
  fXml += "<row r=\"";
  fXml += std::to_string(fLinha + 1);
  fXml += "\">";
}

void TSaidaXlsx::FecharLinha() {
  fXml += "</row>";
  ++fLinha;
  if (fXml.size() >= kLote) {
    fZip.Escrever(fXml);
    fXml.clear();
  }
}

void TSaidaXlsx::Celula(size_t coluna, int estilo, const char* tipo) {
  fXml += "<c r=\"";
  fXml += fLetras[coluna];
  fXml += std::to_string(fLinha + 1);
  fXml += '"';
  if (estilo != kPadrao) {
    fXml += " s=\"";
    fXml += std::to_string(estilo);
    fXml += '"';
  }
  fXml += tipo;
}

void TSaidaXlsx::Texto(size_t coluna, std::string_view texto, int estilo) {
  if (qsizetype(texto.size()) > kCaracteresMaximos &&
      QString::fromUtf8(texto.data(), qsizetype(texto.size())).size() > kCaracteresMaximos) {
    throw Exception(
        QStringLiteral("Erro ao gravar a planilha: um texto passa de %L1 caracteres, o máximo "
                       "de uma célula")
            .arg(kCaracteresMaximos));
  }
  Celula(coluna, estilo, " t=\"inlineStr\"><is><t");
  // Spaces at either end are kept only when the text says so.
  const bool espacos = !texto.empty() && (std::isspace(static_cast<unsigned char>(texto.front())) ||
                                          std::isspace(static_cast<unsigned char>(texto.back())));
  fXml += espacos ? " xml:space=\"preserve\">" : ">";
  AcrescentarEscapado(fXml, texto);
  fXml += "</t></is></c>";
}

void TSaidaXlsx::Texto(size_t coluna, const QString& texto, int estilo) {
  const QByteArray utf8 = texto.toUtf8();
  Texto(coluna, std::string_view(utf8.constData(), size_t(utf8.size())), estilo);
}

void TSaidaXlsx::Numero(size_t coluna, double valor, int estilo) {
  Celula(coluna, estilo, "><v>");
  char texto[32];
  fXml.append(texto, std::to_chars(texto, texto + sizeof texto, valor).ptr);
  fXml += "</v></c>";
}

void TSaidaXlsx::Grupo(const QString& titulo) {
  AbrirLinha();
  Texto(0, titulo, kNegrito);
  FecharLinha();
}

void TSaidaXlsx::Linha(std::span<const TCelula> celulas) {
  AbrirLinha();
  for (size_t i = 0; i < celulas.size(); ++i) {
    const TCelula& celula = celulas[i];
    if (celula.nula) continue;
    if (fColunas[qsizetype(i)].formato == TFormatoColuna::Texto) {
      Texto(i, celula.texto, fEstilos[i]);
    } else {
      Numero(i, formato::Numero(celula.texto), fEstilos[i]);
    }
  }
  FecharLinha();
}

void TSaidaXlsx::Total(const QString& rotulo, std::span<const double> somas) {
  AbrirLinha();
  // A sum in the first column takes the label's place.
  if (!fColunas.front().total) Texto(0, rotulo, kNegrito);
  for (size_t i = 0; i < somas.size(); ++i) {
    if (fColunas[qsizetype(i)].total) Numero(i, somas[i], fEstilosTotal[i]);
  }
  FecharLinha();
}

void TSaidaXlsx::Concluir() {
  fXml += "</sheetData></worksheet>";
  fZip.Escrever(fXml);
  fXml.clear();
  fZip.ConcluirMembro();
  fZip.Concluir();
}
