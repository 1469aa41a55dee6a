#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

struct z_stream_s;

// A zip file written as it goes: each member deflated while it is written, so a member of any
// size costs a buffer of memory. Members are written one at a time. Every size and offset must
// stay under 4 GiB (no zip64). Each step raises Exception when the file cannot take it.
class TArquivoZip {
 public:
  // The file must exist (it is emptied); raises Exception when it cannot be opened.
  explicit TArquivoZip(const QString& arquivo);
  ~TArquivoZip();
  TArquivoZip(const TArquivoZip&) = delete;
  TArquivoZip& operator=(const TArquivoZip&) = delete;

  void IniciarMembro(const QByteArray& nome);
  void Escrever(std::string_view dados);
  void ConcluirMembro();
  // A whole member at once.
  void Membro(const QByteArray& nome, std::string_view dados);
  // Writes the directory that ends the file.
  void Concluir();

 private:
  struct TMembro {
    QByteArray nome;
    quint32 crc = 0;
    quint64 comprimido = 0;
    quint64 tamanho = 0;
    quint64 inicio = 0;
  };

  void Deflacionar(int descarga);
  void Gravar(const QByteArray& bytes);

  QFile fArquivo;
  std::unique_ptr<z_stream_s> fFluxo;
  std::vector<TMembro> fMembros;
  QByteArray fSaida;  // the deflated bytes on their way to the file
  quint16 fHora = 0;
  quint16 fData = 0;
};
