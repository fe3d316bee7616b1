#!/usr/bin/env python3
"""relatorio.py SERVIDOR.json... [--arquivo ARQUIVO.json...]: the server store's tables of
BENCHMARKS.md from Google Benchmark's JSON (bancada_servidor's, one file per size).

Each benchmark is named GROUP/VARIANT[/ARGS]; the variant "libpq" (for the start-up,
"10_clientes") is the baseline, every other is ours. Medians of real time. With --arquivo, the
file store's JSON of the same sizes (from bench/executar.sh) adds its figures beside ours, for
the operations both measure."""
import json
import sys
from collections import defaultdict

BASES = {"libpq", "sqlite", "10_clientes"}

# group: (target text, kind, limit); kinds: ratio (ours/base <= limit), janela (ours <= 2 base
# + a constant that does not grow with the table), none.
METAS = {
    "1a_partida": ("≤ 1,3× 10 clientes", "ratio", 1.3),
    "1_abrir_tblClientes": ("≤ 1,5× libpq", "ratio", 1.5),
    "2_MoveLast_MoveFirst": ("—", "none", None),
    "3_FindFirst_contem": ("≤ 1,2× libpq", "ratio", 1.2),
    "4_FindFirst_codigo": ("≤ 2× libpq", "ratio", 2.0),
    "5_situacao_do_cliente": ("≤ 2× libpq", "ratio", 2.0),
    "6_abrir_janela": ("≤ 2× chaves + constante", "janela", 2.0),
    "7_plano_de_12": ("≤ 2× libpq", "ratio", 2.0),
    "7_pagamento_da_janela": ("≤ 2× libpq", "ratio", 2.0),
    "10_relatorio_de_devedores": ("≤ 1,0× libpq", "ratio", 1.0),
}

UNIDADES = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def tempo(ns):
    if ns is None:
        return "—"
    for unidade, fator in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= fator:
            return f"{ns / fator:.3g} {unidade}".replace(".", ",")
    return f"{ns:.3g} ns".replace(".", ",")


def razao(x):
    return "—" if x is None else f"{x:.2f}".replace(".", ",")


def milhar(n):
    return f"{n:,}".replace(",", ".")


def chave(run_name):
    partes = [p for p in run_name.split("/") if p != "real_time" and not p.startswith("iterations:")]
    grupo, variante, args = partes[0], partes[1] if len(partes) > 1 else "", partes[2:]
    return grupo, variante, "/".join(args)


def ler(caminhos):
    # medidas[clientes][(grupo, args)][variante] = median ns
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
            medidas[clientes][(grupo, args)][variante] = \
                b["real_time"] * UNIDADES[b.get("time_unit", "ns")]
    return medidas


def base_de(variantes):
    return next((variantes[v] for v in variantes if v in BASES), None)


def cumprida(medidas, grupo, args, variante, ns, base):
    meta, tipo, limite = METAS.get(grupo, ("—", "none", None))
    if tipo == "ratio" and base:
        return meta, "sim" if ns / base <= limite else "**não**"
    if tipo == "janela" and base:
        tamanhos = sorted(medidas)
        resto = ns - limite * base
        pequeno = medidas[tamanhos[0]].get((grupo, args), {})
        if tamanhos[0] == tamanhos[-1] or variante not in pequeno or base_de(pequeno) is None:
            return meta, f"— (resto {tempo(max(resto, 0))})"
        resto_p = pequeno[variante] - limite * base_de(pequeno)
        ok = resto <= max(1.5 * resto_p, resto_p + 2e6)
        return meta, ("sim" if ok else "**não**") + \
            f" (resto {tempo(max(resto, 0))}; com {milhar(tamanhos[0])}: {tempo(max(resto_p, 0))})"
    return meta, "—"


def tabela(medidas, arquivo):
    maior = max(medidas)
    do_arquivo = arquivo.get(maior, {}) if arquivo else {}
    linhas = [f"### {milhar(maior)} clientes", ""]
    if arquivo:
        linhas += ["| Operação | Arquivo: nosso | sqlite | razão | Servidor: nosso | libpq | razão "
                   "| Meta (servidor) | Cumprida |", "|---|---|---|---|---|---|---|---|---|"]
    else:
        linhas += ["| Operação | Nosso | libpq | Nosso/libpq | Meta | Cumprida |",
                   "|---|---|---|---|---|---|"]
    for (grupo, args), variantes in sorted(medidas[maior].items(),
                                           key=lambda kv: (int(kv[0][0].split("_")[0].rstrip("ab")),
                                                           kv[0])):
        base = base_de(variantes)
        for variante, ns in sorted(variantes.items()):
            if variante in BASES and len(variantes) > 1:
                continue
            if variante in BASES:  # a baseline of its own (3b): shown alone
                ns, base = None, ns
            nome = f"{grupo}/{variante}" + (f" [{args}]" if args else "")
            r = ns / base if ns is not None and base else None
            meta, ok = cumprida(medidas, grupo, args, variante, ns, base) if ns else ("—", "—")
            servidor = f"{tempo(ns)} | {tempo(base)} | {razao(r)}"
            if arquivo:
                a = do_arquivo.get((grupo, args), {})
                a_nosso, a_base = a.get(variante), base_de(a)
                a_r = a_nosso / a_base if a_nosso and a_base else None
                linhas.append(f"| {nome} | {tempo(a_nosso)} | {tempo(a_base)} | {razao(a_r)} | "
                              f"{servidor} | {meta} | {ok} |")
            else:
                linhas.append(f"| {nome} | {servidor} | {meta} | {ok} |")
    return "\n".join(linhas)


def crescimento(medidas):
    tamanhos = sorted(medidas)
    if len(tamanhos) < 2:
        return ""
    cabecalho = " | ".join(milhar(t) for t in tamanhos)
    linhas = ["### Crescimento (mediana por tamanho, em clientes)", "",
              f"| Operação | {cabecalho} | maior/menor |", "|---|" + "---|" * (len(tamanhos) + 1)]
    operacoes = sorted({(g, a, v) for t in tamanhos for (g, a), vs in medidas[t].items() for v in vs})
    for grupo, args, variante in operacoes:
        valores = [medidas[t].get((grupo, args), {}).get(variante) for t in tamanhos]
        if sum(v is not None for v in valores) < 2:
            continue
        presentes = [v for v in valores if v]
        nome = f"{grupo}/{variante}" + (f" [{args}]" if args else "")
        celulas = " | ".join(tempo(v) for v in valores)
        vezes = f"{presentes[-1] / presentes[0]:.1f}".replace(".", ",")
        linhas.append(f"| {nome} | {celulas} | {vezes}× |")
    return "\n".join(linhas)


def main():
    argumentos = sys.argv[1:]
    arquivo = []
    if "--arquivo" in argumentos:
        i = argumentos.index("--arquivo")
        argumentos, arquivo = argumentos[:i], argumentos[i + 1:]
    medidas = ler(argumentos)
    if not medidas:
        sys.exit("nenhum resultado")
    print(tabela(medidas, ler(arquivo) if arquivo else None))
    print()
    print(crescimento(medidas))


if __name__ == "__main__":
    main()
