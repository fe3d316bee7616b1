#!/usr/bin/env bash
# linha_de_comando.sh ZELMORA_GERAR: the generator's command line, case by case: bad arguments
# are refused with the usage text (exit 2) and create nothing; an existing file is refused
# (exit 1) and left as it was.
set -uo pipefail
gerar=$1
pasta=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-gerar-XXXXXX")
trap 'rm -rf "$pasta"' EXIT
falhas=0

caso() {  # caso NOME SAIDA_ESPERADA ARGUMENTOS...
  local nome=$1 esperada=$2
  shift 2
  "$gerar" "$@" >"$pasta/saida" 2>&1
  local obtida=$?
  if [[ $obtida != "$esperada" ]]; then
    echo "FALHOU $nome: saída $obtida, esperada $esperada"; cat "$pasta/saida"; falhas=1
  fi
}

caso sem_argumentos 2
caso clientes_sem_valor 2 --clientes
caso clientes_nao_numero 2 --clientes dez "$pasta/a.mdb"
caso clientes_negativo 2 --clientes -5 "$pasta/a.mdb"
caso clientes_com_sobra 2 --clientes 10x "$pasta/a.mdb"
caso parcelas_nao_numero 2 --parcelas-por-cliente 1.5 "$pasta/a.mdb"
caso opcao_desconhecida 2 --seed 3 "$pasta/a.mdb"
caso dois_caminhos 2 "$pasta/a.mdb" "$pasta/b.mdb"
caso acima_do_maximo 1 --parcelas-por-cliente 1001 "$pasta/a.mdb"
if [[ -n $(ls -A "$pasta" | grep -v '^saida$') ]]; then
  echo "FALHOU: argumentos recusados criaram arquivos: $(ls "$pasta")"; falhas=1
fi

caso pequeno 0 --clientes 20 --parcelas-por-cliente 2 "$pasta/zelmora.mdb"
[[ -f $pasta/zelmora.mdb ]] || { echo "FALHOU pequeno: o arquivo não foi criado"; falhas=1; }
grep -q '20 clientes e 40 parcelas' "$pasta/saida" || { echo "FALHOU pequeno: resumo"; cat "$pasta/saida"; falhas=1; }

printf 'dados de uma loja' >"$pasta/existente.mdb"
caso existente 1 --clientes 5 "$pasta/existente.mdb"
[[ $(cat "$pasta/existente.mdb") == 'dados de uma loja' ]] || { echo "FALHOU existente: arquivo alterado"; falhas=1; }

exit $falhas
