// A file with a damaged page under one client of tblClientes: whatever meets the damage
// (reading the row, searching through it, saving or deleting it) says the file is damaged,
// names it and points to a backup; never blanks taken for the client's data, never a save
// blamed on another user.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ArquivoFeitoAMao.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "engine/Recordset.h"

namespace {

constexpr int kCorrompido = 11;  // SQLite's SQLITE_CORRUPT

class ArquivoDanificado : public ::testing::Test {
 protected:
  void SetUp() override {
    caminho = apoio::criarBancoVazio(pasta);
    danificado = apoio::danificarUmCliente(caminho);
    db = engine::OpenDatabase(caminho, dados::definicoesDasTabelas());
    clientes = db->OpenRecordset("tblClientes");
  }

  void irParaOClienteDanificado() { clientes->setBookmark(danificado); }

  void esperarDano(const std::function<void()>& operacao) {
    try {
      operacao();
      ADD_FAILURE() << "no error";
    } catch (const engine::EngineError& e) {
      const std::string texto = e.what();
      EXPECT_EQ(e.code() & 0xff, kCorrompido) << texto;
      EXPECT_NE(texto.find("\"" + caminho + "\""), std::string::npos) << texto;
      EXPECT_NE(texto.find("danificado"), std::string::npos) << texto;
      EXPECT_NE(texto.find("cópia de segurança"), std::string::npos) << texto;
      EXPECT_EQ(texto.find("outro usuário"), std::string::npos) << texto;
    }
  }

  apoio::PastaTemporaria pasta;
  std::string caminho;
  std::int64_t danificado = 0;
  std::unique_ptr<engine::Database> db;
  std::unique_ptr<engine::Recordset> clientes;
};

TEST_F(ArquivoDanificado, lerOsCamposDaLinha) {
  irParaOClienteDanificado();
  esperarDano([&] { clientes->Field("Nome"); });
}

// The scan by name reads the damaged row before any that matches.
TEST_F(ArquivoDanificado, procurarPassandoPeloDano) {
  for (const char* nome : {"Cliente 150", "Cliente 151", "ninguém"}) {
    SCOPED_TRACE(nome);
    esperarDano([&] { clientes->FindFirst(engine::Condition::contains("Nome", nome)); });
  }
}

TEST_F(ArquivoDanificado, editarEGravar) {
  irParaOClienteDanificado();
  esperarDano([&] {
    clientes->Edit();
    clientes->SetField("Cidade", "Olinda");
    clientes->Update();
  });
}

TEST_F(ArquivoDanificado, excluir) {
  irParaOClienteDanificado();
  esperarDano([&] { clientes->Delete(); });
}

// A row another copy deleted is no damage: nothing checks the file for it.
TEST(ArquivoSao, linhaExcluidaPorOutraCopiaContinuaAssim) {
  apoio::PastaTemporaria pasta;
  const std::string caminho = apoio::criarBancoVazio(pasta);
  apoio::executarSql(caminho, "INSERT INTO tblClientes (Nome) VALUES ('Ana'), ('Bia');");
  const auto clientes =
      engine::OpenDatabase(caminho, dados::definicoesDasTabelas())->OpenRecordset("tblClientes");
  apoio::executarSql(caminho, "DELETE FROM tblClientes WHERE Nome = 'Ana';");
  try {
    clientes->Edit();
    ADD_FAILURE() << "no error";
  } catch (const engine::EngineError& e) {
    EXPECT_EQ(e.code(), engine::EngineError::kRowDeleted) << e.what();
  }
  clientes->FindFirst(engine::Condition::contains("Nome", "Caio"));
  EXPECT_TRUE(clientes->NoMatch());
}

}  // namespace
