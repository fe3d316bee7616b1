#!/usr/bin/env python3
"""Writes, into PASTA, the build's compile database narrowed to the program's own sources.

Kept: every C++ file under the repository that is not a test, a benchmark, a fuzzing target or
generated in a build folder. Dropped from each command: the precompiled header g++ made, which
clang cannot read (every file includes what it uses, so it compiles without it).

Usage: fontes-do-programa.py RAIZ COMPILACAO PASTA; prints the files kept, one a line.
"""
import json
import os
import shlex
import sys

FORA_DO_PROGRAMA = {"tests", "bench", "fuzz"}


def sem_cabecalho_precompilado(argumentos):
    limpos = []
    pular = False
    for indice, argumento in enumerate(argumentos):
        if pular:
            pular = False
            continue
        seguinte = argumentos[indice + 1] if indice + 1 < len(argumentos) else ""
        if argumento == "-include" and seguinte.endswith("cmake_pch.hxx"):
            pular = True
            continue
        if argumento == "-Winvalid-pch":
            continue
        limpos.append(argumento)
    return limpos


def do_programa(arquivo, raiz, compilacao):
    arquivo = os.path.realpath(arquivo)
    if os.path.commonpath([arquivo, compilacao]) == compilacao:
        return False
    if os.path.commonpath([arquivo, raiz]) != raiz:
        return False
    partes = os.path.relpath(arquivo, raiz).split(os.sep)
    return partes[0] not in FORA_DO_PROGRAMA


def main():
    raiz, compilacao, pasta = (os.path.realpath(p) for p in sys.argv[1:4])
    with open(os.path.join(compilacao, "compile_commands.json"), encoding="utf-8") as entrada:
        comandos = json.load(entrada)
    mantidos = []
    for comando in comandos:
        arquivo = os.path.join(comando["directory"], comando["file"])
        if not do_programa(arquivo, raiz, compilacao):
            continue
        argumentos = comando.get("arguments") or shlex.split(comando["command"])
        mantidos.append({
            "directory": comando["directory"],
            "file": arquivo,
            "arguments": sem_cabecalho_precompilado(argumentos),
        })
    with open(os.path.join(pasta, "compile_commands.json"), "w", encoding="utf-8") as saida:
        json.dump(mantidos, saida)
    for comando in sorted(mantidos, key=lambda c: c["file"]):
        print(comando["file"])


if __name__ == "__main__":
    main()
