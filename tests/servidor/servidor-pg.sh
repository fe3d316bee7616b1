#!/usr/bin/env bash
# A private PostgreSQL for one test run: "iniciar ESTADO" and "parar ESTADO".
#
# The cluster lives in a folder of its own under /tmp (the clone may sit in a private folder the
# server's user cannot reach), listens only on a Unix socket in that folder, and trusts only its
# own superuser "zelmora"; every other role must give its password. As root the server runs as
# the unprivileged "postgres" user (the server refuses to run as root). ESTADO (in the build
# folder) receives "conexao", the libpq connection string of the superuser, and "pasta".
# ZELMORA_PG_OPCOES adds server settings after the tests' own (the benchmarks ask for durable
# commits and a larger cache there).
set -euo pipefail

acao="${1:?uso: servidor-pg.sh iniciar|parar PASTA_DE_ESTADO}"
estado="${2:?uso: servidor-pg.sh iniciar|parar PASTA_DE_ESTADO}"

falhar() {
  echo "servidor-pg: $*" >&2
  exit 1
}

bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
[[ -x "$bin/initdb" && -x "$bin/pg_ctl" ]] ||
  falhar "PostgreSQL não está instalado (pacote Debian 'postgresql'; rode scripts/instalar.sh)"

como=()
dono="$(id -un)"
if [[ "$(id -u)" -eq 0 ]]; then
  dono=postgres
  id "$dono" >/dev/null 2>&1 || falhar "o usuário '$dono' do pacote postgresql não existe"
  command -v runuser >/dev/null || falhar "runuser não encontrado"
  como=(runuser -u "$dono" --)
fi

parar() {
  [[ -f "$estado/pasta" ]] || return 0
  local pasta
  pasta="$(cat "$estado/pasta")"
  if [[ -d "$pasta/dados" ]]; then
    "${como[@]}" "$bin/pg_ctl" -D "$pasta/dados" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  fi
  case "$pasta" in
    /tmp/zelmora-pg.*) rm -rf -- "$pasta" ;;
  esac
  rm -f -- "$estado/pasta" "$estado/conexao"
}

case "$acao" in
  iniciar)
    mkdir -p "$estado"
    parar  # a server left by an interrupted run
    pasta="$(mktemp -d /tmp/zelmora-pg.XXXXXX)"
    echo "$pasta" >"$estado/pasta"
    chown "$dono" "$pasta"
    chmod 0700 "$pasta"
    # The server's user may not enter the clone's folders (a private home): it works from here.
    cd "$pasta"
    if ! "${como[@]}" "$bin/initdb" -D "$pasta/dados" -U zelmora --auth-local=trust \
      --auth-host=reject -E UTF8 --locale=C.UTF-8 --no-sync >"$pasta/initdb.log" 2>&1; then
      cat "$pasta/initdb.log" >&2
      parar
      falhar "initdb falhou"
    fi
    # Only the superuser is trusted: the tests log in as other roles to see passwords checked.
    "${como[@]}" sh -c "printf '%s\n' 'local all zelmora trust' \
      'local all all scram-sha-256' >'$pasta/dados/pg_hba.conf'"
    if ! "${como[@]}" "$bin/pg_ctl" -D "$pasta/dados" -l "$pasta/servidor.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$pasta' -c port=5432 \
          -c fsync=off -c synchronous_commit=off -c full_page_writes=off \
          -c max_connections=300 -c shared_buffers=32MB ${ZELMORA_PG_OPCOES:-}" start >/dev/null; then
      cat "$pasta/servidor.log" >&2 || true
      parar
      falhar "o servidor não subiu"
    fi
    conexao="host=$pasta port=5432 dbname=postgres user=zelmora"
    echo "$conexao" >"$estado/conexao"
    echo "servidor-pg: no ar em $pasta"
    ;;
  parar)
    parar
    ;;
  *)
    falhar "ação desconhecida: $acao"
    ;;
esac
