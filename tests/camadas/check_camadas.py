#!/usr/bin/env python3
"""Checks that every include of the program's and the viewer's code points down the layers.

    check_camadas.py <source root>

Prints each include that runs against the layers and exits 1 when there is one. The layers, from
the top: the program (app/) on report/ and lookup/, which are siblings, on common/; the viewer
(viewer/) beside that stack, on the platform only; platform/ui and platform/db beside each other
(the data-aware controls in ui/ read db/; db/ knows nothing of the widgets), on platform/'s own
units. libpq is included only in platform/db.
"""
import pathlib
import re
import sys

# Each folder and the folders its code may include, itself included. The longest matching
# prefix names a file's folder, so viewer/'s subfolders are the viewer.
PERMITIDAS = {
    "app": {"app", "report", "lookup", "common", "platform/ui", "platform/db", "platform"},
    "report": {"report", "common", "platform/ui", "platform/db", "platform"},
    "lookup": {"lookup", "common", "platform/ui", "platform/db", "platform"},
    "common": {"common", "platform/ui", "platform/db", "platform"},
    "viewer": {"viewer", "platform/ui", "platform/db", "platform"},
    "platform/ui": {"platform/ui", "platform/db", "platform"},
    "platform/db": {"platform/db", "platform"},
    "platform": {"platform"},
}
PASTAS = sorted(PERMITIDAS, key=len, reverse=True)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def pasta_de(caminho):
    for pasta in PASTAS:
        if caminho == pasta or caminho.startswith(pasta + "/"):
            return pasta
    return None


def violacoes(raiz):
    for arquivo in sorted(raiz.rglob("*")):
        if arquivo.suffix not in (".h", ".cpp"):
            continue
        relativo = arquivo.relative_to(raiz).as_posix()
        pasta = pasta_de(relativo)
        if pasta is None:
            continue
        texto = arquivo.read_text(encoding="utf-8", errors="replace")
        for marca, incluido in INCLUDE.findall(texto):
            if marca == "<":
                if incluido == "libpq-fe.h" and pasta != "platform/db":
                    yield f"{relativo}: libpq outside platform/db: <{incluido}>"
                continue
            destino = pasta_de(incluido)
            if destino is not None and destino not in PERMITIDAS[pasta]:
                yield f"{relativo}: {pasta} includes {destino}: \"{incluido}\""


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    encontradas = list(violacoes(pathlib.Path(sys.argv[1])))
    for violacao in encontradas:
        print(violacao)
    return 1 if encontradas else 0


if __name__ == "__main__":
    sys.exit(main())
