#include "viewer/SaidaXlsx.h"

#include "platform/Exception.h"
#include "viewer/ArquivoSaida.h"
#include "viewer/FormatoBrasileiro.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <xlsxwriter.h>

static_assert(TSaidaXlsx::kLinhasPorPlanilha == LXW_ROW_MAX);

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

lxw_format* Formato(lxw_workbook* pasta, const TColunaDefinicao& coluna, bool negrito) {
  lxw_format* formato = workbook_add_format(pasta);
  format_set_num_format(formato, CodigoFormato(coluna).constData());
  format_set_align(formato,
                   coluna.alinhamento == TAlinhamento::Direita ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
  if (negrito) format_set_bold(formato);
  return formato;
}
}  // namespace

TSaidaXlsx::TSaidaXlsx(const QString& arquivo, uint32_t linhasPorPlanilha)
    : fArquivo(arquivo.toUtf8()), fLinhasPorPlanilha(linhasPorPlanilha) {
  lxw_workbook_options opcoes{};
  opcoes.constant_memory = LXW_TRUE;
  opcoes.use_zip64 = LXW_TRUE;
  fPasta = workbook_new_opt(fArquivo.constData(), &opcoes);
  if (!fPasta) throw Exception(QStringLiteral("Não foi possível criar a planilha %1").arg(arquivo));
  fPlanilha = workbook_add_worksheet(fPasta, "Relatório");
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

void TSaidaXlsx::Conferir(int erro) const {
  if (erro == LXW_NO_ERROR) return;
  throw Exception(QStringLiteral("Erro ao gravar a planilha: %1")
                      .arg(QString::fromUtf8(lxw_strerror(lxw_error(erro)))));
}

void TSaidaXlsx::Texto(int coluna, const QString& texto, lxw_format* formato) {
  fTexto = texto.toStdString();
  Conferir(worksheet_write_string(fPlanilha, fLinha, lxw_col_t(coluna), fTexto.c_str(), formato));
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
  for (const TColunaDefinicao& coluna : colunas) {
    fFormatos.push_back(Formato(fPasta, coluna, false));
    fFormatosTotal.push_back(Formato(fPasta, coluna, true));
  }
  Texto(0, cabecalho.titulo, fTitulo);
  ++fLinha;
  for (const QString& linha : cabecalho.linhas) {
    Texto(0, linha, nullptr);
    ++fLinha;
  }
  ++fLinha;
  Titulos();
}

void TSaidaXlsx::Titulos() {
  for (qsizetype i = 0; i < fColunas.size(); ++i) {
    Conferir(
        worksheet_set_column(fPlanilha, lxw_col_t(i), lxw_col_t(i), fColunas[i].largura, nullptr));
    Texto(int(i), fColunas[i].titulo, fNegrito);
  }
  // The column titles stay in view while the lines scroll.
  worksheet_freeze_panes(fPlanilha, fLinha + 1, 0);
  ++fLinha;
}

void TSaidaXlsx::ProximaLinha(uint32_t linhas) {
  if (fLinha + linhas <= fLinhasPorPlanilha) return;
  ++fPlanilhas;
  const QByteArray nome = QStringLiteral("Relatório (%1)").arg(fPlanilhas).toUtf8();
  fPlanilha = workbook_add_worksheet(fPasta, nome.constData());
  if (!fPlanilha) {
    throw Exception(QStringLiteral("Não foi possível acrescentar a planilha %1").arg(fPlanilhas));
  }
  fLinha = 0;
  Titulos();
  for (const QString& titulo : fGrupos.Continuados()) {
    Texto(0, titulo, fNegrito);
    ++fLinha;
  }
}

void TSaidaXlsx::Grupo(const QString& titulo) {
  // The heading and its first line.
  ProximaLinha(2);
  Texto(0, titulo, fNegrito);
  ++fLinha;
  fGrupos.Abrir(titulo);
}

void TSaidaXlsx::Linha(std::span<const TCelula> celulas) {
  ProximaLinha();
  for (size_t i = 0; i < celulas.size(); ++i) {
    const TCelula& celula = celulas[i];
    if (celula.nula) continue;
    const TColunaDefinicao& coluna = fColunas[qsizetype(i)];
    if (const std::optional<TDecimalExato> numero = formato::Valor(coluna, celula.texto)) {
      Conferir(worksheet_write_number(fPlanilha, fLinha, lxw_col_t(i), numero->Aproximado(),
                                      FormatoNumero(i, numero->Escala(), false)));
    } else {
      // Texts, and values that are no finite number (NaN, Infinity), which no number cell holds.
      // The server's text is NUL-terminated: it goes as it stands.
      Conferir(worksheet_write_string(fPlanilha, fLinha, lxw_col_t(i), celula.texto.data(),
                                      fFormatos[i]));
    }
  }
  ++fLinha;
}

void TSaidaXlsx::Total(const QString& rotulo, std::span<const TDecimalExato> somas,
                       const QString& nota) {
  ProximaLinha();
  Texto(0, rotulo, fNegrito);
  for (size_t i = 0; i < somas.size(); ++i) {
    if (!fColunas[qsizetype(i)].total) continue;
    Conferir(worksheet_write_number(fPlanilha, fLinha, lxw_col_t(i), somas[i].Aproximado(),
                                    FormatoNumero(i, somas[i].Escala(), true)));
  }
  ++fLinha;
  if (!nota.isEmpty()) Aviso(nota);
  fGrupos.Fechar();
}

void TSaidaXlsx::Aviso(const QString& texto) {
  ProximaLinha();
  Texto(0, texto, nullptr);
  ++fLinha;
}

void TSaidaXlsx::Concluir() {
  lxw_workbook* pasta = fPasta;
  fPasta = nullptr;
  int erroSistema = 0;
  const int erro = Fechar(pasta, erroSistema);
  if (erro != LXW_NO_ERROR && erroSistema != 0) {
    ErroAoGravar(QString::fromUtf8(fArquivo), erroSistema);
  }
  Conferir(erro);
}
