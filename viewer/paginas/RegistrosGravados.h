#pragma once

#include <QByteArray>
#include <QMutex>
#include <QTemporaryFile>
#include <vector>

// Records of bytes appended to a temporary file, with where each one starts, its length and
// checksum: memory holds 16 bytes a record, and any record is read back in one seek, only as it
// was written. One thread may add records while others read. The file goes with the object,
// however the process ends.
class TRegistrosGravados {
 public:
  // Raises Exception when the temporary file cannot be created.
  TRegistrosGravados();

  // Raises Exception with the system's reason when the disk cannot take the record.
  void Adicionar(const QByteArray& bytes);
  int Quantidade() const;
  // The record at `indice` (from 0), which must have been added. Raises Exception when the file
  // does not give it back as written.
  QByteArray Registro(int indice) const;

  // The error of a record that read back as something else than what was written.
  [[noreturn]] static void FalharLeitura();

 private:
  struct TInicio {
    qint64 inicio;
    qint32 tamanho;
    quint16 soma;
  };
  [[noreturn]] void Falhar(const QString& acao, int erro) const;

  mutable QMutex fTrava;
  mutable QTemporaryFile fArquivo;
  std::vector<TInicio> fInicios;
};
