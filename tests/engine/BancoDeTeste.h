#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixture.h"
#include "ServidorDeTeste.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "engine/Value.h"

namespace engine {
// For readable failures: a Value prints as its kind and text.
void PrintTo(const Value& v, std::ostream* os);
}  // namespace engine

// A test about the data file itself (its journal, locks and permissions, SQLite's own reading of
// a hand-written condition): the server store has none of these, and says so in its run.
#define SO_NO_ARQUIVO()      \
  if (::apoio::noServidor()) \
  GTEST_SKIP() << ::apoio::kSoDoOutroArmazem << "trata do arquivo de dados em si"

namespace apoio {

// A fresh data file with the real schema, its clients given by name (codes 1, 2, 3...).
class BancoDeTeste : public ::testing::Test {
 protected:
  void SetUp() override { caminho = criarBancoVazio(pasta); }

  void inserirClientes(const std::vector<std::string>& nomes);
  std::unique_ptr<engine::Database> abrir() { return engine::OpenDatabase(caminho); }

  PastaTemporaria pasta;
  std::string caminho;
};

// The SQL literal of a text, for fixtures written straight to the file.
std::string literal(const std::string& texto);

// Runs `f`, expecting an EngineError with `codigo`; returns its message.
template <typename F>
std::string erroDe(F&& f, int codigo) {
  try {
    f();
  } catch (const engine::EngineError& e) {
    EXPECT_EQ(e.code(), codigo) << e.what();
    return e.what();
  }
  ADD_FAILURE() << "nenhum EngineError";
  return {};
}

// Table-driven cases print as their name.
template <typename Caso>
requires requires(const Caso& c) { c.nome; }
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

}  // namespace apoio
