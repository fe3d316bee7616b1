#!/usr/bin/env bash
# fumaca.sh ARQUIVO_DA_CONEXAO ZELMORA_GERAR ZELMORA_MIGRAR BANCADA_TERMINAIS: two terminals for
# a few seconds on a database of 500 clients made on the test run's server and dropped at the
# end. Fails only when a payment was lost or recorded twice, or a terminal ended with an error.
set -euo pipefail
source "$(dirname "$0")/../comum/banco-de-fumaca.sh" "$1" "$2" "$3" 500
"$4" --servidor="$conexao" --terminais=2 --segundos=3
