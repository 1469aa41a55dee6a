/*
 * Writes a zip archive straight to disk, compressing as the data comes. A member goes through
 * IniciarMembro, some calls of Escrever and ConcluirMembro, or through Membro, which does the
 * three. Its local header is first written with zeros and patched at the end, so the file must be
 * seekable. What is learnt about the members stays in fMembros, whose last entry is the one being
 * written, until Concluir turns the list into the central directory. One zlib stream and one
 * output buffer serve all members in turn, so two can't be open at once.
 */
#include "viewer/ArquivoZip.h"

#include "platform/Exception.h"

#include <zlib.h>
#include <QDateTime>

#include <limits>

namespace {
// Deflated in steps of this size: the memory a member costs.
constexpr int kPasso = 64 * 1024;

// Zip numbers are little-endian, whatever the machine: 0x04034b50 goes out as the bytes 50 4B 03
// 04. Higher bits than the field holds are dropped without notice, so a caller must check the
// range first.
void Acrescentar16(QByteArray& bytes, quint64 valor) {
  bytes.append(char(valor & 0xFF)).append(char((valor >> 8) & 0xFF));
}
void Acrescentar32(QByteArray& bytes, quint64 valor) {
  Acrescentar16(bytes, valor & 0xFFFF);
  Acrescentar16(bytes, (valor >> 16) & 0xFFFF);
}

// Deflate at its fastest level: a workbook's XML repeats itself so much that the slower levels
// save little room for several times the work.
constexpr int kNivel = Z_BEST_SPEED;
}  // namespace

TArquivoZip::TArquivoZip(const QString& arquivo) : fArquivo(arquivo), fFluxo(new z_stream{}) {
  if (!fArquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw Exception(QStringLiteral("Não foi possível criar a planilha %1: %2")
                        .arg(arquivo, fArquivo.errorString()));
  }
  // The time in the zip's own form (from 1980, seconds halved).
  const QDateTime agora = QDateTime::currentDateTime();
  // Hours take the top 5 bits, minutes 6 and halved seconds 5: 14:30:10 gives 28672 + 960 + 5 =
  // 29637.
  fHora = quint16((agora.time().hour() << 11) | (agora.time().minute() << 5) |
                  (agora.time().second() / 2));
  // Years since 1980 take the top 7 bits, the month 4 and the day 5: 15 March 2024 gives 22528 +
  // 96 + 15 = 22639. Both values are taken once, so the members all carry the time the archive was
  // opened.
  fData = quint16(((agora.date().year() - 1980) << 9) | (agora.date().month() << 5) |
                  agora.date().day());
}

TArquivoZip::~TArquivoZip() {
  // Frees the stream of a member that was begun but not concluded. In the other cases the stream
  // has no state, and zlib only returns an error code that nobody needs.
  deflateEnd(fFluxo.get());
}

void TArquivoZip::Gravar(const QByteArray& bytes) {
  if (fArquivo.write(bytes) != bytes.size()) {
    throw Exception(QStringLiteral("Erro ao gravar a planilha: %1").arg(fArquivo.errorString()));
  }
}

void TArquivoZip::IniciarMembro(const QByteArray& nome) {
  TMembro membro;
  membro.nome = nome;
  // The header's offset, needed twice: to patch the header in ConcluirMembro and to point to it
  // from the directory.
  membro.inicio = quint64(fArquivo.pos());
  fMembros.push_back(membro);
  // The local header; its sizes and checksum are filled in when the member ends.
  QByteArray cabecalho;
  Acrescentar32(cabecalho, 0x04034b50);
  Acrescentar16(cabecalho, 20);  // version needed: deflate
  Acrescentar16(cabecalho, 0);   // flags
  Acrescentar16(cabecalho, 8);   // deflate
  Acrescentar16(cabecalho, fHora);
  Acrescentar16(cabecalho, fData);
  Acrescentar32(cabecalho, 0);  // checksum
  Acrescentar32(cabecalho, 0);  // compressed size
  Acrescentar32(cabecalho, 0);  // size
  Acrescentar16(cabecalho, quint64(nome.size()));
  Acrescentar16(cabecalho, 0);  // extra field
  cabecalho.append(nome);
  Gravar(cabecalho);
  // Raw deflate (no zlib header), as zip wants it.
  *fFluxo = z_stream{};
  if (deflateInit2(fFluxo.get(), kNivel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw Exception(QStringLiteral("Erro ao gravar a planilha: sem memória"));
  }
}

// Runs deflate until it has no more to give for now, passing each bufferful to the file. A full
// buffer may mean that output is still waiting, so it goes round again. With Z_FINISH it also goes
// on until zlib reports the end of the stream, without which the member could not be read back.
void TArquivoZip::Deflacionar(int descarga) {
  int resultado = Z_OK;
  do {
    fSaida.resize(kPasso);
    fFluxo->next_out = reinterpret_cast<Bytef*>(fSaida.data());
    fFluxo->avail_out = uInt(kPasso);
    resultado = deflate(fFluxo.get(), descarga);
    fSaida.resize(kPasso - qsizetype(fFluxo->avail_out));
    fMembros.back().comprimido += quint64(fSaida.size());
    Gravar(fSaida);
  } while (fFluxo->avail_out == 0 || (descarga == Z_FINISH && resultado != Z_STREAM_END));
}

void TArquivoZip::Escrever(std::string_view dados) {
  TMembro& membro = fMembros.back();
  // The checksum and the size are of the bytes before compression and build up over the calls; the
  // 0 a TMembro starts with is also crc32's starting value.
  membro.crc =
      quint32(crc32(membro.crc, reinterpret_cast<const Bytef*>(dados.data()), uInt(dados.size())));
  membro.tamanho += dados.size();
  fFluxo->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
  fFluxo->avail_in = uInt(dados.size());
  Deflacionar(Z_NO_FLUSH);
}

void TArquivoZip::ConcluirMembro() {
  // No input is left: Escrever has consumed its own, and Z_FINISH only drives out what zlib still
  // holds.
  fFluxo->next_in = nullptr;
  fFluxo->avail_in = 0;
  Deflacionar(Z_FINISH);
  deflateEnd(fFluxo.get());
  const TMembro& membro = fMembros.back();
  const quint64 fim = quint64(fArquivo.pos());
  // Checked before the header is patched, as the fields have 32 bits and a larger value would be
  // cut to a wrong one. The end position also bounds the compressed size and the start.
  if (membro.tamanho > std::numeric_limits<quint32>::max() ||
      fim > std::numeric_limits<quint32>::max()) {
    throw Exception(QStringLiteral("A planilha passa de 4 GB, o máximo deste formato"));
  }
  QByteArray medidas;
  Acrescentar32(medidas, membro.crc);
  Acrescentar32(medidas, membro.comprimido);
  Acrescentar32(medidas, membro.tamanho);
  // The checksum is 14 bytes into the header, after the signature (4) and five 16-bit fields (10);
  // the two sizes follow it, in this order.
  fArquivo.seek(qint64(membro.inicio) + 14);
  Gravar(medidas);
  // Back to the end, or the next member would overwrite this one's data.
  fArquivo.seek(qint64(fim));
}

void TArquivoZip::Membro(const QByteArray& nome, std::string_view dados) {
  IniciarMembro(nome);
  Escrever(dados);
  ConcluirMembro();
}

// Goes last, after ConcluirMembro of the last member: the directory repeats the sizes and
// checksums, which are final only then.
void TArquivoZip::Concluir() {
  const quint64 inicio = quint64(fArquivo.pos());
  QByteArray diretorio;
  for (const TMembro& membro : fMembros) {
    Acrescentar32(diretorio, 0x02014b50);
    Acrescentar16(diretorio, 20);  // made by
    Acrescentar16(diretorio, 20);  // needed
    Acrescentar16(diretorio, 0);   // flags
    Acrescentar16(diretorio, 8);   // deflate
    Acrescentar16(diretorio, fHora);
    Acrescentar16(diretorio, fData);
    Acrescentar32(diretorio, membro.crc);
    Acrescentar32(diretorio, membro.comprimido);
    Acrescentar32(diretorio, membro.tamanho);
    Acrescentar16(diretorio, quint64(membro.nome.size()));
    Acrescentar16(diretorio, 0);  // extra field
    Acrescentar16(diretorio, 0);  // comment
    Acrescentar16(diretorio, 0);  // disk
    Acrescentar16(diretorio, 0);  // internal attributes
    Acrescentar32(diretorio, 0);  // external attributes
    Acrescentar32(diretorio, membro.inicio);
    diretorio.append(membro.nome);
  }
  // Taken before the end record is appended to the same buffer, as the record states the size of
  // the directory alone.
  const quint64 tamanho = quint64(diretorio.size());
  Acrescentar32(diretorio, 0x06054b50);
  Acrescentar16(diretorio, 0);  // this disk
  Acrescentar16(diretorio, 0);  // the directory's disk
  Acrescentar16(diretorio, fMembros.size());
  Acrescentar16(diretorio, fMembros.size());
  Acrescentar32(diretorio, tamanho);
  Acrescentar32(diretorio, inicio);
  Acrescentar16(diretorio, 0);  // comment
  Gravar(diretorio);
  if (!fArquivo.flush()) {
    throw Exception(QStringLiteral("Erro ao gravar a planilha: %1").arg(fArquivo.errorString()));
  }
  fArquivo.close();
}
