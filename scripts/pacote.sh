#!/usr/bin/env bash
# Installs what is missing, builds a Release into build/ (or the folder given) and makes the
# Debian package there: build/zelmora-financeiro_<versão>_amd64.deb. Root or not.
set -euo pipefail

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$raiz/build}"

bash "$raiz/scripts/instalar.sh"

cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target zelmora zelmora-criar zelmora-migrar arquivos_do_pacote
# Only the programs' component goes in; the package lands beside the build's bin/.
(cd "$build" && cpack -G DEB -B "$build")
rm -rf "$build/_CPack_Packages"
ls "$build"/zelmora-financeiro_*_amd64.deb
