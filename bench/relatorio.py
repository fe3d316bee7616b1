#!/usr/bin/env python3
"""relatorio.py RESULTADO.json...: the tables of BENCHMARKS.md from Google Benchmark's JSON.

Each benchmark is named GROUP/VARIANT[/ARGS]; within a group the variant "sqlite" (or
"instr_lower", or "10_clientes" for the start-up) is the baseline and every other variant is
ours. Medians of real time."""
import json
import sys
from collections import defaultdict

BASES = {"sqlite", "instr_lower", "10_clientes"}

# group: (target text, kind, limit); kinds: rate (items_per_second >= limit), ratio (ours/base
# <= limit), flat (ours at the largest size within limit x ours at the smallest), janela (ours
# <= 2 base + a constant that does not grow), bytes (counter bytes_por_cliente <= limit), none.
METAS = {
    "0_gerar": ("centenas de milhares de linhas/s", "rate", 2e5),
    "1a_partida": ("≤ 1,3× 10 clientes", "ratio", 1.3),
    "1b_partida_processo": ("≤ 1,3× 10 clientes", "ratio", 1.3),
    "1_abrir_tblClientes": ("≤ 1,5× sqlite", "ratio", 1.5),
    "2_RecordCount": ("constante", "flat", 2.0),
    "2_AbsolutePosition": ("constante", "flat", 2.0),
    "2_MoveLast_MoveFirst": ("constante", "flat", 2.0),
    "3_FindFirst_contem": ("≤ 1,15× varredura com contém só ASCII", "ratio", 1.15),
    "3b_funcao_contem": ("≤ 2× instr(lower())", "ratio", 2.0),
    "4_FindFirst_codigo": ("constante", "flat", 2.0),
    "5_situacao_do_cliente": ("≤ 1,3× SELECT *", "ratio", 1.3),
    "6_abrir_janela": ("≤ 1,2× chaves + constante", "janela", 1.2),
    "7_plano_de_12": ("≤ 2× sqlite", "ratio", 2.0),
    "7_pagamento_da_janela": ("≤ 2× sqlite", "ratio", 2.0),
    "8_grade_10000_abrir": ("—", "none", None),
    "8_grade_10000_rolar": ("—", "none", None),
    "9_memoria": ("≤ 20 bytes/cliente", "bytes", 20.0),
    "9b_memoria_devedores": ("≤ 40 bytes/cliente", "bytes", 40.0),
    "10_relatorio_de_devedores": ("≤ 1,0× sqlite", "ratio", 1.0),
}

UNIDADES = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def tempo(ns):
    if ns is None:
        return "—"
    for unidade, fator in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= fator:
            return f"{ns / fator:.3g} {unidade}".replace(".", ",")
    return f"{ns:.3g} ns".replace(".", ",")


def virgula(x):
    return f"{x:.2f}".replace(".", ",")


def milhar(n):
    return f"{n:,}".replace(",", ".")


def chave(run_name):
    partes = [p for p in run_name.split("/") if p != "real_time" and not p.startswith("iterations:")]
    grupo, variante, args = partes[0], partes[1] if len(partes) > 1 else "", partes[2:]
    return grupo, variante, "/".join(args)


def ler(caminhos):
    # medidas[clientes][(grupo, args)][variante] = (median ns, counters)
    medidas = defaultdict(lambda: defaultdict(dict))
    for caminho in caminhos:
        with open(caminho) as f:
            dados = json.load(f)
        clientes = int(dados["context"].get("zelmora_clientes", 0))
        for b in dados["benchmarks"]:
            if b.get("error_occurred"):
                continue
            mediana = b.get("aggregate_name") == "median"
            unica = b.get("run_type") == "iteration" and b.get("repetitions", 1) <= 1
            if not (mediana or unica):
                continue
            grupo, variante, args = chave(b.get("run_name", b["name"]))
            ns = b["real_time"] * UNIDADES[b.get("time_unit", "ns")]
            contadores = {k: v for k, v in b.items() if k in ("bytes_por_cliente", "pico_kB",
                                                                "pico_10_clientes_kB",
                                                                "items_per_second")}
            medidas[clientes][(grupo, args)][variante] = (ns, contadores)
    return medidas


def tabela_por_operacao(medidas):
    tamanhos = sorted(medidas)
    maior, menor = tamanhos[-1], tamanhos[0]
    linhas = [f"### {maior:,} clientes".replace(",", "."), "",
              "| Operação | Nosso | sqlite | Nosso/sqlite | Meta | Cumprida |",
              "|---|---|---|---|---|---|"]
    for (grupo, args), variantes in sorted(medidas[maior].items()):
        meta, tipo, limite = METAS.get(grupo, ("—", "none", None))
        base = next((variantes[v][0] for v in variantes if v in BASES), None)
        for variante, (ns, contadores) in sorted(variantes.items()):
            if variante in BASES:
                continue
            nome = f"{grupo}/{variante}" + (f" [{args}]" if args else "")
            razao = ns / base if base else None
            cumprida, nota = "—", ""
            if tipo == "ratio" and razao is not None:
                cumprida = "sim" if razao <= limite else "**não**"
            elif tipo == "flat":
                pequeno = medidas[menor].get((grupo, args), {}).get(variante)
                if pequeno and menor != maior:
                    cresce = ns / pequeno[0]
                    nota = f" ({virgula(cresce)}× de {milhar(menor)} a {milhar(maior)})"
                    cumprida = ("sim" if cresce <= limite else "**não**") + nota
            elif tipo == "janela" and base:
                constante = ns - limite * base
                pequeno = medidas[menor].get((grupo, args), {})
                if variante in pequeno and any(v in pequeno for v in BASES):
                    base_p = next(pequeno[v][0] for v in pequeno if v in BASES)
                    constante_p = pequeno[variante][0] - limite * base_p
                    ok = constante <= max(1.5 * constante_p, constante_p + 2e6)
                    cumprida = ("sim" if ok else "**não**") + \
                        f" (resto {tempo(max(constante, 0))}; com {milhar(menor)}: {tempo(max(constante_p, 0))})"
            elif tipo == "rate" and "items_per_second" in contadores:
                taxa = contadores["items_per_second"]
                cumprida = ("sim" if taxa >= limite else "**não**") + \
                    f" ({milhar(round(taxa))} linhas/s)"
            elif tipo == "bytes":
                por_cliente = contadores.get("bytes_por_cliente")
                if por_cliente is not None:
                    pico = contadores.get("pico_kB", 0) / 1024
                    pico_10 = contadores.get("pico_10_clientes_kB", 0) / 1024
                    cumprida = ("sim" if por_cliente <= limite else "**não**") + \
                        f" ({virgula(por_cliente)} bytes/cliente; pico {virgula(pico)} MiB " \
                        f"contra {virgula(pico_10)} MiB com 10 clientes)"
                ns = None  # the child processes' run time means nothing here
            linhas.append(f"| {nome} | {tempo(ns)} | {tempo(base)} | "
                          f"{'—' if razao is None else f'{razao:.2f}'.replace('.', ',')} | {meta} | {cumprida} |")
    return "\n".join(linhas)


def tabela_de_crescimento(medidas):
    tamanhos = sorted(medidas)
    if len(tamanhos) < 2:
        return ""
    cabecalho = " | ".join(f"{t:,}".replace(",", ".") for t in tamanhos)
    linhas = ["### Crescimento (mediana por tamanho, em clientes)", "",
              f"| Operação | {cabecalho} | maior/menor |", "|---|" + "---|" * (len(tamanhos) + 1)]
    operacoes = sorted({(g, a, v) for t in tamanhos for (g, a), vs in medidas[t].items() for v in vs})
    for grupo, args, variante in operacoes:
        valores = [medidas[t].get((grupo, args), {}).get(variante) for t in tamanhos]
        if sum(v is not None for v in valores) < 2:
            continue
        nome = f"{grupo}/{variante}" + (f" [{args}]" if args else "")
        presentes = [v[0] for v in valores if v]
        crescimento = f"{presentes[-1] / presentes[0]:.1f}×".replace(".", ",")
        celulas = " | ".join(tempo(v[0]) if v else "—" for v in valores)
        linhas.append(f"| {nome} | {celulas} | {crescimento} |")
    return "\n".join(linhas)


def main():
    medidas = ler(sys.argv[1:])
    if not medidas:
        sys.exit("nenhum resultado")
    print(tabela_por_operacao(medidas))
    print()
    print(tabela_de_crescimento(medidas))


if __name__ == "__main__":
    main()
