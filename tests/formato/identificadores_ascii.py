#!/usr/bin/env python3
"""Every identifier of the C++ code is ASCII: outside comments and string or character
literals, no byte above 0x7F. Lists what it finds as file:line and exits 1 if anything."""
import os
import re
import subprocess
import sys

# A comment, a raw string, a string or a character literal: what may hold accents.
LITERAL = re.compile(
    r'//[^\n]*'
    r'|/\*.*?\*/'
    r'|(?:u8|[uUL])?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"'
    r'|(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"'
    r"|(?<![0-9A-Fa-f])(?:u8|[uUL])?'(?:\\.|[^'\\\n])+'",
    re.S)


def fontes(raiz):
    try:
        saida = subprocess.run(
            ["git", "-c", "safe.directory=*", "ls-files", "-z", "--", "*.cpp", "*.h"],
            cwd=raiz, capture_output=True, check=True).stdout
        return [os.path.join(raiz, n) for n in saida.decode().split("\0") if n]
    except (OSError, subprocess.CalledProcessError):
        achados = []
        for pasta, subpastas, arquivos in os.walk(raiz):
            subpastas[:] = [s for s in subpastas if not s.startswith(("build", "."))]
            achados += [os.path.join(pasta, a) for a in arquivos if a.endswith((".cpp", ".h"))]
        return achados


def apagar_literais(texto):
    # Keeps the line breaks, so that a line number still points at the source.
    return LITERAL.sub(lambda m: re.sub(r"[^\n]", " ", m.group()), texto)


def main(raiz):
    falhas = 0
    for caminho in sorted(fontes(raiz)):
        with open(caminho, encoding="utf-8") as f:
            original = f.read()
        codigo = apagar_literais(original)
        for numero, linha in enumerate(codigo.split("\n"), 1):
            if re.search(r"[^\x00-\x7f]", linha):
                nomes = re.findall(r"\w*[^\x00-\x7f]\w*", linha)
                print(f"{os.path.relpath(caminho, raiz)}:{numero}: {' '.join(nomes)}")
                falhas += 1
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
