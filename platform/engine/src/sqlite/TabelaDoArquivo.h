#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Conexao.h"
#include "Esquema.h"
#include "engine/TableDefinitions.h"

// A table's layout as the data file's schema has it.
namespace engine::detalhe {

// The name of the table as the schema spells it, matched without regard to ASCII case, or "".
std::string nomeDaTabela(const Conexao& conexao, std::string_view nome);
std::vector<Campo> camposDe(const Conexao& conexao, const std::string& tabela);
// Throws kUnsupportedSource for a table that is missing or has no rowid.
Tabela lerTabela(const Conexao& conexao, std::string_view nome);

// The program's own kinds and references for `t`, where `definicoes` has the table.
void aplicarDefinicoes(const Conexao& conexao, Tabela& t, const TableDefinitions& definicoes);

}  // namespace engine::detalhe
