#pragma once

#include "viewer/montagem/SaidaRelatorio.h"

#include <QString>
#include <QStringList>

// Where a report's pages break: the one decision by which the layout places the pieces of the
// PDF's, the preview's and the printer's pages, and the workbook breaks its printed pages. A
// page's body holds a number of lines, and every piece of it (a group heading, a line, a total, a
// note) takes one; a heading goes with its first line and a total with its note, to the next page
// when this one has not the room for both (a page that holds nothing yet takes them all the
// same); a page that starts inside groups opens with their headings, marked as going on, a line
// each.
class TQuebraPaginas {
 public:
  // Where a piece goes.
  struct TLugar {
    int linha = 0;  // on its page, from 0
    bool novaPagina = false;
    // On a new page: the headings it opens with, on the lines before `linha`.
    QStringList continuados;
  };

  explicit TQuebraPaginas(int linhasPorPagina = 0) : fLinhasPorPagina(linhasPorPagina) {}

  // The pieces of a report's body, in its order (see TSaidaRelatorio).
  TLugar Grupo(const QString& titulo);
  TLugar Linha() { return Reservar(1); }
  // A total; its note, when it has one, follows as an Aviso on the same page.
  TLugar Total(bool comNota);
  TLugar Aviso() { return Reservar(1); }

  int LinhasPorPagina() const { return fLinhasPorPagina; }
  int Pagina() const { return fPagina; }  // from 1

 private:
  // The first of `linhas` lines that stay together.
  TLugar Reservar(int linhas);

  int fLinhasPorPagina;
  int fPagina = 1;
  int fLinha = 0;  // the lines taken on the current page
  TGruposAbertos fGrupos;
};
