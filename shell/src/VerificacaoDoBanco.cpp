/*
 * Checks that an open database has the tables and fields the program needs, and throws
 * ArquivoDeDadosInvalido with a message for the user at the first one lacking. Fields are looked
 * for by name in both tables, and tblVencimentos must also begin with its four fields in a fixed
 * order. Further fields are accepted. A normal return is the only sign of success.
 */
#include "VerificacaoDoBanco.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "arquivos/Citado.h"
#include "dados/Caminho.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"

namespace shell {
namespace {

namespace cli = dados::tblClientes;
namespace venc = dados::tblVencimentos;

constexpr std::array<std::string_view, 7> kCamposDeClientes{
    cli::Codigo, cli::Nome, cli::Endereco, cli::Cidade, cli::Estado, cli::CEP, cli::Telefone};
// The order matters here: each field's place in this array is the place it must have in the table.
constexpr std::array<std::string_view, 4> kCamposDeVencimentos{venc::CodCliente, venc::dtVencimento,
                                                               venc::Valor, venc::Pagou};

// The engine matches field names without regard to ASCII case; so does this check.
bool mesmoNome(std::string_view a, std::string_view b) {
  // Only A to Z are folded, whatever the locale; the bytes of accented letters must match exactly.
  auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return minuscula(x) == minuscula(y);
         });
}

using arquivos::citado;

// "arquivo de dados "/loja/zelmora.mdb"", or for a server what its engine calls it:
// "banco "zelmora" no servidor "loja"".
std::string oBanco(const engine::Database& db) {
  if (engine::isServer(dados::caminhoDoBanco())) return db.path();
  return "arquivo de dados " + citado(db.path());
}

// Returns the table's own field names in the order the engine gives them, so that the caller can
// check their order without asking again.
template <std::size_t N>
std::vector<std::string> verificarTabela(const engine::Database& db, std::string_view tabela,
                                         const std::array<std::string_view, N>& campos) {
  if (!db.hasTable(tabela)) {
    throw ArquivoDeDadosInvalido("O " + oBanco(db) + " não tem a tabela " + std::string(tabela) +
                                 ".");
  }
  std::vector<std::string> existentes = db.fieldNames(tabela);
  for (std::string_view campo : campos) {
    const bool tem = std::any_of(existentes.begin(), existentes.end(),
                                 [&](const std::string& e) { return mesmoNome(e, campo); });
    if (!tem) {
      throw ArquivoDeDadosInvalido("A tabela " + std::string(tabela) + " do " + oBanco(db) +
                                   " não tem o campo " + std::string(campo) + ".");
    }
  }
  return existentes;
}

}  // namespace

void verificarTabelas(const engine::Database& db) {
  verificarTabela(db, cli::tabela, kCamposDeClientes);
  const std::vector<std::string> campos = verificarTabela(db, venc::tabela, kCamposDeVencimentos);
  for (std::size_t i = 0; i < kCamposDeVencimentos.size(); ++i) {
    // The index stays in range because four different names have already been found in campos.
    // With CodCliente, Valor, dtVencimento, Pagou the presence check passes, but i = 1 fails here
    // and the message reports field 2 as Valor.
    if (!mesmoNome(campos[i], kCamposDeVencimentos[i])) {
      throw ArquivoDeDadosInvalido(
          "A tabela tblVencimentos do " + oBanco(db) +
          " deve ter como primeiros campos CodCliente, dtVencimento, Valor e Pagou, nesta "
          "ordem; o campo " +
          std::to_string(i + 1) + " é " + campos[i] + ".");
    }
  }
}

}  // namespace shell
