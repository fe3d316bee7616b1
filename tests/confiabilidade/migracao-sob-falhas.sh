#!/usr/bin/env bash
# zelmora-migrar against failures, on a private PostgreSQL and a made-up file of CLIENTES
# clients (five instalments each): a clean run, a SIGKILL of the tool in the middle of its copy,
# and the server's process stopped (SIGSTOP) in the middle of it. The server's database must
# end whole and checked, or empty; the stopped server must be given up within the deadline.
#   bash tests/confiabilidade/migracao-sob-falhas.sh BUILD [CLIENTES]
set -euo pipefail

build="$(cd "${1:?uso: migracao-sob-falhas.sh BUILD [CLIENTES]}" && pwd)"
clientes="${2:-200000}"
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
trabalho="$(mktemp -d)"
estado="$trabalho/pg"
trap 'bash "$raiz/tests/servidor/servidor-pg.sh" parar "$estado"; rm -rf -- "$trabalho"' EXIT
bash "$raiz/tests/servidor/servidor-pg.sh" iniciar "$estado"
conexao="$(cat "$estado/conexao")"
arquivo="$trabalho/zelmora.mdb"
"$build/bin/zelmora-gerar" --clientes "$clientes" "$arquivo" >/dev/null

banco() { echo "${conexao/dbname=postgres/dbname=$1}"; }
sql() { psql "$conexao" -XAtc "$1"; }
tabelas() {
  psql "$(banco "$1")" -XAtc \
    "SELECT count(*) FROM pg_class WHERE relkind = 'r' AND relnamespace = 'public'::regnamespace"
}
# The server process of the tool's connection once its copy is under way.
processoNaCopia() {
  for _ in $(seq 600); do
    local pid
    pid="$(sql "SELECT pid FROM pg_stat_activity WHERE datname = '$1' AND query LIKE 'COPY%'")"
    [[ -n "$pid" ]] && echo "$pid" && return 0
    sleep 0.1
  done
  return 1
}
# Until no process serves the database: whatever it had in progress is then rolled back.
semProcessos() {
  for _ in $(seq 300); do
    [[ "$(sql "SELECT count(*) FROM pg_stat_activity WHERE datname = '$1'")" == 0 ]] && return 0
    sleep 0.1
  done
  return 1
}
migrar() { "$build/bin/zelmora-migrar" "$arquivo" "$(banco "$1")"; }
# The same in the background, $! being the tool itself.
migrarAoFundo() { "$build/bin/zelmora-migrar" "$arquivo" "$(banco "$1")" >/dev/null 2>"$2" & }

sql "CREATE DATABASE limpo" >/dev/null
ms() { echo $(($(date +%s%N) / 1000000)); }
inicio=$(ms)
migrar limpo >"$trabalho/limpo.log"
echo "limpo: $(($(ms) - inicio)) ms, $(tabelas limpo) tabelas"
grep -E "clientes:|parcelas:" "$trabalho/limpo.log" | sed 's/^/  /'

sql "CREATE DATABASE morto" >/dev/null
migrarAoFundo morto /dev/null
ferramenta=$!
processoNaCopia morto >/dev/null
sleep 1
kill -9 "$ferramenta"
wait "$ferramenta" 2>/dev/null || true
semProcessos morto
echo "morto (SIGKILL no meio da cópia): $(tabelas morto) tabelas"

sql "CREATE DATABASE parado" >/dev/null
migrarAoFundo parado "$trabalho/parado.log"
ferramenta=$!
servidor="$(processoNaCopia parado)"
sleep 1
kill -STOP "$servidor"
parou=$(ms)
status=0
wait "$ferramenta" || status=$?
desistiu=$(($(ms) - parou))
kill -CONT "$servidor"
semProcessos parado
echo "parado (SIGSTOP do servidor no meio da cópia): saída $status após $desistiu ms," \
  "$(tabelas parado) tabelas"
head -n 1 "$trabalho/parado.log" | sed 's/^/  /'
