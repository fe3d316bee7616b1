#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Esquema.h"
#include "engine/Resumo.h"

namespace engine::detalhe {

// The tables and fields a summary request names, as the store spells them. Both stores check a
// request the same way; only how they find a table's name and fields differs.
struct NomesDoResumo {
  std::string tabela, tabelaDoGrupo;
  Campo filtro, grupo, data, valor, chave;
  std::vector<Campo> camposDoGrupo;
};

// `tabela`/`tabelaDoGrupo`: the store's names for the request's tables, empty where there is none;
// `onde`: how the store is named in the message ("arquivo", "banco de dados ...").
NomesDoResumo verificarResumo(
    const PedidoDeResumo& p, std::string tabela, std::string tabelaDoGrupo, const std::string& onde,
    const std::function<std::vector<Campo>(const std::string&)>& camposDe);

}  // namespace engine::detalhe
