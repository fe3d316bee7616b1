// zelmora-criar --servidor and zelmora-migrar on the test run's private PostgreSQL.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "Fixture.h"
#include "ServidorDeTeste.h"
#include "dados/Esquema.h"
#include "engine/Condition.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "ferramentas/CriarBanco.h"
#include "ferramentas/EsquemaServidor.h"
#include "ferramentas/Servidor.h"

namespace apoio {
namespace {

using namespace std::chrono;

// Gives each test a server database of its own that starts without tables and is dropped
// afterwards, so tests can count tables from zero and need not clean up.
class BancoVazioNoServidor : public ::testing::Test {
 protected:
  void SetUp() override { conexao = criarBancoNoServidorDeTeste(false); }
  void TearDown() override { apagarBancoNoServidorDeTeste(conexao); }
  std::string tabelas() {
    // Counts ordinary tables in the public schema, leaving out indexes, sequences and the system
    // catalogues. The answer comes back as text, which is why the tests compare it with "4" or
    // "0".
    return valorNoServidor(conexao,
                           "SELECT count(*) FROM pg_class WHERE relkind = 'r' AND "
                           "relnamespace = 'public'::regnamespace");
  }
  std::string conexao;
};

TEST_F(BancoVazioNoServidor, criarFazOEsquemaUmaVezSo) {
  ferramentas::criarBancoNoServidor(conexao);
  EXPECT_EQ(tabelas(), "4");
  auto db = engine::OpenDatabase(engine::nomeDoServidor(conexao));
  EXPECT_EQ(db->schemaVersion(), dados::kVersaoDoEsquema);
  // A second creation must be refused, and the count after it shows that the refusal added
  // nothing.
  EXPECT_THROW(ferramentas::criarBancoNoServidor(conexao), std::runtime_error);
  EXPECT_EQ(tabelas(), "4");
}

TEST_F(BancoVazioNoServidor, migrarCopiaTudoMantemCodigosEConfere) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  ferramentas::preencherDemo(arquivo, year{2024} / 12 / 10);
  // The highest code deleted: the server must not give it again either.
  executarSql(arquivo,
              "INSERT INTO tblClientes (Nome) VALUES ('Último'); "
              "DELETE FROM tblClientes WHERE Nome = 'Último'");
  // For an AUTOINCREMENT table, sqlite_sequence keeps the highest code ever given, even after its
  // row is deleted. So maior is the code of the deleted client, which max() over the table would
  // miss.
  const std::int64_t maior = contarLinhas(arquivo,
                                          "SELECT seq FROM sqlite_sequence "
                                          "WHERE name = 'tblClientes'");
  // An instalment left by a client deleted long ago, with a code above it: still not given.
  const std::int64_t deixado = maior + 5;
  // If maior were 10, this instalment would belong to code 15, and the next new client on the
  // server would have to get 16. Otherwise that client would inherit somebody else's instalment.
  executarSql(arquivo, "INSERT INTO tblVencimentos VALUES (" + std::to_string(deixado) +
                           ", '2024-12-10', 1, 0)");

  const ferramentas::ResumoDaMigracao resumo = ferramentas::migrarParaServidor(arquivo, conexao);
  EXPECT_EQ(resumo.clientes, contarLinhas(arquivo, "SELECT count(*) FROM tblClientes"));
  EXPECT_EQ(resumo.parcelas, contarLinhas(arquivo, "SELECT count(*) FROM tblVencimentos"));
  EXPECT_EQ(resumo.pagamentos, contarLinhas(arquivo, "SELECT count(*) FROM tblPagamentos"));
  EXPECT_GE(resumo.conferencias.size(), 5u);

  auto db = engine::OpenDatabase(engine::nomeDoServidor(conexao));
  auto clientes = db->OpenRecordset("tblClientes");
  // The search text is in lower case and the name in the file is not, so this also checks that the
  // server's search ignores case, accented letters included.
  clientes->FindFirst(engine::Condition::contains("Nome", "d'ávila"));
  ASSERT_FALSE(clientes->NoMatch());
  // contarLinhas returns the first column of the first row as an integer, so it serves to read a
  // code as well as a count.
  EXPECT_EQ(
      clientes->Field("Código").toInt(),
      contarLinhas(arquivo, "SELECT \"Código\" FROM tblClientes WHERE Nome LIKE '%D''Ávila%'"));
  // The server returns the sum as text with four decimals, so SQLite's floating-point sum is
  // formatted the same way before the two are compared.
  EXPECT_EQ(valorNoServidor(conexao, "SELECT sum(Valor) FROM tblVencimentos"),
            textoDe(arquivo, "SELECT printf('%.4f', sum(Valor)) FROM tblVencimentos"));
  clientes->AddNew();
  clientes->SetField("Nome", "Nova");
  clientes->Update();
  // The code is assigned when the record is saved. The test moves to the record just written
  // before reading it, rather than rely on where Update leaves the cursor.
  clientes->setBookmark(*clientes->LastModified());
  EXPECT_EQ(clientes->Field("Código").toInt(), deixado + 1);
}

TEST_F(BancoVazioNoServidor, migrarRecusaBancoComTabelasEFalhaSemDeixarNada) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  // SQLite stores this text in a date field without complaint, but month 13 is no date, so the
  // migration has to fail.
  executarSql(arquivo,
              "INSERT INTO tblClientes (Nome) VALUES ('Ana');"
              "INSERT INTO tblVencimentos VALUES (1, '2024-13-45', 10, 0)");
  EXPECT_THROW(ferramentas::migrarParaServidor(arquivo, conexao), std::runtime_error);
  EXPECT_EQ(tabelas(), "0") << "uma migração que falhou deixou tabelas no servidor";

  // With the date put right, the tables already on the server are the only reason left to refuse
  // the same file.
  executarSql(arquivo, "UPDATE tblVencimentos SET dtVencimento = '2024-12-10'");
  ferramentas::criarBancoNoServidor(conexao);
  EXPECT_THROW(ferramentas::migrarParaServidor(arquivo, conexao), std::runtime_error);
  // The refusal must come before any client is copied.
  EXPECT_EQ(valorNoServidor(conexao, "SELECT count(*) FROM tblClientes"), "0");
}

// A server of version 1 (made before payments kept their charges and form) brought up to the
// newest version, its payments kept; a second run finds nothing to do; a step that fails
// leaves every step undone.
TEST_F(BancoVazioNoServidor, atualizarLevaAVersaoNovaTudoOuNada) {
  const std::string kPagamento =
      "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", "
      "\"PagoEm\") VALUES (1, '2025-02-10', 120.5, '2025-02-11 10:00:00')";
  const std::string kCampos =
      "SELECT count(*) FROM information_schema.columns WHERE table_name = 'tblPagamentos' AND "
      "column_name IN ('Multa', 'Juros', 'Forma')";
  // Both rounds use the same database, so each drops the tables and builds version 1 again. The
  // failing round comes first.
  for (const bool falha : {true, false}) {
    SCOPED_TRACE(falha ? "um passo falha" : "atualiza");
    executarNoServidor(conexao,
                       "DROP TABLE IF EXISTS \"tblClientes\", \"tblVencimentos\", "
                       "\"tblPagamentos\", zelmora_versao");
    executarNoServidor(conexao, ferramentas::kEsquemaServidorSql);
    executarNoServidor(conexao, kPagamento);
    // A field of this name is already there, so the step that adds Forma collides with it.
    if (falha) executarNoServidor(conexao, "ALTER TABLE \"tblPagamentos\" ADD \"Forma\" int");
    if (falha) {
      EXPECT_THROW(ferramentas::atualizarServidor(conexao), std::runtime_error);
      EXPECT_EQ(valorNoServidor(conexao, "SELECT versao FROM zelmora_versao"), "1");
      // The one field counted is the Forma added by the test. Multa or Juros left behind by a step
      // that was not undone would raise the count.
      EXPECT_EQ(valorNoServidor(conexao, kCampos), "1");
      continue;
    }
    // The return value is the version found before the upgrade: 1 here, and the newest version in
    // the second call below, which has nothing left to do.
    EXPECT_EQ(ferramentas::atualizarServidor(conexao), 1);
    EXPECT_EQ(engine::OpenDatabase(engine::nomeDoServidor(conexao))->schemaVersion(),
              dados::kVersaoDoEsquema);
    EXPECT_EQ(valorNoServidor(conexao, kCampos), "3");
    // In SQL a NULL makes the whole concatenation NULL, so this text also proves that the old
    // payment got zeros and an empty form, not NULLs.
    EXPECT_EQ(valorNoServidor(conexao,
                              "SELECT \"Valor\" || ';' || \"Multa\" || ';' || "
                              "\"Juros\" || ';' || \"Forma\" FROM \"tblPagamentos\""),
              "120.5000;0.0000;0.0000;");
    EXPECT_EQ(ferramentas::atualizarServidor(conexao), dados::kVersaoDoEsquema);
  }
}

// The charges and the form a file's payments keep reach the server as they are.
TEST_F(BancoVazioNoServidor, migrarLevaEncargosEFormaDosPagamentos) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  executarSql(arquivo,
              "INSERT INTO tblClientes (Nome) VALUES ('Ana');"
              "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, PagoEm, Multa, Juros, "
              "Forma) VALUES (1, '2025-02-10', 47.67, '2025-02-20 10:00:00', 2, 0.33, 'PIX'), "
              "(1, '2025-03-10', 100, '2025-03-10 10:00:00', 0, 0, '')");
  ferramentas::migrarParaServidor(arquivo, conexao);
  // Joining the rows in order of code gives one fixed text for both payments. The second ends in a
  // semicolon because its form is empty.
  EXPECT_EQ(valorNoServidor(conexao,
                            "SELECT string_agg(\"Valor\" || ';' || \"Multa\" || ';' || "
                            "\"Juros\" || ';' || \"Forma\", '|' ORDER BY \"Código\") "
                            "FROM \"tblPagamentos\""),
            "47.6700;2.0000;0.3300;PIX|100.0000;0.0000;0.0000;");
}

// Damage that a table scan never meets (an index that no longer matches its table) still makes
// the file refused: integrity_check runs before anything is copied.
TEST_F(BancoVazioNoServidor, migrarRecusaArquivoDanificadoSemTocarNoServidor) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  ferramentas::preencherDemo(arquivo, year{2024} / 12 / 10);
  // The index was built from Nome, and the schema is then rewritten to say Cidade. Its entries no
  // longer match the definition, while the rows of the table stay intact and readable.
  executarSql(arquivo,
              "CREATE INDEX ixNome ON tblClientes (Nome); PRAGMA writable_schema = ON; "
              "UPDATE sqlite_master SET sql = 'CREATE INDEX ixNome ON tblClientes (Cidade)' "
              "WHERE name = 'ixNome'");
  // Caught by hand instead of with EXPECT_THROW because the text matters: the file must be refused
  // as damaged, not for some other error.
  try {
    ferramentas::migrarParaServidor(arquivo, conexao);
    ADD_FAILURE() << "migrou um arquivo danificado";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("está danificado"), std::string::npos) << e.what();
  }
  EXPECT_EQ(tabelas(), "0");
}

// The highest client deleted and nothing left of them: their code is still never given again.
TEST_F(BancoVazioNoServidor, migrarNaoDaDeNovoOCodigoDoUltimoClienteExcluido) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  // The clients get codes 1, 2 and 3, and Caio, with 3, is deleted without leaving an instalment.
  // Counting on from the highest code still present would give 3 again, so the new client must get
  // 4.
  executarSql(arquivo,
              "INSERT INTO tblClientes (Nome) VALUES ('Ana'), ('Bia'), ('Caio'); "
              "INSERT INTO tblVencimentos VALUES (1, '2024-12-10', 10, 0); "
              "DELETE FROM tblClientes WHERE Nome = 'Caio'");
  ferramentas::migrarParaServidor(arquivo, conexao);
  auto db = engine::OpenDatabase(engine::nomeDoServidor(conexao));
  auto clientes = db->OpenRecordset("tblClientes");
  clientes->AddNew();
  clientes->SetField("Nome", "Nova");
  clientes->Update();
  clientes->setBookmark(*clientes->LastModified());
  EXPECT_EQ(clientes->Field("Código").toInt(), 4);
}

TEST(ConexaoDoServidor, senhaNaConexaoOuServidorForaDoArEhRecusado) {
  // Three ways to fail: a socket folder that does not exist, a working connection with a password
  // added, and a string that cannot be parsed.
  for (const std::string& conexao :
       {std::string("host=/nao/existe dbname=zelmora"), conexaoDoServidorDeTeste() + " password=x",
        std::string("host=localhost port=notanumber =")}) {
    try {
      engine::OpenDatabase(engine::nomeDoServidor(conexao));
      ADD_FAILURE() << "abriu " << conexao;
    } catch (const engine::EngineError& e) {
      const std::string msg = e.what();
      // The message may end up on a screen or in a log, so it must not repeat the password from
      // the connection string.
      EXPECT_EQ(msg.find("password=x"), std::string::npos) << msg;
      EXPECT_NE(msg.find("servidor"), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace apoio
