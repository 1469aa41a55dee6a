#!/usr/bin/env python3
"""Prints how each sheet of an .xlsx workbook is set to print, as openpyxl reads it, one item a
line: "sheet <name>", "paper <code>", "orientation <portrait|landscape>", "fit <wide> <tall>" when
fitted to pages, "titles <rows printed on every page>", "footer <its centre>", then each column's
"width <letter> <width>".
"""
import sys

import openpyxl

for folha in openpyxl.load_workbook(sys.argv[1]).worksheets:
    print("sheet", folha.title)
    pagina = folha.page_setup
    print("paper", pagina.paperSize)
    print("orientation", pagina.orientation)
    ajuste = folha.sheet_properties.pageSetUpPr
    if ajuste is not None and ajuste.fitToPage:
        # An attribute left out is 1 page.
        print("fit", *(1 if paginas is None else paginas
                       for paginas in (pagina.fitToWidth, pagina.fitToHeight)))
    print("titles", folha.print_title_rows)
    print("footer", folha.oddFooter.center.text)
    for letra, coluna in sorted(folha.column_dimensions.items()):
        print("width", letra, coluna.width)
