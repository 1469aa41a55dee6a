#!/usr/bin/python3
"""Prints what python-docx reads in a .docx document, one item per line:

  folha <width>x<height> <retrato|paisagem>   the first section's page, in millimetres
  titulo <title>                              the document's title property
  p <text>                                    each paragraph before the table
  titulos <cells>                             a table row repeated at the top of every page
  junto <cells>                               a row kept on the page of the next one
  linha <cells>                               any other table row
  divisiveis <n>                              how many rows a page break may split
  rodape <text>                               the footer, a field shown as {PAGE}, {NUMPAGES}

Cells are joined by "|", a cell spanning several columns once; a right-aligned cell begins
with ">"; a tab and a line break inside a text show as \\t and \\n. Used by the tests to read
back what the viewer wrote with another program's reader.
"""
import sys

import docx
from docx.table import _Cell
from docx.text.paragraph import Paragraph
from docx.enum.section import WD_ORIENT
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml.ns import qn


def celula(cell):
    texto = cell.text.replace("\t", "\\t").replace("\n", "\\n")
    direita = any(p.alignment == WD_ALIGN_PARAGRAPH.RIGHT for p in cell.paragraphs)
    return (">" if direita else "") + texto


def linha(row):
    # Each of the row's cells once, a spanning one too; python-docx's row.cells would lay out the
    # whole table again for every row.
    celulas = [_Cell(tc, row.table) for tc in row._tr.tc_lst]
    repetida = row._tr.trPr is not None and row._tr.trPr.find(qn("w:tblHeader")) is not None
    paragrafos = [p for c in celulas for p in c.paragraphs]
    junto = paragrafos and all(p.paragraph_format.keep_with_next for p in paragrafos)
    tipo = "titulos" if repetida else "junto" if junto else "linha"
    return tipo + " " + "|".join(celula(c) for c in celulas)


def divisivel(row):
    return row._tr.trPr is None or row._tr.trPr.find(qn("w:cantSplit")) is None


def rodape(paragrafo):
    texto, resultado = "", False
    for run in paragrafo._p.iter(qn("w:r")):
        for filho in run:
            if filho.tag == qn("w:fldChar"):
                resultado = filho.get(qn("w:fldCharType")) == "separate"
            elif filho.tag == qn("w:instrText"):
                texto += "{" + filho.text.strip() + "}"
            elif filho.tag == qn("w:t") and not resultado:
                texto += filho.text
    return texto


documento = docx.Document(sys.argv[1])
secao = documento.sections[0]
print("folha %dx%d %s" % (round(secao.page_width.mm), round(secao.page_height.mm),
                          "paisagem" if secao.orientation == WD_ORIENT.LANDSCAPE else "retrato"))
print("titulo", documento.core_properties.title)
corpo = documento.element.body
for elemento in corpo:
    if elemento.tag == qn("w:p") and elemento.xpath("string(.)"):
        print("p", Paragraph(elemento, documento).text)
    elif elemento.tag == qn("w:tbl"):
        break
divisiveis = 0
for tabela in documento.tables:
    for row in tabela.rows:
        print(linha(row))
        divisiveis += divisivel(row)
print("divisiveis", divisiveis)
for paragrafo in secao.footer.paragraphs:
    print("rodape", rodape(paragrafo))
