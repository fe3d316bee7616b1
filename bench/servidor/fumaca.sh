#!/usr/bin/env bash
# fumaca.sh ARQUIVO_DA_CONEXAO ZELMORA_GERAR ZELMORA_MIGRAR BANCADA: a server benchmark
# program (bancada_servidor, bancada_memoria_servidor), every benchmark once, on a database of
# 2,000 clients made on the test run's server and dropped at the end.
set -euo pipefail
source "$(dirname "$0")/../comum/banco-de-fumaca.sh" "$1" "$2" "$3" 2000
bancada=$4

"$bancada" --servidor="$conexao" --benchmark_min_time=0.001 \
  --benchmark_out="$pasta/servidor.json" --benchmark_out_format=json
# A benchmark that skipped with an error still exits 0: read its verdict from the JSON.
if grep -q '"error_occurred": true' "$pasta/servidor.json"; then
  echo "falhou: $(basename "$bancada")" >&2
  grep -B2 -A2 '"error_message"' "$pasta/servidor.json" >&2
  exit 1
fi
