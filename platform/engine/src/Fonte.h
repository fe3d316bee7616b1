#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::detalhe {

// What a record source names: a table, and for the SQL form the text of its WHERE condition.
struct Fonte {
  std::string tabela;
  std::optional<std::string> condicao;
};

// A bare table name, or exactly "SELECT * FROM <table> [WHERE <condition>][;]" with keywords
// in any case; EngineError(kUnsupportedSource) for anything else.
Fonte lerFonte(std::string_view fonte);

}  // namespace engine::detalhe
