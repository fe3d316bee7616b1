#!/usr/bin/env bash
# Runs the two-copies tests again and again on two cores with stress-ng's eight CPU hogs on the
# same cores, and counts the runs that failed.
# usage: sob-carga.sh BUILD RUNS [GTEST_FILTER]     (needs stress-ng and taskset)
set -u
build=$1 vezes=$2 filtro=${3:-*}
nucleos=${NUCLEOS:-0,1}
for ferramenta in stress-ng taskset; do
  command -v "$ferramenta" >/dev/null || { echo "falta $ferramenta"; exit 77; }
done
stress-ng --cpu 8 --taskset "$nucleos" --quiet &
carga=$!
trap 'kill "$carga" 2>/dev/null; wait "$carga" 2>/dev/null' EXIT
falhas=0
for ((i = 1; i <= vezes; i++)); do
  inicio=$(date +%s)
  if taskset -c "$nucleos" "$build/bin/confiabilidade_concorrencia_crash" \
      --gtest_filter="$filtro" >"${SAIDA:-/tmp}/sob-carga-$i.log" 2>&1; then
    echo "vez $i: passou em $(($(date +%s) - inicio)) s"
  else
    falhas=$((falhas + 1))
    echo "vez $i: FALHOU em $(($(date +%s) - inicio)) s ($(grep -m1 -E 'Failure|erro' "${SAIDA:-/tmp}/sob-carga-$i.log"))"
  fi
done
echo "falhas: $falhas de $vezes"
