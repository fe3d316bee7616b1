#!/usr/bin/env bash
# Stands for a test whose tool is missing: skipped (77) on a developer's machine, a failure
# naming the tool under CI (CI=true), where every tool must be installed.
# usage: ferramenta_ausente.sh TOOL [DEBIAN_PACKAGE]
ferramenta=$1 pacote=${2:-$1}
if [ "${CI:-}" = "true" ]; then
  echo "FALHA: $ferramenta não está instalado (pacote Debian $pacote), e em CI todo teste roda"
  exit 1
fi
echo "PULADO: $ferramenta não está instalado (pacote Debian $pacote)"
exit 77
