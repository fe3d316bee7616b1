// A file with a damaged page of tblClientes: whatever meets the damage (reading the row,
// searching for it, saving or deleting it) says the file is damaged, names it and points to a
// backup; never blanks taken for the client's data, never a save blamed on another user.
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
    perdido = apoio::danificarClientes(caminho);
    db = engine::OpenDatabase(caminho, dados::definicoesDasTabelas());
    clientes = db->OpenRecordset("tblClientes");
  }

  // Puts the set on a row whose key it listed and the store no longer finds.
  void irParaUmaLinhaPerdida() {
    for (long p = 0; p < clientes->RecordCount(); ++p) {
      clientes->setAbsolutePosition(p);
      const std::string chave = std::to_string(*clientes->bookmark());
      if (apoio::contarLinhas(caminho, "SELECT count(*) FROM tblClientes WHERE rowid = " + chave) ==
          0) {
        return;
      }
    }
    FAIL() << "no row of the set is lost";
  }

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
  std::int64_t perdido = 0;
  std::unique_ptr<engine::Database> db;
  std::unique_ptr<engine::Recordset> clientes;
};

TEST_F(ArquivoDanificado, lerOsCamposDaLinha) {
  irParaUmaLinhaPerdida();
  esperarDano([&] { clientes->Field("Nome"); });
}

TEST_F(ArquivoDanificado, procurarOClientePerdido) {
  char nome[16];
  std::snprintf(nome, sizeof nome, "Cliente %03lld", static_cast<long long>(perdido));
  esperarDano([&] { clientes->FindFirst(engine::Condition::contains("Nome", nome)); });
}

TEST_F(ArquivoDanificado, editarEGravar) {
  irParaUmaLinhaPerdida();
  esperarDano([&] {
    clientes->Edit();
    clientes->SetField("Cidade", "Olinda");
    clientes->Update();
  });
}

TEST_F(ArquivoDanificado, excluir) {
  irParaUmaLinhaPerdida();
  esperarDano([&] { clientes->Delete(); });
}

// The check that tells damage from a row another copy deleted leaves a sound file alone.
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
