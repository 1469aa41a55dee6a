#!/usr/bin/env python3
"""Prints the cells of an .xlsx workbook's sheet, one per line: reference, type, value.

Arguments: the workbook, then the sheet's number (1, the first, when not given), whose name is
printed first as "sheet <name>".

Types: n (number), s (text, shared or inline), b, e, str. Also prints the frozen pane as
"pane <topLeftCell>" and each column width as "col <min>-<max> <width>". Used by the tests to
read back what the viewer wrote, with nothing but the standard library.
"""
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def texto(elemento):
    return "".join(t.text or "" for t in elemento.iter("{%s}t" % NS["m"]))


with zipfile.ZipFile(sys.argv[1]) as pasta:
    compartilhados = []
    if "xl/sharedStrings.xml" in pasta.namelist():
        raiz = ET.fromstring(pasta.read("xl/sharedStrings.xml"))
        compartilhados = [texto(si) for si in raiz.findall("m:si", NS)]
    numero = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    folhas = ET.fromstring(pasta.read("xl/workbook.xml")).findall("m:sheets/m:sheet", NS)
    print("sheets", len(folhas))
    print("sheet", folhas[numero - 1].get("name"))
    planilha = ET.fromstring(pasta.read("xl/worksheets/sheet%d.xml" % numero))
    for painel in planilha.iter("{%s}pane" % NS["m"]):
        print("pane", painel.get("topLeftCell"), painel.get("state"))
    for coluna in planilha.iter("{%s}col" % NS["m"]):
        print("col %s-%s %s" % (coluna.get("min"), coluna.get("max"), coluna.get("width")))
    for celula in planilha.iter("{%s}c" % NS["m"]):
        tipo = celula.get("t", "n")
        if tipo == "inlineStr":
            print(celula.get("r"), "s", texto(celula), sep="\t")
        elif tipo == "s":
            print(celula.get("r"), "s", compartilhados[int(celula.find("m:v", NS).text)], sep="\t")
        else:
            valor = celula.find("m:v", NS)
            print(celula.get("r"), tipo, "" if valor is None else valor.text, sep="\t")
