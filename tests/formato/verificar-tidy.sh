#!/usr/bin/env bash
# Every source file of the program passes clang-tidy with the repository's .clang-tidy.
# Lists each finding; exits 1 if there is any, 77 (skipped) when a tool is missing.
# Usage: verificar-tidy.sh RAIZ PASTA_DE_COMPILACAO [TAREFAS]
set -uo pipefail
raiz="$1"
compilacao="$2"
tarefas="${3:-4}"
aqui="$(cd "${BASH_SOURCE[0]%/*}" && pwd)"

falta() {
  if [ "${CI:-}" = "true" ]; then
    echo "$1 não está instalado (pacote $2)" >&2
    exit 1
  fi
  echo "$1 não está instalado (pacote $2): teste ignorado" >&2
  exit 77
}
tidy="$(command -v clang-tidy || command -v clang-tidy-14)" || falta clang-tidy clang-tidy
command -v python3 >/dev/null || falta python3 python3
if [ ! -f "$compilacao/compile_commands.json" ]; then
  echo "falta $compilacao/compile_commands.json (configure com -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)" >&2
  exit 1
fi

temporaria="$(mktemp -d)" || exit 1
trap 'rm -rf "$temporaria"' EXIT
python3 "$aqui/fontes-do-programa.py" "$raiz" "$compilacao" "$temporaria" >"$temporaria/fontes" ||
  exit 1
if [ ! -s "$temporaria/fontes" ]; then
  echo "nenhum arquivo do programa em $compilacao/compile_commands.json" >&2
  exit 1
fi

# One clang-tidy per file; a finding of any check is an error (the file keeps only checks the
# code meets). A header's finding shows once per file that includes it, hence the sort.
xargs -d '\n' -P "$tarefas" -n 1 "$tidy" -p "$temporaria" --quiet --warnings-as-errors='*' \
  <"$temporaria/fontes" >"$temporaria/saida" 2>"$temporaria/erros"
situacao=$?
grep -E ': (warning|error): ' "$temporaria/saida" | sort -u
if [ "$situacao" -ne 0 ]; then
  if ! grep -qE ': (warning|error): ' "$temporaria/saida"; then
    cat "$temporaria/saida" "$temporaria/erros"
  fi
  echo "clang-tidy achou problemas (veja acima; .clang-tidy na raiz diz quais verificações valem)"
  exit 1
fi
exit 0
