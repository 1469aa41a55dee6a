#!/usr/bin/env python3
"""Prints the lines of a report file as another program reads them: each row's non-empty cells
joined by a blank, one row a line. FORMAT is csv (python's csv module, semicolons), html (its
html.parser: each heading, paragraph and table row), xlsx (openpyxl, which refuses a malformed
cell; numbers as python writes them, whole ones without ".0") or paginas: the workbook's printed
pages, every sheet in order cut at its manual page breaks, the rows it repeats on top of every
page put above each page after its first, numbers as its cells' formats show them in Brazil, and
a form feed after each page, as pdftotext ends one. Arguments: FORMAT FILE [SHEET], the
workbook's sheet by its number from 1 (the active one when not given).
"""
import csv
import html.parser
import sys


def linha(celulas):
    return " ".join(c for c in celulas if c != "")


def numero_ou_texto(valor):
    if isinstance(valor, float):
        return str(int(valor)) if valor.is_integer() else repr(valor)
    return "" if valor is None else str(valor)


def como_mostrado(celula):
    """A cell's value as its format ("0", "0.00", "#,##0.000") shows it to a Brazilian."""
    valor = celula.value
    if not isinstance(valor, (int, float)) or isinstance(valor, bool):
        return numero_ou_texto(valor)
    formato = celula.number_format
    milhares = "," if formato.startswith("#,##") else ""
    texto = f"{valor:{milhares}.{len(formato.partition('.')[2])}f}"
    return texto.translate(str.maketrans(",.", ".,"))


def paginas_impressas(arquivo):
    import openpyxl

    for planilha in openpyxl.load_workbook(arquivo).worksheets:
        repetidas = []
        if planilha.print_title_rows:
            primeira, ultima = (int(r.strip("$")) for r in planilha.print_title_rows.split(":"))
            repetidas = list(planilha.iter_rows(min_row=primeira, max_row=ultima))
        quebras = {quebra.id for quebra in planilha.row_breaks.brk}
        for numero, registro in enumerate(planilha.iter_rows(), 1):
            print(linha(como_mostrado(celula) for celula in registro))
            if numero in quebras:
                print("\f")
                for repetida in repetidas:
                    print(linha(como_mostrado(celula) for celula in repetida))
        print("\f")


class LeitorHtml(html.parser.HTMLParser):
    LINHAS = {"tr", "h1", "p"}
    CELULAS = {"td", "th"}

    def __init__(self):
        super().__init__()
        self.celulas = None
        self.texto = None

    def handle_starttag(self, marca, atributos):
        if marca in self.LINHAS:
            self.celulas = []
        if marca in self.CELULAS or marca in self.LINHAS - {"tr"}:
            self.texto = ""

    def handle_endtag(self, marca):
        if marca in self.CELULAS or marca in self.LINHAS - {"tr"}:
            self.celulas.append(self.texto)
            self.texto = None
        if marca in self.LINHAS:
            print(linha(self.celulas))
            self.celulas = None

    def handle_data(self, dados):
        if self.texto is not None:
            self.texto += dados


formato, arquivo = sys.argv[1], sys.argv[2]
if formato == "csv":
    with open(arquivo, newline="", encoding="utf-8-sig") as entrada:
        for registro in csv.reader(entrada, delimiter=";"):
            print(linha(registro))
elif formato == "html":
    with open(arquivo, encoding="utf-8") as entrada:
        LeitorHtml().feed(entrada.read())
elif formato == "paginas":
    paginas_impressas(arquivo)
else:
    import openpyxl

    pasta = openpyxl.load_workbook(arquivo, read_only=True)
    planilha = pasta.worksheets[int(sys.argv[3]) - 1] if len(sys.argv) > 3 else pasta.active
    for registro in planilha.iter_rows(values_only=True):
        print(linha(numero_ou_texto(valor) for valor in registro))
