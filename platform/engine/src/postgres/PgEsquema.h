#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Esquema.h"
#include "PgConexao.h"

namespace engine::detalhe {

// The name under which a table without a key of its own keeps one on the server: a column
// the engine uses as the row's key and never shows as a field, like SQLite's rowid.
inline constexpr std::string_view kColunaChaveOculta = "rowid";

// The table's name as the server spells it (matched without regard to ASCII case), or "".
std::string nomeDaTabela(PgConexao& conexao, std::string_view nome);
// Its fields in order, the hidden key left out.
std::vector<Campo> camposDe(PgConexao& conexao, const std::string& tabela);
// The fields and the key column (Tabela::colunaRowid, quoted): a one-column integer primary
// key. kUnsupportedSource for a table that is missing or has none.
Tabela lerTabelaNoServidor(PgConexao& conexao, std::string_view nome);

}  // namespace engine::detalhe
