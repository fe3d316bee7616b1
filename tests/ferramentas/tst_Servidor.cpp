// zelmora-criar --servidor and zelmora-migrar on the test run's private PostgreSQL.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "Fixture.h"
#include "ServidorDeTeste.h"
#include "dados/Esquema.h"
#include "dados/EsquemaServidor.h"
#include "dados/Pagamentos.h"
#include "dados/Recebimento.h"
#include "engine/Condition.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "ferramentas/CriarBanco.h"
#include "ferramentas/Servidor.h"

namespace apoio {
namespace {

using namespace std::chrono;

// Each test gets a database of its own, made without tables and dropped afterwards, so the tests
// can create, migrate and break schemas without meeting each other's leftovers. Everything a test
// does goes through the connection string in conexao, which TearDown needs unchanged to find the
// database again.
class BancoVazioNoServidor : public ::testing::Test {
 protected:
  void SetUp() override { conexao = criarBancoNoServidorDeTeste(false); }
  void TearDown() override { apagarBancoNoServidorDeTeste(conexao); }
  // Counts ordinary tables in the public schema; relkind 'r' leaves out indexes, sequences and
  // views. The answer comes back as text, so callers compare it with "4" or "0".
  std::string tabelas() {
    return valorNoServidor(conexao,
                           "SELECT count(*) FROM pg_class WHERE relkind = 'r' AND "
                           "relnamespace = 'public'::regnamespace");
  }
  std::string conexao;
};

// The second call must throw and leave the count at 4, so an existing schema is neither doubled
// nor replaced. The version is read through the engine, the same way the program meets it on
// opening.
TEST_F(BancoVazioNoServidor, criarFazOEsquemaUmaVezSo) {
  ferramentas::criarBancoNoServidor(conexao);
  EXPECT_EQ(tabelas(), "4");
  auto db = engine::OpenDatabase(engine::serverName(conexao));
  EXPECT_EQ(db->schemaVersion(), dados::kVersaoDoEsquema);
  EXPECT_THROW(ferramentas::criarBancoNoServidor(conexao), std::runtime_error);
  EXPECT_EQ(tabelas(), "4");
}

TEST_F(BancoVazioNoServidor, migrarCopiaTudoMantemCodigosEConfere) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  ferramentas::preencherDemo(arquivo, year{2024} / 12 / 10);
  // The highest code deleted: the server must not give it again either.
  executarSql(arquivo,
              "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Último'); "
              "DELETE FROM \"tblClientes\" WHERE \"Nome\" = 'Último'");
  // SQLite keeps in sqlite_sequence the highest code ever given, and deleting the row does not
  // lower it. So maior is the code 'Último' had, although no client in the file carries it now.
  const std::int64_t maior = contarLinhas(arquivo,
                                          "SELECT seq FROM sqlite_sequence "
                                          "WHERE name = 'tblClientes'");
  // An instalment left by a client deleted long ago, with a code above it: still not given.
  const std::int64_t deixado = maior + 5;
  // Worked example: if maior is 30, this instalment belongs to code 35, which no client has. The
  // next code on the server must then be 36, because a new client given 35 would inherit the
  // instalment.
  executarSql(arquivo, "INSERT INTO \"tblVencimentos\" VALUES (" + std::to_string(deixado) +
                           ", '2024-12-10', 1, 0)");

  // The server database is still empty here, as the migration requires. The counts it reports are
  // compared with counts taken separately from the file, so a row lost in the copy cannot hide
  // behind the summary.
  const ferramentas::ResumoDaMigracao resumo = ferramentas::migrarParaServidor(arquivo, conexao);
  EXPECT_EQ(resumo.clientes, contarLinhas(arquivo, "SELECT count(*) FROM \"tblClientes\""));
  EXPECT_EQ(resumo.parcelas, contarLinhas(arquivo, "SELECT count(*) FROM \"tblVencimentos\""));
  EXPECT_EQ(resumo.pagamentos, contarLinhas(arquivo, "SELECT count(*) FROM \"tblPagamentos\""));
  // A lower bound, so that adding a check to the migration does not break this test, while
  // dropping below five does.
  EXPECT_GE(resumo.conferencias.size(), 5u);

  auto db = engine::OpenDatabase(engine::serverName(conexao));
  auto clientes = db->OpenRecordset("tblClientes");
  // The search text is in lower case and the stored name has "D'Ávila", so this also needs the
  // server to match without regard to case, the accented letter included. SQLite's own LIKE folds
  // ASCII letters only, which is why the query on the file below spells the capital Á.
  clientes->FindFirst(engine::Condition::contains("Nome", "d'ávila"));
  ASSERT_FALSE(clientes->NoMatch());
  EXPECT_EQ(
      clientes->Field("Código").toInt(),
      contarLinhas(arquivo,
                   "SELECT \"Código\" FROM \"tblClientes\" WHERE \"Nome\" LIKE '%D''Ávila%'"));
  // Both sums are compared as text. The server prints this column with four decimal places, so the
  // file's floating-point sum is formatted to four places as well.
  EXPECT_EQ(valorNoServidor(conexao, "SELECT sum(\"Valor\") FROM \"tblVencimentos\""),
            textoDe(arquivo, "SELECT printf('%.4f', sum(\"Valor\")) FROM \"tblVencimentos\""));
  clientes->AddNew();
  clientes->SetField("Nome", "Nova");
  clientes->Update();
  // The code is assigned by the server during Update. Moving to the LastModified bookmark puts the
  // recordset on the new row before its code is read.
  clientes->setBookmark(*clientes->LastModified());
  // Had the server continued from the clients copied, or from the file's own sequence alone, the
  // code would be at most maior + 1. Only counting the codes that instalments refer to gives
  // deixado + 1.
  EXPECT_EQ(clientes->Field("Código").toInt(), deixado + 1);
}

TEST_F(BancoVazioNoServidor, migrarRecusaBancoComTabelasEFalhaSemDeixarNada) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  // SQLite stores the date as plain text and accepts month 13; the server's date column does not.
  // That makes the failure happen during the copy, when the migration has already begun its work
  // on the server.
  executarSql(arquivo,
              "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana');"
              "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-13-45', 10, 0)");
  // A try block instead of EXPECT_THROW, because both the message and the details are examined.
  // ADD_FAILURE records a missing exception without ending the test, so the table count below is
  // still checked.
  try {
    ferramentas::migrarParaServidor(arquivo, conexao);
    ADD_FAILURE() << "migrou uma data que não existe";
  } catch (const engine::EngineError& e) {
    // The table, and the server's own words naming the value it refused.
    EXPECT_NE(std::string(e.what()).find("a cópia para tblVencimentos falhou"), std::string::npos)
        << e.what();
    EXPECT_NE(e.details().find("2024-13-45"), std::string::npos) << e.details();
  }
  EXPECT_EQ(tabelas(), "0") << "uma migração que falhou deixou tabelas no servidor";

  // With the date made valid, the file itself no longer gives a reason to fail. The refusal that
  // follows can then come only from the tables already on the server.
  executarSql(arquivo, "UPDATE \"tblVencimentos\" SET \"dtVencimento\" = '2024-12-10'");
  ferramentas::criarBancoNoServidor(conexao);
  EXPECT_THROW(ferramentas::migrarParaServidor(arquivo, conexao), std::runtime_error);
  // Ana is in the file, so a count of 0 shows that the refusal came before any client was written.
  EXPECT_EQ(valorNoServidor(conexao, "SELECT count(*) FROM \"tblClientes\""), "0");
}

// A server of version 1 (made before payments kept their charges and form) brought up to the
// newest version, its payments kept; a second run finds nothing to do; a step that fails
// leaves every step undone.
TEST_F(BancoVazioNoServidor, atualizarLevaAVersaoNovaTudoOuNada) {
  // Names only columns that version 1 already has; the update has to supply the values of the
  // newer ones for this row.
  const std::string kPagamento =
      "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", "
      "\"PagoEm\") VALUES (1, '2025-02-10', 120.5, '2025-02-11 10:00:00')";
  // Tells how far an update got by counting the newer columns present: 0 on a plain version 1, 1
  // when only Forma was added by hand, 3 after a complete update.
  const std::string kCampos =
      "SELECT count(*) FROM information_schema.columns WHERE table_name = 'tblPagamentos' AND "
      "column_name IN ('Multa', 'Juros', 'Forma')";
  // The failing round goes first and leaves its tables behind, so the second round has to start by
  // dropping them.
  for (const bool falha : {true, false}) {
    SCOPED_TRACE(falha ? "um passo falha" : "atualiza");
    // Both rounds need a fresh version 1. IF EXISTS is required because the database has no tables
    // at all in the first round.
    executarNoServidor(conexao,
                       "DROP TABLE IF EXISTS \"tblClientes\", \"tblVencimentos\", "
                       "\"tblPagamentos\", zelmora_versao");
    executarNoServidor(conexao, dados::kEsquemaServidorSql);
    executarNoServidor(conexao, kPagamento);
    // With a Forma column already there, the update cannot add its own and must fail partway.
    if (falha) executarNoServidor(conexao, "ALTER TABLE \"tblPagamentos\" ADD \"Forma\" int");
    if (falha) {
      EXPECT_THROW(ferramentas::atualizarServidor(conexao), std::runtime_error);
      EXPECT_EQ(valorNoServidor(conexao, "SELECT versao FROM zelmora_versao"), "1");
      // The one column left is the Forma added by hand. A count above 1 would mean that Multa or
      // Juros survived from a step that should have been undone together with the failed one.
      EXPECT_EQ(valorNoServidor(conexao, kCampos), "1");
      continue;
    }
    // The return value is the version found before the update, not the one reached: 1 here, and
    // the newest version in the second call below, when nothing is left to do.
    EXPECT_EQ(ferramentas::atualizarServidor(conexao), 1);
    EXPECT_EQ(engine::OpenDatabase(engine::serverName(conexao))->schemaVersion(),
              dados::kVersaoDoEsquema);
    EXPECT_EQ(valorNoServidor(conexao, kCampos), "3");
    // In SQL, joining text with a NULL gives NULL, so this comparison also proves that the new
    // columns were filled for the old payment: zero for the two charges and an empty text for the
    // form.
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
              "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana');"
              "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", "
              "\"PagoEm\", \"Multa\", \"Juros\", "
              "\"Forma\") VALUES (1, '2025-02-10', 47.67, '2025-02-20 10:00:00', 2, 0.33, 'PIX'), "
              "(1, '2025-03-10', 100, '2025-03-10 10:00:00', 0, 0, '')");
  ferramentas::migrarParaServidor(arquivo, conexao);
  // The rows are joined in order of their code, so the result does not depend on the order in
  // which the server returns them. The second payment has an empty Forma, so the text ends with a
  // semicolon.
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
  // Opening the schema to writing lets the index's definition change while its contents stay: it
  // still holds names, but now claims to hold cities. The table's rows are intact, so comparing
  // counts or sums would find nothing wrong.
  executarSql(arquivo,
              "CREATE INDEX ixNome ON \"tblClientes\" (\"Nome\"); PRAGMA writable_schema = ON; "
              "UPDATE sqlite_master SET sql = 'CREATE INDEX ixNome ON tblClientes (Cidade)' "
              "WHERE name = 'ixNome'");
  try {
    ferramentas::migrarParaServidor(arquivo, conexao);
    ADD_FAILURE() << "migrou um arquivo danificado";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("está danificado"), std::string::npos) << e.what();
  }
  // No tables at all, not merely empty ones: the refusal comes before the schema is created.
  EXPECT_EQ(tabelas(), "0");
}

// The highest client deleted and nothing left of them: their code is still never given again.
TEST_F(BancoVazioNoServidor, migrarNaoDaDeNovoOCodigoDoUltimoClienteExcluido) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  // The codes are 1, 2 and 3, and the client with 3 is deleted. Nothing in the copied rows
  // mentions 3 any more, so the highest code seen there would lead to 3 again; only the file's own
  // sequence still knows it was used.
  executarSql(arquivo,
              "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana'), ('Bia'), ('Caio'); "
              "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-12-10', 10, 0); "
              // Rounded at the fourth place as the check rounds it: 0.00015 * 10000 is just
              // under 1.5.
              "INSERT INTO \"tblVencimentos\" VALUES (1, '2025-01-10', 0.00015, 0); "
              "DELETE FROM \"tblClientes\" WHERE \"Nome\" = 'Caio'");
  // This call would throw, and so fail the test, if the copy and the check rounded the 0.00015
  // instalment differently.
  ferramentas::migrarParaServidor(arquivo, conexao);
  auto db = engine::OpenDatabase(engine::serverName(conexao));
  auto clientes = db->OpenRecordset("tblClientes");
  clientes->AddNew();
  clientes->SetField("Nome", "Nova");
  clientes->Update();
  clientes->setBookmark(*clientes->LastModified());
  EXPECT_EQ(clientes->Field("Código").toInt(), 4);
}

// Covers three ways for a connection to fail: a socket folder that does not exist, a password
// written in the string, and a string that cannot be parsed. Each must end in an EngineError that
// mentions the server. No fixture is used, since no database is ever opened.
TEST(ConexaoDoServidor, senhaNaConexaoOuServidorForaDoArEhRecusado) {
  for (const std::string& conexao :
       {std::string("host=/nao/existe dbname=zelmora"), conexaoDoServidorDeTeste() + " password=x",
        std::string("host=localhost port=notanumber =")}) {
    try {
      engine::OpenDatabase(engine::serverName(conexao));
      ADD_FAILURE() << "abriu " << conexao;
    } catch (const engine::EngineError& e) {
      const std::string msg = e.what();
      // The message may end up on a screen or in a log, so it must not repeat the password it was
      // given.
      EXPECT_EQ(msg.find("password=x"), std::string::npos) << msg;
      EXPECT_NE(msg.find("servidor"), std::string::npos) << msg;
    }
  }
}

// One statement and whether the server must accept it. nome also becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct CasoDoPapel {
  const char* nome;
  const char* sql;  // run as the terminals' role
  bool aceito;
};

// GoogleTest finds this by its name in the type's own namespace. Without it, a failing case would
// be printed as raw bytes.
void PrintTo(const CasoDoPapel& c, std::ostream* os) { *os << c.nome; }

// Payment 1 stands, payment 2 was undone; client 1 has them.
constexpr const char* kDoisPagamentos = R"sql(
INSERT INTO "tblClientes" ("Nome") VALUES ('Ana');
INSERT INTO "tblVencimentos" ("CodCliente", "dtVencimento", "Valor", "Pagou") VALUES
  (1, '2026-11-10', 100, true), (1, '2026-10-10', 100, false);
INSERT INTO "tblPagamentos" ("CodCliente", "dtVencimento", "Valor", "PagoEm") VALUES
  (1, '2026-11-10', 100, '2026-11-10 10:00:00');
INSERT INTO "tblPagamentos" ("CodCliente", "dtVencimento", "Valor", "PagoEm", "EstornadoEm", "MotivoDoEstorno")
  VALUES (1, '2026-10-10', 100, '2026-10-10 10:00:00', '2026-10-11 09:00:00', 'engano');
)sql";

// The role ferramentas/sql/papel-do-terminal.sql makes, on a database zelmora-criar made: what a
// terminal does is allowed, anything else refused, each tried as that role.
class PapelDoTerminal : public BancoVazioNoServidor,
                        public ::testing::WithParamInterface<CasoDoPapel> {
 protected:
  // The base goes first because everything after it needs conexao. The schema and the two payments
  // are in place before the script runs, so the role is granted rights on tables that exist.
  void SetUp() override {
    BancoVazioNoServidor::SetUp();
    ferramentas::criarBancoNoServidor(conexao);
    executarNoServidor(conexao, kDoisPagamentos);
    // Roles belong to the whole server and not to one database, so the process number keeps test
    // processes running at the same time from using the same role.
    papel = "zt_caixa_" + std::to_string(::getpid());
    // The script is run with psql, so without it there is nothing to test: a skip on a developer's
    // machine, but a failure in continuous integration, where a skip could pass unnoticed. Either
    // one leaves SetUp at once, and the test body does not run.
    if (std::system("command -v psql >/dev/null 2>&1") != 0) {
      if (emIntegracaoContinua()) FAIL() << "psql (pacote postgresql-client) não está instalado";
      GTEST_SKIP() << "psql (pacote postgresql-client) não está instalado";
    }
    const char* script = std::getenv("ZELMORA_PAPEL_SQL");
    // Checked before the command is built, because joining a null pointer to a string is undefined
    // behaviour.
    ASSERT_TRUE(script && *script);
    valorNoServidor(conexaoDoServidorDeTeste(), "DROP ROLE IF EXISTS " + papel);
    // The quotes keep the connection string, which contains spaces, as one argument for the shell.
    // -X ignores the user's own psql settings, and -v gives the script the role's name.
    const std::string comando =
        "psql -q -X '" + conexao + "' -v papel=" + papel + " -f '" + script + "' >/dev/null";
    ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
    // As the README's \password would, but as a test may: the role has none until this.
    valorNoServidor(conexao, "ALTER ROLE " + papel + " PASSWORD 'senha-de-teste'");
  }
  void TearDown() override {
    // The server refuses to drop a role that still holds rights, so those go first, then the
    // database, and the role last. Errors in the first step are ignored because the role may not
    // exist, as when SetUp stopped after choosing the name; the database must be dropped even
    // then.
    if (!papel.empty()) {
      try {
        valorNoServidor(conexao, "DROP OWNED BY " + papel);
      } catch (...) {
      }
    }
    BancoVazioNoServidor::TearDown();
    if (!papel.empty()) valorNoServidor(conexaoDoServidorDeTeste(), "DROP ROLE IF EXISTS " + papel);
  }
  // Puts the password in the string, which suits TerminalDeTeste. The engine refuses such a
  // string, so the tests that go through the program set only the user and answer the password
  // prompt.
  std::string comoPapel() const {
    return comParametro(comParametro(conexao, "user", papel), "password", "senha-de-teste");
  }
  // Empty until SetUp chooses the name; TearDown takes empty to mean that there is no role to
  // remove.
  std::string papel;
};

TEST_P(PapelDoTerminal, fazSoOQueUmTerminalFaz) {
  TerminalDeTeste terminal(comoPapel());
  if (GetParam().aceito) {
    EXPECT_NO_THROW(terminal.executar(GetParam().sql));
  } else {
    EXPECT_THROW(terminal.executar(GetParam().sql), std::runtime_error);
  }
}

// Código 1 is the payment that stands and 2 the one already undone, by their order in
// kDoisPagamentos. A payment accepts a single kind of change, being undone once with both a time
// and a reason; its amounts and time stay fixed, and it cannot be deleted. Clients and instalments
// remain open to ordinary editing.
INSTANTIATE_TEST_SUITE_P(
    Casos, PapelDoTerminal,
    ::testing::Values(
        CasoDoPapel{"registra_um_pagamento",
                    "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", "
                    "\"PagoEm\") "
                    "VALUES (1, '2026-12-10', 100, '2026-12-10 10:00:00')",
                    true},
        CasoDoPapel{"estorna_um_pagamento",
                    "UPDATE \"tblPagamentos\" SET \"EstornadoEm\" = '2026-12-10 10:00:00', "
                    "\"MotivoDoEstorno\" = 'engano' WHERE \"Código\" = 1",
                    true},
        CasoDoPapel{"registra_um_pagamento_com_encargos",
                    "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", "
                    "\"PagoEm\", \"Multa\", "
                    "\"Juros\", \"Forma\") VALUES (1, '2026-12-10', 100, '2026-12-20 10:00:00', 2, "
                    "0.33, 'PIX')",
                    true},
        CasoDoPapel{"altera_o_valor",
                    "UPDATE \"tblPagamentos\" SET \"Valor\" = 1 WHERE \"Código\" = 1", false},
        CasoDoPapel{"altera_a_multa",
                    "UPDATE \"tblPagamentos\" SET \"Multa\" = 0 WHERE \"Código\" = 1", false},
        CasoDoPapel{
            "altera_a_hora",
            "UPDATE \"tblPagamentos\" SET \"PagoEm\" = '2026-01-01 00:00:00' WHERE \"Código\" = 1",
            false},
        CasoDoPapel{"estorna_de_novo",
                    "UPDATE \"tblPagamentos\" SET \"EstornadoEm\" = '2026-12-10 10:00:00', "
                    "\"MotivoDoEstorno\" = 'outro' WHERE \"Código\" = 2",
                    false},
        CasoDoPapel{
            "desfaz_o_estorno",
            "UPDATE \"tblPagamentos\" SET \"EstornadoEm\" = NULL, \"MotivoDoEstorno\" = NULL "
            "WHERE \"Código\" = 2",
            false},
        CasoDoPapel{"estorna_sem_motivo",
                    "UPDATE \"tblPagamentos\" SET \"EstornadoEm\" = '2026-12-10 10:00:00' "
                    "WHERE \"Código\" = 1",
                    false},
        CasoDoPapel{"exclui_um_pagamento", "DELETE FROM \"tblPagamentos\" WHERE \"Código\" = 1",
                    false},
        CasoDoPapel{"esvazia_os_pagamentos", "TRUNCATE \"tblPagamentos\"", false},
        CasoDoPapel{"tira_o_gatilho", "ALTER TABLE \"tblPagamentos\" DISABLE TRIGGER ALL", false},
        CasoDoPapel{"muda_a_versao", "UPDATE zelmora_versao SET versao = 9", false},
        CasoDoPapel{"cria_uma_tabela", "CREATE TABLE outra (x int)", false},
        CasoDoPapel{"altera_um_cliente", "UPDATE \"tblClientes\" SET \"Nome\" = 'Ana Souza'", true},
        CasoDoPapel{"exclui_uma_parcela",
                    "DELETE FROM \"tblVencimentos\" WHERE \"dtVencimento\" = '2026-10-10'", true}),
    [](const auto& info) { return std::string(info.param.nome); });

// Through the program, as that role: an instalment received in part, with its charges and form
// (the row split in two), and the rest received whole.
TEST_F(PapelDoTerminal, oProgramaRecebeComEncargosComOPapel) {
  // Client 1 now has two unpaid instalments, of October and December, both past due on the day
  // used below.
  executarNoServidor(conexao,
                     "INSERT INTO \"tblVencimentos\" VALUES (1, '2026-12-10', 100, FALSE)");
  // The prompt is shared by the whole process, so it is set just for this opening and cleared
  // right after.
  engine::setPasswordPrompt(
      [](const std::string&, const std::string&) { return std::string("senha-de-teste"); });
  auto db = engine::OpenDatabase(engine::serverName(comParametro(conexao, "user", papel)));
  engine::setPasswordPrompt({});
  const auto dia = 2026y / 12 / 20d;
  const auto quando = std::chrono::local_days{dia};
  const dados::RegraDeEncargos regra{200, 100, 0};
  auto lista = dados::parcelasAReceber(*db, 1, dia, regra);
  ASSERT_FALSE(lista.empty());
  EXPECT_EQ(
      dados::receber(*db, {lista.front()}, *engine::Money::fromReais(10), "PIX", quando).situacao,
      dados::SituacaoDoRecebimento::Recebido);
  // Read again because the part payment split the row: the instalment in the old list no longer
  // matches what is on the server.
  lista = dados::parcelasAReceber(*db, 1, dia, regra);
  ASSERT_FALSE(lista.empty());
  EXPECT_EQ(
      dados::receber(*db, {lista.front()}, dados::totalDevido({lista.front()}), "Dinheiro", quando)
          .situacao,
      dados::SituacaoDoRecebimento::Recebido);
  // The two payments inserted by SetUp name no Forma, so this counts only the two received here.
  EXPECT_EQ(
      valorNoServidor(conexao, "SELECT count(*) FROM \"tblPagamentos\" WHERE \"Forma\" <> ''"),
      "2");
}

// Through the program, as that role: a payment is undone once, and the second undo is told.
TEST_F(PapelDoTerminal, oProgramaEstornaUmaVezComOPapel) {
  engine::setPasswordPrompt(
      [](const std::string&, const std::string&) { return std::string("senha-de-teste"); });
  auto db = engine::OpenDatabase(engine::serverName(comParametro(conexao, "user", papel)));
  engine::setPasswordPrompt({});
  const auto lidos = dados::pagamentosDoCliente(*db, 1);
  ASSERT_EQ(lidos.size(), 2u);
  // Picks the payment that still stands without relying on the order of the list.
  const auto& estante = lidos.front().estornado() ? lidos.back() : lidos.front();
  const auto quando = std::chrono::local_days{2026y / 12 / 10};
  EXPECT_EQ(dados::estornarPagamento(*db, estante, "engano", quando),
            dados::ResultadoDoEstorno::Estornado);
  // The same object is passed again, and it still says the payment stands, since it was read
  // before the first undo. The answer must therefore come from the row on the server, not from
  // what the caller holds.
  EXPECT_EQ(dados::estornarPagamento(*db, estante, "engano", quando),
            dados::ResultadoDoEstorno::JaEstornadoOuAlterado);
  // Payment 2 was undone from the start and payment 1 has been now, so none is left standing.
  EXPECT_EQ(valorNoServidor(conexao,
                            "SELECT count(*) FROM \"tblPagamentos\" WHERE \"EstornadoEm\" IS NULL"),
            "0");
}

}  // namespace
}  // namespace apoio
