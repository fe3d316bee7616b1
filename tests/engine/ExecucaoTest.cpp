#include <cstdlib>

#include "BancoDeTeste.h"
#include "Bytes.h"
#include "engine/WriteTurn.h"

namespace {

using apoio::BancoDeTeste;

// The same text on both stores: a table of notes and a row in it.
constexpr const char* kNotas =
    "CREATE TABLE tblNotas (\"Texto\" text); "
    "INSERT INTO tblNotas VALUES ('a')";

using Execucao = BancoDeTeste;

TEST_F(Execucao, variasInstrucoesGravamJuntas) {
  auto db = abrir();
  db->execute(kNotas);
  EXPECT_EQ(db->fieldNames("tblNotas"), std::vector<std::string>{"Texto"});
  EXPECT_EQ(apoio::textoDe(caminho, "SELECT \"Texto\" FROM tblNotas"), "a");
}

// One that fails takes the ones before it along, outside BeginTrans as inside it; a rollback
// drops what went well.
TEST_F(Execucao, falhaOuRollbackNaoDeixaNada) {
  auto db = abrir();
  EXPECT_THROW(db->execute(std::string(kNotas) + "; CREATE TABLE \"tblClientes\" (x text)"),
               engine::EngineError);
  EXPECT_FALSE(db->hasTable("tblNotas"));
  db->BeginTrans();
  db->execute(kNotas);
  db->Rollback();
  EXPECT_FALSE(db->hasTable("tblNotas"));
  db->BeginTrans();
  db->execute(kNotas);
  db->CommitTrans();
  EXPECT_TRUE(db->hasTable("tblNotas"));
}

// A file kept with a rollback journal, whose statements fail, is left byte for byte as it
// was: not even switched to WAL.
TEST_F(Execucao, falhaNoArquivoComDiarioDeRetornoNaoMudaUmByte) {
  SO_NO_ARQUIVO();
  apoio::executarSql(caminho, "PRAGMA journal_mode=DELETE");
  const std::string antes = apoio::bytesDe(caminho);
  auto db = abrir();
  EXPECT_THROW(db->execute(std::string(kNotas) + "; CREATE TABLE \"tblClientes\" (x text)"),
               engine::EngineError);
  EXPECT_EQ(apoio::bytesDe(caminho), antes);
}

TEST_F(Execucao, versaoDoEsquemaDoArquivo) {
  SO_NO_ARQUIVO();
  apoio::executarSql(caminho, "PRAGMA user_version = 7");
  EXPECT_EQ(abrir()->schemaVersion(), 7);
}

// A thread that holds the file's turn of writers writes at once, without waiting for itself.
TEST_F(Execucao, quemTemAVezGravaSemEsperar) {
  SO_NO_ARQUIVO();
  ::setenv("ZELMORA_ESPERA_DO_ARQUIVO_MS", "200", 1);
  auto db = abrir();
  {
    const engine::WriteTurn vez(caminho, std::chrono::steady_clock::now());
    db->execute(kNotas);
    db->BeginTrans();
    db->execute("INSERT INTO tblNotas VALUES ('b')");
    db->CommitTrans();
  }
  ::unsetenv("ZELMORA_ESPERA_DO_ARQUIVO_MS");
  EXPECT_EQ(apoio::contarLinhas(caminho, "SELECT count(*) FROM tblNotas"), 2);
}

}  // namespace
