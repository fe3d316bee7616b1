#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The baseline on the server: the same statements through a bare libpq connection, each
// prepared once and run with text parameters, nothing of ours in between.
namespace bancada {

struct LiberaPg {
  void operator()(PGresult* r) const { PQclear(r); }
};
using ResultadoPg = std::unique_ptr<PGresult, LiberaPg>;

class ConexaoPg {
 public:
  explicit ConexaoPg(const std::string& conexao);
  ~ConexaoPg();
  ConexaoPg(const ConexaoPg&) = delete;
  ConexaoPg& operator=(const ConexaoPg&) = delete;

  PGconn* pg() const { return pg_; }
  // A statement without parameters (BEGIN, COMMIT, settings); throws on an error.
  void executar(const char* sql);
  // The first column of the first row of `sql`, as text.
  std::string valor(const std::string& sql);

 private:
  PGconn* pg_ = nullptr;
};

class ComandoPg {
 public:
  // Prepared once on `conexao` under a name of its own.
  ComandoPg(ConexaoPg& conexao, const std::string& sql);

  // Runs it with `parametros` (text; nullopt is NULL); binary results when asked.
  ResultadoPg executar(const std::vector<std::optional<std::string>>& parametros = {},
                       bool binario = false);

 private:
  ConexaoPg& conexao_;
  std::string nome_;
};

// A bigint column of a binary result: eight bytes in network order.
std::int64_t inteiroBinario(const PGresult* r, int linha, int coluna = 0);

}  // namespace bancada
