#!/usr/bin/env bash
# bench/executar.sh [PASTA_DE_BUILD]
# The full set: builds the benchmarks (Release), generates the large files under
# PASTA_DE_BUILD/bench-data when missing, runs every benchmark on the largest file and the
# growth items on each size, saves the JSON and prints the tables of BENCHMARKS.md. Repetitions
# of different benchmarks are interleaved at random, so a burst of load on the machine (the
# writes wait on fsync) falls on ours and the baseline alike.
#   ZELMORA_BENCH_TAMANHOS   client counts, smallest to largest (10000 100000 1000000)
#   ZELMORA_BENCH_PARCELAS   instalments per client (5)
#   ZELMORA_BENCH_REPETICOES repetitions whose median is reported (5)
#   ZELMORA_BENCH_CPUS       cores to pin every benchmark to with taskset (e.g. 12-14), on a
#                            machine where other work runs; unset: no pinning
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$raiz/build}")
tamanhos=(${ZELMORA_BENCH_TAMANHOS:-10000 100000 1000000})
parcelas=${ZELMORA_BENCH_PARCELAS:-5}
repeticoes=${ZELMORA_BENCH_REPETICOES:-5}
dados=$build/bench-data
resultados=$build/bench-results/$(date -u +%Y%m%dT%H%M%SZ)
bin=$build/bin
fixar=()
[[ -n ${ZELMORA_BENCH_CPUS:-} ]] && fixar=(taskset -c "$ZELMORA_BENCH_CPUS")

cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target zelmora-gerar >&2
bancadas=()
for bancada in motor janelas memoria gerador relatorios; do
  if cmake --build "$build" -j"$(nproc)" --target "bancada_$bancada" >&2; then
    bancadas+=("$bancada")
  else
    echo "AVISO: bancada_$bancada não compilou; segue sem ela" >&2
  fi
done

mkdir -p "$resultados"
for n in "${tamanhos[@]}"; do
  arquivo=$dados/$n/zelmora.mdb
  if [[ ! -f $arquivo ]]; then
    mkdir -p "$dados/$n"
    "$bin/zelmora-gerar" --clientes "$n" --parcelas-por-cliente "$parcelas" "$arquivo"
  fi
done

maior=${tamanhos[-1]}
falhas=()
for n in "${tamanhos[@]}"; do
  arquivo=$dados/$n/zelmora.mdb
  for bancada in "${bancadas[@]}"; do
    filtro='^[1-6]'  # the growth items; writes, grid and memory only on the largest file
    [[ $n == "$maior" ]] && filtro='.'
    [[ ($bancada == memoria || $bancada == gerador || $bancada == relatorios) && $n != "$maior" ]] &&
      continue
    echo "== bancada_$bancada, $n clientes" >&2
    # A program that fails leaves its JSON out of the tables; the others still run.
    "${fixar[@]}" "$bin/bancada_$bancada" --banco="$arquivo" --benchmark_filter="$filtro" \
      --benchmark_repetitions="$repeticoes" --benchmark_report_aggregates_only=true \
      --benchmark_enable_random_interleaving=true \
      --benchmark_out="$resultados/$bancada-$n.json" --benchmark_out_format=json >&2 ||
      { echo "FALHOU: bancada_$bancada com $n clientes" >&2; falhas+=("$bancada-$n"); \
        rm -f "$resultados/$bancada-$n.json"; }
  done
done

python3 "$raiz/bench/relatorio.py" "$resultados"/*.json | tee "$resultados/relatorio.md"
echo "JSON e relatório em $resultados" >&2
if ((${#falhas[@]})); then
  echo "falharam: ${falhas[*]}" >&2
  exit 1
fi
