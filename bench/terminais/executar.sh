#!/usr/bin/env bash
# bench/terminais/executar.sh [PASTA_DE_BUILD]
# Several terminals on one server: builds the programs (Release), generates the data file of
# ZELMORA_BENCH_CLIENTES clients under PASTA_DE_BUILD/bench-data when missing, starts a private
# PostgreSQL with durable commits (the tests' starter: Unix socket only, a folder under /tmp),
# loads the file with zelmora-migrar, runs bancada_terminais and stops the server.
#   ZELMORA_BENCH_CLIENTES   clients of the data (100000)
#   ZELMORA_BENCH_TERMINAIS  terminals at once (8)
#   ZELMORA_BENCH_SEGUNDOS   how long they work (60)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$raiz/build}")
clientes=${ZELMORA_BENCH_CLIENTES:-100000}
terminais=${ZELMORA_BENCH_TERMINAIS:-8}
segundos=${ZELMORA_BENCH_SEGUNDOS:-60}
bin=$build/bin

cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target zelmora-gerar zelmora-migrar bancada_terminais >&2

arquivo=$build/bench-data/$clientes/zelmora.mdb
if [[ ! -f $arquivo ]]; then
  mkdir -p "$(dirname "$arquivo")"
  "$bin/zelmora-gerar" --clientes "$clientes" --parcelas-por-cliente 5 "$arquivo"
fi

estado=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-terminais-pg-XXXXXX")
parar() {
  bash "$raiz/tests/servidor/servidor-pg.sh" parar "$estado" || true
  rm -rf "$estado"
}
trap parar EXIT
ZELMORA_PG_OPCOES="-c fsync=on -c synchronous_commit=on -c full_page_writes=on \
  -c shared_buffers=1GB -c max_connections=100 -c deadlock_timeout=1s" \
  bash "$raiz/tests/servidor/servidor-pg.sh" iniciar "$estado" >&2
superusuario=$(<"$estado/conexao")
conexao=$(sed -E "s/dbname=[^ ]+/dbname=zelmora_terminais/" <<<"$superusuario")
psql "$superusuario" -q -v ON_ERROR_STOP=1 \
  -c "CREATE DATABASE zelmora_terminais TEMPLATE template0 ENCODING 'UTF8'" >/dev/null
"$bin/zelmora-migrar" "$arquivo" "$conexao" >&2
psql "$conexao" -q -c "VACUUM (ANALYZE)" >/dev/null

"$bin/bancada_terminais" --servidor="$conexao" --terminais="$terminais" --segundos="$segundos" \
  2> >(grep -v -e XDG_RUNTIME_DIR -e propagateSizeHints >&2)
