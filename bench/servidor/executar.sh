#!/usr/bin/env bash
# bench/servidor/executar.sh [PASTA_DE_BUILD]
# The server store's full set: builds the programs (Release), generates the data files under
# PASTA_DE_BUILD/bench-data when missing (the same files as bench/executar.sh), starts a
# private PostgreSQL with the tests' starter (Unix socket only, in a folder under /tmp) but
# with durable commits and a cache that holds the tables, loads each file into a database of
# its own with zelmora-migrar (and a 10-client one, the start-up's baseline), runs
# bancada_servidor on each (everything on the largest, the growth items 1 to 6 on the others)
# and bancada_memoria_servidor on the largest against the 10-client one, stops the server,
# saves the JSON and prints the tables.
#   ZELMORA_BENCH_TAMANHOS   client counts, smallest to largest (10000 1000000)
#   ZELMORA_BENCH_PARCELAS   instalments per client (5)
#   ZELMORA_BENCH_REPETICOES repetitions whose median is reported (5)
#   ZELMORA_BENCH_FILTRO     a Google Benchmark filter for the largest size (.)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$raiz/build}")
tamanhos=(${ZELMORA_BENCH_TAMANHOS:-10000 1000000})
parcelas=${ZELMORA_BENCH_PARCELAS:-5}
repeticoes=${ZELMORA_BENCH_REPETICOES:-5}
filtro_maior=${ZELMORA_BENCH_FILTRO:-.}
dados=$build/bench-data
resultados=$build/bench-results/servidor-$(date -u +%Y%m%dT%H%M%SZ)
bin=$build/bin

cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target zelmora-gerar zelmora-migrar bancada_servidor \
  bancada_memoria_servidor >&2

mkdir -p "$resultados"
for n in 10 "${tamanhos[@]}"; do  # 10 clients: the start-up's baseline
  arquivo=$dados/$n/zelmora.mdb
  if [[ ! -f $arquivo ]]; then
    mkdir -p "$dados/$n"
    "$bin/zelmora-gerar" --clientes "$n" --parcelas-por-cliente "$parcelas" "$arquivo"
  fi
done

# What a shop's server would run with: every commit flushed to disk, and a cache that holds
# the tables (the tests' server trades both away for speed).
estado=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-bancada-pg-XXXXXX")
parar() {
  bash "$raiz/tests/servidor/servidor-pg.sh" parar "$estado" || true
  rm -rf "$estado"
}
trap parar EXIT
ZELMORA_PG_OPCOES="-c fsync=on -c synchronous_commit=on -c full_page_writes=on \
  -c shared_buffers=2GB -c max_wal_size=8GB -c checkpoint_timeout=30min" \
  bash "$raiz/tests/servidor/servidor-pg.sh" iniciar "$estado" >&2
superusuario=$(<"$estado/conexao")

conexaoDe() { sed -E "s/dbname=[^ ]+/dbname=zelmora_bancada_$1/" <<<"$superusuario"; }
carregar() {
  local n=$1 conexao
  conexao=$(conexaoDe "$n")
  psql "$superusuario" -q -v ON_ERROR_STOP=1 \
    -c "CREATE DATABASE zelmora_bancada_$n TEMPLATE template0 ENCODING 'UTF8'" >/dev/null
  echo "== zelmora-migrar, $n clientes" >&2
  local inicio
  inicio=$(date +%s%N)
  "$bin/zelmora-migrar" "$dados/$n/zelmora.mdb" "$conexao" >&2
  echo "carga: $((($(date +%s%N) - inicio) / 1000000)) ms" | tee "$resultados/carga-$n.txt" >&2
  # Statistics for the planner and the visibility map for index-only scans, as autovacuum
  # would leave them after a while.
  psql "$conexao" -q -c "VACUUM (ANALYZE)" >/dev/null
  psql "$conexao" -q -c "CHECKPOINT" >/dev/null
}

carregar 10
maior=${tamanhos[-1]}
falhas=()
for n in "${tamanhos[@]}"; do
  carregar "$n"
  conexao=$(conexaoDe "$n")

  filtro='^[1-6]'  # the growth items; writes, report on the largest only
  [[ $n == "$maior" ]] && filtro=$filtro_maior
  echo "== bancada_servidor, $n clientes" >&2
  "$bin/bancada_servidor" --servidor="$conexao" --servidor-pequeno="$(conexaoDe 10)" \
    --benchmark_filter="$filtro" \
    --benchmark_repetitions="$repeticoes" --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$resultados/servidor-$n.json" --benchmark_out_format=json >&2 ||
    { echo "FALHOU: bancada_servidor com $n clientes" >&2; falhas+=("$n");
      rm -f "$resultados/servidor-$n.json"; }
done

# Peak memory: one child per store and size; the peaks do not vary enough for repetitions.
echo "== bancada_memoria_servidor, $maior clientes" >&2
"$bin/bancada_memoria_servidor" --servidor="$(conexaoDe "$maior")" \
  --servidor-pequeno="$(conexaoDe 10)" \
  --benchmark_out="$resultados/memoria-$maior.json" --benchmark_out_format=json >&2 ||
  { echo "FALHOU: bancada_memoria_servidor" >&2; falhas+=(memoria); }

python3 "$raiz/bench/servidor/relatorio.py" "$resultados"/servidor-*.json |
  tee "$resultados/relatorio.md"
[[ -f $resultados/memoria-$maior.json ]] &&
  python3 "$raiz/bench/relatorio.py" "$resultados/memoria-$maior.json" |
  tee -a "$resultados/relatorio.md"
echo "JSON e relatório em $resultados" >&2
if ((${#falhas[@]})); then
  echo "falharam: ${falhas[*]}" >&2
  exit 1
fi
