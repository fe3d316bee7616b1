#!/usr/bin/env bash
# Installs what is missing, builds everything into build/ and runs every test but the clang-tidy
# check (label tidy: `ctest --test-dir build -L tidy`).
# Needs no display: window tests run offscreen, end-to-end tests start their own Xvfb.
set -euo pipefail

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$raiz/build"

bash "$raiz/scripts/instalar.sh"

cmake -S "$raiz" -B "$build"
cmake --build "$build" -j"$(nproc)"

cd "$build"
# One test more than there are cores: the end-to-end tests spend most of their time waiting for
# the program's windows, and a core would sit idle meanwhile.
ctest --output-on-failure --no-tests=error -j"$(( $(nproc) + 1 ))" --timeout 600 -LE '^tidy$'
