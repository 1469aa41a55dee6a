#!/usr/bin/env python3
"""Prints the lines of a report file as another program reads them: each row's non-empty cells
joined by a blank, one row a line. FORMAT is csv (python's csv module, semicolons), html (its
html.parser: each heading, paragraph and table row) or xlsx (openpyxl, which refuses a malformed
cell; numbers as python writes them, whole ones without ".0"). Arguments: FORMAT FILE [SHEET],
the workbook's sheet by its number from 1 (the active one when not given).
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
else:
    import openpyxl

    pasta = openpyxl.load_workbook(arquivo, read_only=True)
    planilha = pasta.worksheets[int(sys.argv[3]) - 1] if len(sys.argv) > 3 else pasta.active
    for registro in planilha.iter_rows(values_only=True):
        print(linha(numero_ou_texto(valor) for valor in registro))
