#!/usr/bin/env bash
# fumaca.sh ZELMORA_GERAR BANCADA...: each benchmark program once on a file of 2,000 clients.
set -euo pipefail
gerar=$1
shift
pasta=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-fumaca-XXXXXX")
trap 'rm -rf "$pasta"' EXIT

"$gerar" --clientes 2000 --parcelas-por-cliente 5 "$pasta/zelmora.mdb"
for bancada in "$@"; do
  echo "== $(basename "$bancada")"
  "$bancada" --banco="$pasta/zelmora.mdb" --benchmark_min_time=0.001 \
    --benchmark_out="$pasta/$(basename "$bancada").json" --benchmark_out_format=json
  # A benchmark that skipped with an error still exits 0: read its verdict from the JSON.
  if grep -q '"error_occurred": true' "$pasta/$(basename "$bancada").json"; then
    echo "falhou: $(basename "$bancada")" >&2
    grep -B2 -A2 '"error_message"' "$pasta/$(basename "$bancada").json" >&2
    exit 1
  fi
done
