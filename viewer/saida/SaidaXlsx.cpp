#include "viewer/saida/SaidaXlsx.h"

#include "platform/Exception.h"
#include "viewer/montagem/FormatoBrasileiro.h"
#include "viewer/montagem/MontadorRelatorio.h"
#include "viewer/paginas/ModeloPagina.h"
#include "viewer/paginas/PaginacaoRelatorio.h"
#include "viewer/saida/ArquivoGravado.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

static_assert(TSaidaXlsx::kPaginasPorPlanilha == LXW_BREAKS_MAX + 1);
static_assert(std::is_same_v<lxw_row_t, uint32_t>);

namespace {
// Excel's format code for a column at its decimals (for a whole number's column, those of a value
// that has them, shown as the other formats show them): it shows the reader's own separators,
// which for Brazilians are the comma for decimals and the point for thousands.
QByteArray CodigoFormato(const TColunaDefinicao& coluna) {
  const QByteArray decimais =
      coluna.decimais == 0 ? QByteArray() : "." + QByteArray(coluna.decimais, '0');
  if (coluna.formato == TFormatoColuna::Decimal) return "#,##0" + decimais;
  return coluna.formato == TFormatoColuna::Inteiro ? "0" + decimais : QByteArray("@");
}

// Closes the workbook, which writes the file. libxlsxwriter prints its errors on standard error
// itself, where ours is the one line the user gets, so they go nowhere meanwhile; `erroSistema`
// gets the system's reason of a failure.
int Fechar(lxw_workbook* pasta, int& erroSistema) {
  std::fflush(stderr);
  const int erroPadrao = ::dup(STDERR_FILENO);
  const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ::dup2(nulo, STDERR_FILENO);
  ::close(nulo);
  errno = 0;
  const int erro = workbook_close(pasta);
  erroSistema = errno;
  std::fflush(stderr);
  ::dup2(erroPadrao, STDERR_FILENO);
  ::close(erroPadrao);
  return erro;
}

// The longest text a cell holds, in UTF-16 units as a spreadsheet counts them.
constexpr qsizetype kTextoMaximo = 32'767;

// Cuts a text too long for a cell to what one holds, on a whole character, ending with "…";
// says whether it did.
bool CortarTexto(QString& texto) {
  if (texto.size() <= kTextoMaximo) return false;
  qsizetype corte = kTextoMaximo - 1;
  if (texto[corte - 1].isHighSurrogate()) --corte;
  texto.truncate(corte);
  texto.append(u'…');
  return true;
}

// A spreadsheet keeps and shows at most 15 significant digits of a number cell: a value with more
// would read as another figure there, so it is written as its text instead.
bool MaisDigitosQueUmaPlanilha(const TDecimalExato& numero) {
  const std::string texto = numero.Texto();
  std::string_view digitos(texto);
  if (digitos.starts_with('-')) digitos.remove_prefix(1);
  std::string significativos;
  for (const char c : digitos) {
    if (c != '.' && (c != '0' || !significativos.empty())) significativos += c;
  }
  while (significativos.ends_with('0')) significativos.pop_back();
  return significativos.size() > 15;
}

// The paper's code in a workbook's page set-up.
constexpr uint8_t kA4 = 9;

// A row's height in points, as the library leaves it, and the title's, whose font is larger (the
// height a spreadsheet gives that font).
constexpr double kAlturaLinha = LXW_DEF_ROW_HEIGHT;
constexpr double kAlturaTitulo = 18.75;

// What a character of a column's width takes on paper at 100 %, at most: a digit of DejaVu Sans at
// 11 points, in which a spreadsheet shows its default Calibri where neither Calibri nor its metric
// twin Carlito is installed (Calibri's digit takes 5.25).
constexpr double kPontosPorCaractere = 7;

constexpr double kPontosPorPolegada = 72;

// Raises Exception with the library's reason when its call failed.
void Conferir(int erro) {
  if (erro == LXW_NO_ERROR) return;
  throw Exception(QStringLiteral("Erro ao gravar a planilha: %1")
                      .arg(QString::fromUtf8(lxw_strerror(lxw_error(erro)))));
}

// How much of each end of a part tells whether it is whole.
constexpr int kPonta = 256;

// An XML document closed: after its declaration, its first tag opens the root element, and its
// last tag closes it.
bool RaizFechada(const QByteArray& inicio, const QByteArray& fim) {
  qsizetype i = 0;
  if (inicio.startsWith("<?")) {
    i = inicio.indexOf("?>");
    if (i < 0) return false;
    i += 2;
  }
  while (i < inicio.size() && std::isspace(static_cast<unsigned char>(inicio[i]))) ++i;
  if (i >= inicio.size() || inicio[i] != '<') return false;
  qsizetype fimNome = i + 1;
  while (fimNome < inicio.size() && !std::isspace(static_cast<unsigned char>(inicio[fimNome])) &&
         inicio[fimNome] != '>' && inicio[fimNome] != '/') {
    ++fimNome;
  }
  return fim.trimmed().endsWith("</" + inicio.mid(i + 1, fimNome - i - 1) + '>');
}

// Counts a pattern in a text that comes in blocks, a match across two blocks included.
class TContagem {
 public:
  explicit TContagem(std::string_view padrao) : fPadrao(padrao) {}
  void Ler(std::string_view bloco) {
    fJanela.append(bloco);
    for (size_t i = fJanela.find(fPadrao); i != std::string::npos;
         i = fJanela.find(fPadrao, i + fPadrao.size())) {
      ++fVezes;
    }
    fJanela.erase(0, fJanela.size() - std::min(fJanela.size(), fPadrao.size() - 1));
  }
  uint64_t Vezes() const { return fVezes; }

 private:
  std::string_view fPadrao;
  std::string fJanela;  // what a match may still start in, then the block
  uint64_t fVezes = 0;
};

// What is wrong with a finished workbook as a reader would meet it, empty when nothing: every
// entry read back whole through minizip, its size and CRC checked; every XML part closed; and
// each sheet holding every cell written to it (`celulas`, per sheet). The library writes each part
// to a temporary file and puts into the zip whatever that file holds, without a word when a write
// failed: a part cut by a full disk is a sound zip entry, and once the disk has room again (the
// library frees the sheet's rows as it copies them) even its end is there, after the gap.
QString DefeitoDoPacote(const QByteArray& arquivo, const std::vector<uint64_t>& celulas) {
  const std::unique_ptr<void, decltype(&unzClose)> zip(unzOpen64(arquivo.constData()), &unzClose);
  if (!zip) return QStringLiteral("o arquivo não é um pacote zip legível");
  std::vector<char> bloco(64 * 1024);
  size_t planilhas = 0;
  int proxima = unzGoToFirstFile(zip.get());
  for (; proxima == UNZ_OK; proxima = unzGoToNextFile(zip.get())) {
    char nome[256];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip.get(), &info, nome, sizeof nome, nullptr, 0, nullptr, 0) !=
            UNZ_OK ||
        unzOpenCurrentFile(zip.get()) != UNZ_OK) {
      break;
    }
    const QString parte = QString::fromUtf8(nome);
    QByteArray inicio, fim;
    TContagem celulasLidas("<c r=\"");
    ZPOS64_T lidos = 0;
    int lido = 0;
    while ((lido = unzReadCurrentFile(zip.get(), bloco.data(), unsigned(bloco.size()))) > 0) {
      if (inicio.size() < kPonta) {
        inicio.append(bloco.data(), std::min(lido, kPonta - int(inicio.size())));
      }
      fim.append(bloco.data() + std::max(0, lido - kPonta), std::min(lido, kPonta));
      fim = fim.right(kPonta);
      celulasLidas.Ler(std::string_view(bloco.data(), size_t(lido)));
      lidos += ZPOS64_T(lido);
    }
    // The CRC is compared only once the entry was read to its end.
    if (unzCloseCurrentFile(zip.get()) != UNZ_OK || lido < 0 || lidos != info.uncompressed_size) {
      return QStringLiteral("a parte %1 da planilha está danificada").arg(parte);
    }
    const QString incompleta = QStringLiteral("a parte %1 da planilha ficou incompleta").arg(parte);
    if ((parte.endsWith(u".xml") || parte.endsWith(u".rels")) && !RaizFechada(inicio, fim)) {
      return incompleta;
    }
    if (parte.startsWith(u"xl/worksheets/sheet")) {
      // Numbered from 1 in the order the sheets were added.
      const uint numero = parte.mid(19).section(u'.', 0, 0).toUInt();
      if (numero == 0 || numero > celulas.size() || celulasLidas.Vezes() != celulas[numero - 1]) {
        return incompleta;
      }
      ++planilhas;
    }
  }
  if (proxima != UNZ_END_OF_LIST_OF_FILE || planilhas != celulas.size()) {
    return QStringLiteral("o índice do pacote zip está danificado");
  }
  return QString();
}

lxw_format* Formato(lxw_workbook* pasta, const TColunaDefinicao& coluna, bool negrito) {
  lxw_format* formato = workbook_add_format(pasta);
  format_set_num_format(formato, CodigoFormato(coluna).constData());
  format_set_align(formato,
                   coluna.alinhamento == TAlinhamento::Direita ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
  if (negrito) format_set_bold(formato);
  return formato;
}
}  // namespace

TSaidaXlsx::TSaidaXlsx(const QString& arquivo, int paginasPorPlanilha)
    : fArquivo(arquivo.toUtf8()),
      fPastaTemporaria(QFile::encodeName(QFileInfo(arquivo).absolutePath())),
      fPaginasPorPlanilha(paginasPorPlanilha) {
  lxw_workbook_options opcoes{};
  opcoes.constant_memory = LXW_TRUE;
  opcoes.use_zip64 = LXW_TRUE;
  // The library's temporary files go beside the workbook, where its own hidden name already
  // proved the folder writable, rather than to a temporary folder that may be small, and on the
  // same disk the checks below see fill.
  opcoes.tmpdir = fPastaTemporaria.data();
  fPasta = workbook_new_opt(fArquivo.constData(), &opcoes);
  if (!fPasta) throw Exception(QStringLiteral("Não foi possível criar a planilha %1").arg(arquivo));
  NovaPlanilha("Relatório");
  fNegrito = workbook_add_format(fPasta);
  format_set_bold(fNegrito);
  fTitulo = workbook_add_format(fPasta);
  format_set_bold(fTitulo);
  format_set_font_size(fTitulo, 14);
}

TSaidaXlsx::~TSaidaXlsx() {
  // A workbook left unfinished (an error, a cancel) is closed all the same: that frees it and its
  // temporary files; the caller removes the file.
  int erroSistema = 0;
  if (fPasta) Fechar(fPasta, erroSistema);
}

void TSaidaXlsx::Celula(int erro) {
  // In constant-memory mode the rows go to the sheet's temporary file, whose failed writes the
  // library does not report: the file's error flag tells, and errno why, right after the call.
  if (std::FILE* linhas = fPlanilha->optimize_tmpfile; linhas && ::ferror_unlocked(linhas)) {
    ErroAoGravar(QString::fromUtf8(fArquivo));
  }
  Conferir(erro);
  ++fCelulas.back();
}

void TSaidaXlsx::NovaPlanilha(const QString& nome) {
  fPlanilha = workbook_add_worksheet(fPasta, nome.toUtf8().constData());
  if (!fPlanilha) {
    throw Exception(QStringLiteral("Não foi possível acrescentar a planilha %1").arg(nome));
  }
  fCelulas.push_back(0);
  fLinha = 0;
  fPaginasNaPlanilha = 1;
  fAlturaPagina = 0;
  fMaiorAltura = 0;
}

bool TSaidaXlsx::Texto(int coluna, QString texto, lxw_format* formato) {
  // The library writes no cell for an empty text without a format.
  if (texto.isEmpty() && !formato) return false;
  const bool cortado = CortarTexto(texto);
  fTexto = texto.toStdString();
  Celula(worksheet_write_string(fPlanilha, fLinha, lxw_col_t(coluna), fTexto.c_str(), formato));
  return cortado;
}

lxw_format* TSaidaXlsx::FormatoNumero(size_t coluna, int escala, bool negrito) {
  if (escala == fColunas[qsizetype(coluna)].decimais) {
    return (negrito ? fFormatosTotal : fFormatos)[coluna];
  }
  lxw_format*& formato = fFormatosEscala[{coluna, escala, negrito}];
  if (!formato) {
    TColunaDefinicao definicao = fColunas[qsizetype(coluna)];
    definicao.decimais = escala;
    formato = Formato(fPasta, definicao, negrito);
  }
  return formato;
}

void TSaidaXlsx::Iniciar(const TCabecalhoRelatorio& cabecalho,
                         const QList<TColunaDefinicao>& colunas) {
  fColunas = colunas;
  fMaiores.assign(size_t(colunas.size()), {});
  fFolha = DisporColunas(colunas).tamanho;
  fQuebra = TQuebraPaginas(TPaginacaoRelatorio::LinhasPorPagina(cabecalho, colunas));
  for (const TColunaDefinicao& coluna : colunas) {
    fFormatos.push_back(Formato(fPasta, coluna, false));
    fFormatosTotal.push_back(Formato(fPasta, coluna, true));
  }
  Conferir(worksheet_set_row(fPlanilha, fLinha, kAlturaTitulo, nullptr));
  Texto(0, cabecalho.titulo, fTitulo);
  Avancar(kAlturaTitulo);
  for (const QString& linha : cabecalho.linhas) {
    Texto(0, linha, nullptr);
    Avancar();
  }
  Avancar();
  Titulos();
}

void TSaidaXlsx::Avancar(double altura) {
  ++fLinha;
  fAlturaPagina += altura;
}

void TSaidaXlsx::Avancar() {
  Avancar(kAlturaLinha);
}

void TSaidaXlsx::Titulos() {
  for (qsizetype i = 0; i < fColunas.size(); ++i) Texto(int(i), fColunas[i].titulo, fNegrito);
  // The column titles stay in view while the lines scroll, and head every printed page.
  worksheet_freeze_panes(fPlanilha, fLinha + 1, 0);
  Conferir(worksheet_repeat_rows(fPlanilha, fLinha, fLinha));
  // Printed as the PDF is: on A4, turned when the columns need it, with its margins (the
  // footer's in the bottom one), the page's number at its foot.
  worksheet_set_paper(fPlanilha, kA4);
  if (fFolha.width() > fFolha.height()) worksheet_set_landscape(fPlanilha);
  const double margem = kMargem / kPontosPorPolegada;
  worksheet_set_margins(fPlanilha, margem, margem, margem, 2 * margem);
  lxw_header_footer_options rodape{};
  rodape.margin = margem;
  Conferir(worksheet_set_footer_opt(fPlanilha, "&CPágina &P de &N", &rodape));
  Avancar();
}

double TSaidaXlsx::Largura(qsizetype coluna) const {
  const TColunaDefinicao& definicao = fColunas[coluna];
  const TMaiorNumero& maior = fMaiores[size_t(coluna)];
  const bool decimal = definicao.formato == TFormatoColuna::Decimal;
  // A whole number's column shows the decimals of a value that has them.
  const int decimais = std::max(decimal ? definicao.decimais : 0, maior.decimais);
  // Rounded as shown: 999,9996 with three places reads 1.000,000.
  const double escala = std::pow(10.0, decimais);
  const double mostrado = std::round(maior.absoluto * escala) / escala;
  int digitos = 1;
  while (digitos < 400 && mostrado >= std::pow(10.0, digitos)) ++digitos;
  const int caracteres = digitos + (decimal ? (digitos - 1) / 3 : 0) +
                         (decimais > 0 ? decimais + 1 : 0) + (maior.negativo ? 1 : 0);
  // One more for the cell's margins; a spreadsheet's column holds 255 at most.
  return std::min(std::max({double(definicao.largura), double(definicao.titulo.size()),
                            double(caracteres + 1)}),
                  255.0);
}

uint16_t TSaidaXlsx::Escala(double largura) const {
  const double cabe = std::min((fFolha.width() - 2 * kMargem) / largura,
                               (fFolha.height() - 3 * kMargem) / fMaiorAltura);
  // A percent less for the programs' own rounding of widths and heights; a spreadsheet prints
  // at 10 % to 400 %.
  return uint16_t(std::clamp(std::floor(99 * cabe), 10.0, 100.0));
}

void TSaidaXlsx::ConcluirPlanilha() {
  double largura = 0;
  for (qsizetype i = 0; i < fColunas.size(); ++i) {
    const double caracteres = Largura(i);
    Conferir(worksheet_set_column(fPlanilha, lxw_col_t(i), lxw_col_t(i), caracteres, nullptr));
    // One more for the cell's margins.
    largura += (caracteres + 1) * kPontosPorCaractere;
  }
  fMaiores.assign(fMaiores.size(), {});
  if (!fQuebras.empty()) {
    fQuebras.push_back(0);  // the list's end
    Conferir(worksheet_set_h_pagebreaks(fPlanilha, fQuebras.data()));
    fQuebras.clear();
  }
  fMaiorAltura = std::max(fMaiorAltura, fAlturaPagina);
  worksheet_set_print_scale(fPlanilha, Escala(largura));
}

void TSaidaXlsx::Numero(size_t coluna, const TDecimalExato& numero, bool negrito) {
  const double valor = numero.Aproximado();
  TMaiorNumero& maior = fMaiores[coluna];
  maior.absoluto = std::max(maior.absoluto, std::fabs(valor));
  maior.negativo = maior.negativo || valor < 0;
  maior.decimais = std::max(maior.decimais, numero.Escala());
  lxw_format* formato = FormatoNumero(coluna, numero.Escala(), negrito);
  if (MaisDigitosQueUmaPlanilha(numero)) {
    Texto(int(coluna), formato::NumeroNaColuna(fColunas[qsizetype(coluna)], numero, true), formato);
    return;
  }
  Celula(worksheet_write_number(fPlanilha, fLinha, lxw_col_t(coluna), valor, formato));
}

void TSaidaXlsx::Colocar(const TQuebraPaginas::TLugar& lugar) {
  if (!lugar.novaPagina) return;
  if (fPaginasNaPlanilha < fPaginasPorPlanilha) {
    // Every page after a break opens with the column titles, repeated.
    fMaiorAltura = std::max(fMaiorAltura, fAlturaPagina);
    fAlturaPagina = kAlturaLinha;
    fQuebras.push_back(fLinha);
    ++fPaginasNaPlanilha;
    return;
  }
  ConcluirPlanilha();
  ++fPlanilhas;
  NovaPlanilha(QStringLiteral("Relatório (%1)").arg(fPlanilhas));
  Titulos();
  for (const QString& titulo : lugar.continuados) {
    Texto(0, titulo, fNegrito);
    Avancar();
  }
}

void TSaidaXlsx::Grupo(const QString& titulo) {
  Colocar(fQuebra.Grupo(titulo));
  Texto(0, titulo, fNegrito);
  Avancar();
}

void TSaidaXlsx::Linha(std::span<const TCelula> celulas) {
  Colocar(fQuebra.Linha());
  QStringList cortadas;
  for (size_t i = 0; i < celulas.size(); ++i) {
    const TCelula& celula = celulas[i];
    if (celula.nula) continue;
    const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
    if (const std::optional<TDecimalExato> numero = formato::Valor(coluna, celula.texto)) {
      Numero(i, *numero, false);
    } else if (celula.texto.size() > size_t(kTextoMaximo)) {
      // UTF-8 takes at least a byte a character: only a text of more bytes can be too long.
      if (Texto(int(i), QString::fromUtf8(celula.texto), fFormatos[i])) {
        cortadas.append(coluna.titulo);
      }
    } else {
      // Texts, and values that are no finite number (NaN, Infinity), which no number cell holds.
      // The server's text is NUL-terminated: it goes as it stands.
      Celula(worksheet_write_string(fPlanilha, fLinha, lxw_col_t(i), celula.texto.data(),
                                    fFormatos[i]));
    }
  }
  Avancar();
  if (cortadas.isEmpty()) return;
  // Said on the row below, as a total's note says what it left out: a row of the workbook's own,
  // on its line's page.
  Texto(0,
        QStringLiteral("Texto cortado em %1: uma célula guarda até %L2 caracteres")
            .arg(cortadas.join(QStringLiteral(", ")))
            .arg(kTextoMaximo),
        nullptr);
  Avancar();
}

void TSaidaXlsx::Total(const QString& rotulo, std::span<const TDecimalExato> somas,
                       const QString& nota) {
  Colocar(fQuebra.Total(!nota.isEmpty()));
  // A sheet's cells span nothing: the label stands in the first of its columns.
  DisporTotal(
      fColunas, somas, [&](qsizetype) { Texto(0, rotulo, fNegrito); },
      [&](size_t i, const TDecimalExato* soma) {
        if (soma) Numero(i, *soma, true);
      });
  Avancar();
  if (!nota.isEmpty()) Aviso(nota);
}

void TSaidaXlsx::Aviso(const QString& texto) {
  Colocar(fQuebra.Aviso());
  Texto(0, texto, nullptr);
  Avancar();
}

void TSaidaXlsx::Concluir() {
  ConcluirPlanilha();
  lxw_workbook* pasta = fPasta;
  fPasta = nullptr;
  fPlanilha = nullptr;
  int erroSistema = 0;
  const int erro = Fechar(pasta, erroSistema);
  if (erro != LXW_NO_ERROR && erroSistema != 0) {
    ErroAoGravar(QString::fromUtf8(fArquivo), erroSistema);
  }
  Conferir(erro);
  if (const QString defeito = DefeitoDoPacote(fArquivo, fCelulas); !defeito.isEmpty()) {
    ErroAoGravar(QString::fromUtf8(fArquivo), defeito);
  }
}
