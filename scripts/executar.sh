#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) into build/, makes a demo
# build/bin/zelmora.mdb when there is none, and starts the program.
set -euo pipefail

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$raiz/build"

bash "$raiz/scripts/instalar.sh"

cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)" --target zelmora zelmora-criar

banco="$build/bin/zelmora.mdb"
if [[ ! -e "$banco" ]]; then
  "$build/bin/zelmora-criar" --demo "$banco"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Programa pronto em $build/bin/zelmora, mas não há tela gráfica (DISPLAY) para abri-lo." >&2
  exit 1
fi
exec "$build/bin/zelmora"
