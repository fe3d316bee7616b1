#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (sanitizers on) and runs each for a bounded time.
# usage: fuzz.sh SOURCE_DIR BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail
fonte=$1 pasta=$2 segundos=$3
if ! command -v clang++ >/dev/null; then
  # Under CI every tool is installed, so a missing one is a failure there.
  if [ "${CI:-}" = "true" ]; then
    echo "FAIL: clang++ is not installed (Debian packages clang, libclang-rt-14-dev)"
    exit 1
  fi
  echo "SKIP: clang++ is not installed (Debian packages clang, libclang-rt-14-dev)"
  exit 77
fi
sanitizadores="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
# The libraries are compiled in unity batches, several files to one compiler run: with the
# sanitizers on, file by file took several times as long. Should a batch not compile (two
# files with a file-local helper of the same name), the build goes file by file instead.
configurar() {
  cmake -S "$fonte" -B "$pasta" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$sanitizadores" -DZELMORA_FUZZ=ON -DZELMORA_TESTS=OFF -DZELMORA_BENCH=OFF \
    -DCMAKE_UNITY_BUILD="$1" >"$pasta.configure.log" 2>&1 || { cat "$pasta.configure.log"; exit 1; }
}
# The machine is shared with the rest of the suite, which CTest runs meanwhile: a modest number
# of jobs, or the one the caller gives the build.
construir() {
  cmake --build "$pasta" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target fuzz_leitores fuzz_condicao \
    >"$pasta.build.log" 2>&1
}
configurar ON
if ! construir; then
  grep -m5 "error:" "$pasta.build.log" || true
  echo "== the unity build failed; building file by file"
  configurar OFF
  construir || { tail -50 "$pasta.build.log"; exit 1; }
fi
for alvo in leitores condicao; do
  corpus="$pasta/corpus-$alvo"
  mkdir -p "$corpus"
  echo "== fuzz_$alvo for ${segundos}s"
  QT_QPA_PLATFORM=offscreen "$pasta/bin/fuzz_$alvo" -max_total_time="$segundos" \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$pasta/" "$corpus" 2>&1 | tail -15
  test "${PIPESTATUS[0]}" -eq 0
done
