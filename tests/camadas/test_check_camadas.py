#!/usr/bin/env python3
"""The layer check finds each kind of upward include in a small tree, and only those."""
import pathlib
import subprocess
import sys

AQUI = pathlib.Path(__file__).resolve().parent
ESPERADAS = {
    'common/Comum.h: common includes lookup: "lookup/UnL.h"',
    'lookup/Busca.cpp: libpq outside platform/db: <libpq-fe.h>',
    'lookup/Busca.cpp: lookup includes report: "report/UnGerImpr.h"',
    'platform/db/Conexao.cpp: platform/db includes platform/ui: "platform/ui/Forms.h"',
    'report/Relatorio.cpp: report includes lookup: "lookup/UnL.h"',
    'viewer/saida/Saida.cpp: viewer includes common: "common/UnDM.h"',
}

resultado = subprocess.run([sys.executable, str(AQUI / "check_camadas.py"), str(AQUI / "violacoes")],
                           capture_output=True, text=True)
encontradas = set(resultado.stdout.splitlines())
if resultado.returncode != 1 or encontradas != ESPERADAS:
    print(f"exit {resultado.returncode}")
    print("missing:", *sorted(ESPERADAS - encontradas), sep="\n  ")
    print("unexpected:", *sorted(encontradas - ESPERADAS), sep="\n  ")
    sys.exit(1)
