#!/usr/bin/env bash
# scripts/suite-sob-carga.sh PASTA_DE_BUILD CPUS VEZES
# Runs the whole test suite VEZES times on the cores CPUS (taskset's list, e.g. "0,1"), each
# time with `stress-ng --cpu 8` pinned to the same cores beside it, as a small machine whose
# cores something else keeps busy. The build folder must be built already. Prints one line per
# run and the count of runs that passed; exits 1 when any failed. Needs stress-ng (Debian's
# stress-ng package; not among the packages the other scripts install).
set -uo pipefail
build=$(realpath "${1:?uso: suite-sob-carga.sh PASTA_DE_BUILD CPUS VEZES}")
cpus=${2:?uso: suite-sob-carga.sh PASTA_DE_BUILD CPUS VEZES}
vezes=${3:?uso: suite-sob-carga.sh PASTA_DE_BUILD CPUS VEZES}
command -v stress-ng >/dev/null || { echo "stress-ng não está instalado (apt-get install stress-ng)" >&2; exit 2; }

nucleos=$(taskset -c "$cpus" nproc)
registro="$build/test-output/suite-sob-carga"
mkdir -p "$registro"
passaram=0
for ((i = 1; i <= vezes; i++)); do
  taskset -c "$cpus" stress-ng --cpu 8 --quiet &
  carga=$!
  inicio=$(date +%s)
  if (cd "$build" && taskset -c "$cpus" ctest --output-on-failure --no-tests=error \
        -j"$((nucleos + 1))" --timeout 600 -LE '^tidy$') >"$registro/execucao-$i.log" 2>&1; then
    resultado=passou
    passaram=$((passaram + 1))
  else
    resultado="falhou: $(grep -E '^\s+[0-9]+ - ' "$registro/execucao-$i.log" | tr -s ' ' | tr '\n' ';')"
  fi
  kill "$carga" 2>/dev/null
  wait "$carga" 2>/dev/null
  echo "execução $i em $cpus: $resultado ($(($(date +%s) - inicio)) s)"
done
echo "$passaram de $vezes execuções passaram"
[[ $passaram -eq $vezes ]]
