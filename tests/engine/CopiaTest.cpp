/*
 * These tests run copyTo, restoreFrom and checkIntegrity on a real SQLite file of several
 * megabytes. The fixture fills the file, and each test then copies, interrupts, damages or
 * restores it. Databases are compared through the short text that resumo builds, and plain files
 * byte for byte. Refusals are checked by error code, and where several causes share a code, by a
 * word of the message as well. The last test uses the base fixture instead, because it is meant
 * for the server.
 */
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "BancoDeTeste.h"
#include "Bytes.h"
#include "engine/RecordSource.h"

using engine::EngineError;

namespace apoio {
namespace {

namespace fs = std::filesystem;

// Enough rows for a file of several thousand pages, so that copies take many steps.
class Copia : public BancoDeTeste {
 protected:
  void SetUp() override {
    SO_NO_ARQUIVO();  // the server has no file to copy: TEST(CopiaNoServidor, ...) below
    BancoDeTeste::SetUp();
    // The recursion yields i from 1 to 6000, and hex() turns 400 random bytes into 800 characters,
    // so the names alone take about 4.8 MB. The second INSERT reads the codes the first one made,
    // so the order matters.
    executarSql(
        caminho,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
        "INSERT INTO \"tblClientes\" (\"Nome\", \"Cidade\") SELECT 'Cliente ' || i || ' ' || "
        "hex(randomblob(400)), 'Recife' FROM n;"
        "INSERT INTO \"tblVencimentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", \"Pagou\") "
        "SELECT \"Código\", '2026-12-22', 10.5, 0 FROM \"tblClientes\";");
  }

  // Condenses both tables into one comparable text. The rows SetUp adds give
  // "6000/4876893.0/6000/63000.0": clients, characters in their names, instalments and 6000 times
  // 10.5. total() gives 0.0 on an empty table where sum() would give NULL, and a NULL would
  // swallow the whole concatenation.
  static std::string resumo(const std::string& banco) {
    return textoDe(banco,
                   "SELECT count(*) || '/' || total(length(\"Nome\")) || '/' || "
                   "(SELECT count(*) || '/' || total(\"Valor\") FROM \"tblVencimentos\") FROM "
                   "\"tblClientes\"");
  }

  static int modo(const std::string& arquivo) {
    // Zeroed first, so a stat that fails yields mode 0, which cannot pass for 0600.
    struct stat s {};
    ::stat(arquivo.c_str(), &s);
    return s.st_mode & 0777;
  }
};

TEST_F(Copia, copiaEmPassosIgualAoOriginalSoDoDonoESemSobras) {
  const std::string destino = pasta.arquivo("copia.mdb");
  // With no umask, nothing but the copy itself can narrow the permissions: a file created with
  // 0644 would keep 0644 and fail the check below. The old mask is put back before the assertions.
  const mode_t antiga = ::umask(0);
  std::vector<std::pair<std::int64_t, std::int64_t>> passos;
  abrir()->copyTo(destino, [&](std::int64_t feito, std::int64_t total) {
    passos.emplace_back(feito, total);
    return true;
  });
  ::umask(antiga);
  // The trailing dot leaves the copy itself out of the search and catches files named after it,
  // such as a partial copy or a journal.
  for (const auto& e : fs::directory_iterator(pasta.caminho()))
    EXPECT_EQ(e.path().filename().string().find("copia.mdb."), std::string::npos) << e.path();

  EXPECT_EQ(resumo(destino), resumo(caminho));
  EXPECT_EQ(modo(destino), 0600);
  EXPECT_EQ(textoDe(destino, "PRAGMA integrity_check"), "ok");
  // Stops the test here if there were few reports, which also keeps back() below from being called
  // on an empty vector.
  ASSERT_GT(passos.size(), 3u);
  for (std::size_t i = 1; i < passos.size(); ++i) EXPECT_GE(passos[i].first, passos[i - 1].first);
  EXPECT_EQ(passos.back().first, passos.back().second);
}

// The program goes on writing while a copy runs: the copy is the file as it was when it began,
// and the writes do not make it start over.
TEST_F(Copia, escritasDuranteACopiaNaoEntramNemARecomecam) {
  const std::string antes = resumo(caminho);
  const std::string destino = pasta.arquivo("copia.mdb");
  int passos = 0;
  abrir()->copyTo(destino, [&](std::int64_t, std::int64_t) {
    // The first three reports each commit a row through a separate call while the copy is under
    // way.
    if (++passos <= 3)
      executarSql(caminho, "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('novo')");
    // A ceiling: a copy that kept starting over would be interrupted at the thousandth report
    // instead of running on.
    return passos < 1000;
  });
  EXPECT_EQ(resumo(destino), antes);
  // Proves that the three rows did reach the source; without it, the equality above could hold
  // because nothing had been written.
  EXPECT_NE(resumo(caminho), antes);
  EXPECT_LT(passos, 20);
}

// What the user asked for is replaced only by a whole, checked copy.
TEST_F(Copia, interrompidaOuRecusadaDeixaODestinoComoEstava) {
  const std::string destino = pasta.arquivo("copia.mdb");
  std::ofstream(destino) << "a cópia de ontem";
  erroDe([&] { abrir()->copyTo(destino, [](auto, auto) { return false; }); }, SQLITE_INTERRUPT);
  EXPECT_TRUE(apoio::bytesDe(destino) == "a cópia de ontem");
  for (const auto& e : fs::directory_iterator(pasta.caminho()))
    EXPECT_EQ(e.path().filename().string().find("copia.mdb."), std::string::npos) << e.path();

  // Stopped while the written copy is being checked.
  erroDe([&] { abrir()->copyTo(destino, [](auto feito, auto total) { return feito < total; }); },
         SQLITE_INTERRUPT);
  // The callback refused only once the pages done equalled the total, so everything had been
  // written and the old file still stayed.
  EXPECT_TRUE(apoio::bytesDe(destino) == "a cópia de ontem");

  abrir()->copyTo(destino);
  EXPECT_EQ(resumo(destino), resumo(caminho));

  const std::string dadosAntes = apoio::bytesDe(caminho);
  // Three different causes share SQLITE_CANTOPEN, so a word of each message tells them apart: the
  // source itself, a folder, and a folder that does not exist.
  EXPECT_NE(erroDe([&] { abrir()->copyTo(caminho); }, SQLITE_CANTOPEN).find("próprio"),
            std::string::npos);
  EXPECT_NE(erroDe([&] { abrir()->copyTo(pasta.caminho().string()); }, SQLITE_CANTOPEN)
                .find("é uma pasta"),
            std::string::npos);
  EXPECT_NE(erroDe([&] { abrir()->copyTo(pasta.arquivo("nao/existe.mdb")); }, SQLITE_CANTOPEN)
                .find("não existe"),
            std::string::npos);
  EXPECT_TRUE(apoio::bytesDe(caminho) == dadosAntes);
}

// SQLite's backup copies pages as they are: only the check of the written copy tells a damaged
// file, and then the copy never takes the place of the one the user had.
TEST_F(Copia, copiaDeArquivoDanificadoRecusadaSemTocarNoDestino) {
  const std::pair<const char*, std::function<void(const std::string&)>> danos[] = {
      {"páginas sobrescritas",
       [](const std::string& banco) {
         // Moves what the write-ahead log holds into the main file and empties the log; otherwise
         // SQLite could read intact pages from the log instead of the overwritten ones.
         executarSql(banco, "PRAGMA wal_checkpoint(TRUNCATE)");
         std::fstream f(banco, std::ios::in | std::ios::out | std::ios::binary);
         // Byte 163940 lies 100 bytes into the 41st page of 4096, and the 3000 bytes end before
         // that page does. The file header, in the first page, stays intact, so the file still
         // opens.
         f.seekp(4096 * 40 + 100);
         f << std::string(3000, '\x7f');
       }},
      {"índice que não bate com a tabela", [](const std::string& banco) {
         // The index keeps its entries by Nome while its definition now says Cidade. Each page is
         // well formed, so the damage shows only when index and table are compared.
         // writable_schema is what lets the UPDATE touch sqlite_master.
         executarSql(
             banco,
             "CREATE INDEX ixNome ON \"tblClientes\" (\"Nome\"); PRAGMA writable_schema = ON; "
             "UPDATE sqlite_master SET sql = 'CREATE INDEX ixNome ON tblClientes "
             "(Cidade)' WHERE name = 'ixNome'");
       }}};
  for (const auto& [dano, danificar] : danos) {
    PastaTemporaria outra;
    const std::string banco = outra.arquivo("zelmora.mdb");
    fs::copy_file(caminho, banco);
    danificar(banco);
    const std::string destino = outra.arquivo("copia.mdb");
    std::ofstream(destino) << "a cópia sã de ontem";
    try {
      engine::OpenDatabase(banco)->copyTo(destino);
      // Records the failure without leaving the loop, so the other kind of damage is still tried.
      ADD_FAILURE() << dano << ": copiou";
    } catch (const EngineError& e) {
      // The low byte is the primary code: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11,
      // SQLITE_CORRUPT.
      EXPECT_EQ(e.code() & 0xff, SQLITE_CORRUPT) << dano << ": " << e.what();
    }
    EXPECT_TRUE(apoio::bytesDe(destino) == "a cópia sã de ontem") << dano;
    for (const auto& e : fs::directory_iterator(outra.caminho()))
      EXPECT_EQ(e.path().filename().string().find(".parcial-"), std::string::npos) << e.path();
  }
}

TEST_F(Copia, restaurarTrocaTudoEmUmaTransacao) {
  const std::string copia = pasta.arquivo("copia.mdb");
  auto db = abrir();
  db->copyTo(copia);
  const std::string daCopia = resumo(copia);
  executarSql(caminho,
              "DELETE FROM \"tblVencimentos\" WHERE \"CodCliente\" > 10;"
              "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Depois da cópia');");
  const std::string depois = resumo(caminho);
  // Both tables were changed after the copy; if the summaries were equal, the restore below would
  // prove nothing.
  ASSERT_NE(depois, daCopia);

  // Stopped midway: not one page of the copy is seen.
  erroDe([&] { db->restoreFrom(copia, [](auto, auto) { return false; }); }, SQLITE_INTERRUPT);
  EXPECT_EQ(resumo(caminho), depois);

  db->restoreFrom(copia);
  EXPECT_EQ(resumo(caminho), daCopia);
  EXPECT_EQ(textoDe(caminho, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(textoDe(caminho, "PRAGMA journal_mode"), "wal");
  // The connection that restored goes on reading the restored rows.
  auto clientes = db->OpenRecordset(
      engine::parseRecordSource("SELECT * FROM tblClientes WHERE Nome = 'Depois da cópia'"));
  EXPECT_TRUE(clientes->isEOF());
}

TEST_F(Copia, restaurarRecusaOQueNaoPodeUsarSemTocarNosDados) {
  auto db = abrir();
  const std::string antes = resumo(caminho);

  const std::string pequena = pasta.arquivo("paginas-de-1024.mdb");
  // The temporary connection closes at the end of this statement, so the file is complete before
  // the restore opens it. Its tables have the expected names, which leaves the page size as the
  // reason looked for in the message.
  SQLite::Database(pequena, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
      .exec(
          "PRAGMA page_size=1024; CREATE TABLE tblClientes (x); CREATE TABLE tblVencimentos (y);");
  EXPECT_NE(erroDe([&] { db->restoreFrom(pequena); }, SQLITE_MISMATCH).find("1024"),
            std::string::npos);

  const std::string lixo = pasta.arquivo("lixo.mdb");
  std::ofstream(lixo) << std::string(8192, 'x');
  erroDe([&] { db->restoreFrom(lixo); }, SQLITE_NOTADB);
  erroDe([&] { db->restoreFrom(pasta.arquivo("nao-existe.mdb")); }, SQLITE_CANTOPEN);
  EXPECT_EQ(resumo(caminho), antes);
}

TEST_F(Copia, integridadeAchaPaginasEstragadas) {
  EXPECT_EQ(abrir()->checkIntegrity(), "");
  executarSql(caminho, "PRAGMA wal_checkpoint(TRUNCATE)");
  {
    std::fstream f(caminho, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096 * 40 + 100);
    f << std::string(3000, '\x7f');
  }
  std::string problemas;
  // Damage may come back as a text of problems or stop the check with an exception; either way it
  // must leave a message.
  try {
    problemas = abrir()->checkIntegrity();
  } catch (const EngineError& e) {
    problemas = e.what();
  }
  EXPECT_FALSE(problemas.empty());
}

// A server keeps no file of its own: its copies are the server's (pg_dump), and the engine
// says so instead of pretending.
TEST_F(BancoDeTeste, copiasNoServidorNaoExistem) {
  if (!noServidor()) GTEST_SKIP() << kSoDoOutroArmazem << "só no servidor";
  auto db = abrir();
  erroDe([&] { db->copyTo(pasta.arquivo("copia.mdb")); }, EngineError::kNotAvailable);
  erroDe([&] { db->restoreFrom(pasta.arquivo("copia.mdb")); }, EngineError::kNotAvailable);
  // The refusal comes before the destination is created.
  EXPECT_FALSE(fs::exists(pasta.arquivo("copia.mdb")));
}

}  // namespace
}  // namespace apoio
