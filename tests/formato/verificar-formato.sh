#!/usr/bin/env bash
# Every C++ file of the repository is as clang-format writes it (the repository's .clang-format).
# Lists the files that differ; exits 1 if any does, 77 (skipped) when clang-format is missing.
set -uo pipefail
raiz="$1"
if ! command -v clang-format >/dev/null; then
  if [ "${CI:-}" = "true" ]; then
    echo "clang-format não está instalado (pacote clang-format)" >&2
    exit 1
  fi
  echo "clang-format não está instalado (pacote clang-format): teste ignorado" >&2
  exit 77
fi
cd "$raiz" || exit 1
diferentes=0
while IFS= read -r -d '' arquivo; do
  if ! clang-format --dry-run --Werror "$arquivo" >/dev/null 2>&1; then
    echo "fora do formato: $arquivo (clang-format -i \"$arquivo\")"
    diferentes=1
  fi
done < <(git -c safe.directory='*' ls-files -z -- '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
exit "$diferentes"
