#!/usr/bin/env bash
# Installs the Debian packages of deps/apt-packages.txt that are not installed yet.
# Touches nothing (and needs no root) when every package is already there.
set -euo pipefail

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
lista="$raiz/deps/apt-packages.txt"

mapfile -t pacotes < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$lista" | grep -v '^$')

faltando=()
for pacote in "${pacotes[@]}"; do
  estado="$(dpkg-query -W -f='${Status}' "$pacote" 2>/dev/null || true)"
  if [[ "$estado" != "install ok installed" ]]; then
    faltando+=("$pacote")
  fi
done

if [[ ${#faltando[@]} -eq 0 ]]; then
  echo "Dependências: todas instaladas."
  exit 0
fi

echo "Dependências faltando: ${faltando[*]}"
if [[ "$(id -u)" -ne 0 ]]; then
  echo "Para instalá-las, rode como administrador:" >&2
  echo "  sudo bash scripts/instalar.sh" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${faltando[@]}"
