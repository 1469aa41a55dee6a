#!/usr/bin/env python3
"""What a search list must show, worked out apart from the program and the server.

    ordem_de_leitura.py TYPED LIMIT < TEXTS

Reads one text a line (UTF-8) and prints, one a line, the texts that hold the typed words in
order (each blank standing for any text between them, as the search window reads it), in the
order a Brazilian reads them: by the text composed (Unicode's NFC), in capitals, each accented
letter of Portuguese as its base letter; texts alike so far by their characters (the order of
the C collation); at most LIMIT of them.
"""
import sys
import unicodedata

BASES = {
    **dict.fromkeys("ÁÀÂÃÄáàâãä", "A"),
    **dict.fromkeys("ÉÈÊËéèêë", "E"),
    **dict.fromkeys("ÍÌÎÏíìîï", "I"),
    **dict.fromkeys("ÓÒÔÕÖóòôõö", "O"),
    **dict.fromkeys("ÚÙÛÜúùûü", "U"),
    **dict.fromkeys("Çç", "C"),
    **dict.fromkeys("Ññ", "N"),
}


def dobrado(texto):
    return "".join(BASES.get(c, c.upper()) for c in unicodedata.normalize("NFC", texto))


def contem_em_ordem(texto, palavras):
    inicio = 0
    for palavra in palavras:
        achada = texto.find(palavra, inicio)
        if achada < 0:
            return False
        inicio = achada + len(palavra)
    return True


def main():
    palavras = dobrado(sys.argv[1]).split()
    limite = int(sys.argv[2])
    textos = sys.stdin.buffer.read().decode("utf-8").split("\n")
    achados = [t for t in textos if t and contem_em_ordem(dobrado(t), palavras)]
    achados.sort(key=lambda t: (dobrado(t), t))
    sys.stdout.buffer.write("".join(t + "\n" for t in achados[:limite]).encode("utf-8"))


main()
