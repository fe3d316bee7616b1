#include "PgConsulta.h"

#include <cctype>

#include "PgValores.h"
#include "engine/EngineError.h"

namespace engine::detalhe {
namespace {

// The server has no way to tell a statement that writes before running it; one that begins
// with SELECT cannot, but through a function (a prepared statement is one statement only).
bool ehSelect(std::string_view sql) {
  std::size_t i = 0;
  while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')) ++i;
  constexpr std::string_view kSelect = "select";
  if (sql.size() - i <= kSelect.size()) return false;
  for (std::size_t k = 0; k < kSelect.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(sql[i + k])) != kSelect[k]) return false;
  const auto depois = static_cast<unsigned char>(sql[i + kSelect.size()]);
  return !std::isalnum(depois) && depois != '_';
}

}  // namespace

bool consultarNoServidor(PgConexao& conexao, std::string_view sql,
                         const std::vector<Value>& valores, const OnRow& aCadaLinha,
                         const KeepGoing& continuar) {
  if (!ehSelect(sql))
    throw EngineError("Uma consulta só lê: a instrução deve ser um SELECT",
                      EngineError::kUnsupportedSource);
  if (continuar && !continuar()) return false;
  Parametros parametros;
  parametros.reserve(valores.size());
  for (const Value& v : valores) parametros.push_back(textoDoParametro(v));
  // Each column read as the kind of its type, found once: every row has the same.
  std::vector<Campo> colunas;
  Row linha;
  return conexao.percorrer(
      std::string(sql), parametros,
      [&](const PGresult* r, int i) {
        if (colunas.empty()) {
          for (int c = 0; c < PQnfields(r); ++c)
            colunas.push_back({PQfname(r, c), tipoDoServidor(PQftype(r, c))});
          linha.resize(colunas.size());
        }
        for (std::size_t c = 0; c < colunas.size(); ++c)
          linha[c] = lerValor(r, i, static_cast<int>(c), colunas[c]);
        return aCadaLinha(linha);
      },
      continuar);
}

}  // namespace engine::detalhe
