#!/usr/bin/env bash
# fumaca.sh ARQUIVO_DA_CONEXAO ZELMORA_GERAR ZELMORA_MIGRAR BANCADA_SERVIDOR: the server
# benchmarks once each, on a database of 2,000 clients made on the test run's server (whose
# superuser connection string ARQUIVO_DA_CONEXAO holds) and dropped at the end.
set -euo pipefail
arquivo_da_conexao=$1 gerar=$2 migrar=$3 bancada=$4

[[ -s $arquivo_da_conexao ]] ||
  { echo "fumaca: o servidor de teste não está no ar ($arquivo_da_conexao)" >&2; exit 1; }
superusuario=$(<"$arquivo_da_conexao")
banco=zelmora_fumaca_$$
conexao=$(sed -E "s/dbname=[^ ]+/dbname=$banco/" <<<"$superusuario")
pasta=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-fumaca-pg-XXXXXX")
limpar() {
  psql "$superusuario" -q -c "DROP DATABASE IF EXISTS $banco WITH (FORCE)" >/dev/null 2>&1 || true
  rm -rf "$pasta"
}
trap limpar EXIT

psql "$superusuario" -q -v ON_ERROR_STOP=1 \
  -c "CREATE DATABASE $banco TEMPLATE template0 ENCODING 'UTF8'" >/dev/null
"$gerar" --clientes 2000 --parcelas-por-cliente 5 "$pasta/zelmora.mdb" >/dev/null
"$migrar" "$pasta/zelmora.mdb" "$conexao" >/dev/null
psql "$conexao" -q -c "ANALYZE" >/dev/null

"$bancada" --servidor="$conexao" --benchmark_min_time=0.001 \
  --benchmark_out="$pasta/servidor.json" --benchmark_out_format=json
# A benchmark that skipped with an error still exits 0: read its verdict from the JSON.
if grep -q '"error_occurred": true' "$pasta/servidor.json"; then
  echo "falhou: $(basename "$bancada")" >&2
  grep -B2 -A2 '"error_message"' "$pasta/servidor.json" >&2
  exit 1
fi
