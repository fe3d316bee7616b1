#!/usr/bin/env bash
# fumaca.sh ARQUIVO_DA_CONEXAO ZELMORA_GERAR ZELMORA_MIGRAR BANCADA_TERMINAIS: two terminals for
# a few seconds on a database of 500 clients made on the test run's server (whose superuser
# connection string ARQUIVO_DA_CONEXAO holds) and dropped at the end. Fails only when a
# payment was lost or recorded twice, or a terminal ended with an error.
set -euo pipefail
arquivo_da_conexao=$1 gerar=$2 migrar=$3 bancada=$4

[[ -s $arquivo_da_conexao ]] ||
  { echo "fumaca: o servidor de teste não está no ar ($arquivo_da_conexao)" >&2; exit 1; }
superusuario=$(<"$arquivo_da_conexao")
banco=zelmora_terminais_$$
conexao=$(sed -E "s/dbname=[^ ]+/dbname=$banco/" <<<"$superusuario")
pasta=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-fumaca-terminais-XXXXXX")
limpar() {
  psql "$superusuario" -q -c "DROP DATABASE IF EXISTS $banco WITH (FORCE)" >/dev/null 2>&1 || true
  rm -rf "$pasta"
}
trap limpar EXIT

psql "$superusuario" -q -v ON_ERROR_STOP=1 \
  -c "CREATE DATABASE $banco TEMPLATE template0 ENCODING 'UTF8'" >/dev/null
"$gerar" --clientes 500 --parcelas-por-cliente 5 "$pasta/zelmora.mdb" >/dev/null
"$migrar" "$pasta/zelmora.mdb" "$conexao" >/dev/null
"$bancada" --servidor="$conexao" --terminais=2 --segundos=3
