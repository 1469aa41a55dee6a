#pragma once

#include "viewer/montagem/SaidaRelatorio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A Word document (.docx): the title and the header lines, then one table whose column titles
// repeat at the top of every page, with group headings, lines and totals as rows (a row never
// split across pages, a group heading kept on the page of its first line); A4 turned as
// the pages turn it, and "Página N de M" in the footer through Word's page fields, so the word
// processor numbers the pages it lays out. The document's XML goes through a small buffer
// straight into its deflate stream inside the package (minizip), so a report of any length
// costs the same memory.
class TSaidaDocx : public TSaidaRelatorio {
 public:
  explicit TSaidaDocx(const QString& arquivo);
  ~TSaidaDocx() override;
  TSaidaDocx(const TSaidaDocx&) = delete;
  TSaidaDocx& operator=(const TSaidaDocx&) = delete;

  void Iniciar(const TCabecalhoRelatorio& cabecalho,
               const QList<TColunaDefinicao>& colunas) override;
  void Grupo(const QString& titulo) override;
  void Linha(std::span<const TCelula> celulas) override;
  void Total(const QString& rotulo, std::span<const TDecimalExato> somas,
             const QString& nota) override;
  void Aviso(const QString& texto) override;
  void Concluir() override;

 private:
  // A part of the package written whole.
  void Parte(const char* nome, QByteArrayView xml);
  // The document's part: opened, then fed by Escrever through the buffer, then closed.
  void AbrirDocumento();
  void Escrever(QByteArrayView xml);
  void Descarregar();
  void FecharDocumento();
  // A row of the report's body, into the buffer.
  void AbrirLinha();
  // One cell of the current row, `colunas` wide, into the buffer; each row ends through Escrever,
  // which sends the buffer on once it is full. `comAProxima` keeps the row on the next one's page.
  void Celula(QByteArrayView texto, bool direita, bool negrito, qsizetype colunas = 1,
              bool comAProxima = false);
  void Conferir(int erro) const;

  QString fArquivo;
  void* fZip = nullptr;
  bool fDocumentoAberto = false;
  QByteArray fBuffer;
  QList<TColunaDefinicao> fColunas;
  QByteArray fSecao;  // the page's size, margins and footer, which close the document
};
