# Sourced by the smoke runs of the server benchmarks:
#   source banco-de-fumaca.sh ARQUIVO_DA_CONEXAO ZELMORA_GERAR ZELMORA_MIGRAR CLIENTES
# makes a database of CLIENTES clients (5 instalments each) on the test run's server, whose
# superuser connection string ARQUIVO_DA_CONEXAO holds, through zelmora-gerar and
# zelmora-migrar; sets $conexao to it and $pasta to a scratch folder; both are dropped on exit.
arquivo_da_conexao=$1 gerar=$2 migrar=$3 clientes=$4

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
"$gerar" --clientes "$clientes" --parcelas-por-cliente 5 "$pasta/zelmora.mdb" >/dev/null
"$migrar" "$pasta/zelmora.mdb" "$conexao" >/dev/null
psql "$conexao" -q -c "ANALYZE" >/dev/null
