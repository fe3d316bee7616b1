// A store that cannot be written, a file held by another program past the busy timeout: each
// gives a clear error, and nothing already saved is lost or damaged. (The full disk, which needs
// root, is in DiscoCheio.cpp, so that its skip elsewhere hides none of these.)
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "Bytes.h"
#include "Fixture.h"
#include "Processo.h"

namespace {

namespace fs = std::filesystem;
using apoio::bytesDe;
using apoio::primeiroErro;
using apoio::tirarEscrita;
using Relogio = std::chrono::steady_clock;

constexpr auto kEsperaDoMotor = std::chrono::milliseconds(5000);  // the engine's busy timeout

long long ultimaContagem(const std::vector<std::string>& linhas) {
  long long contagem = -1;
  for (const auto& l : linhas)
    if (l.rfind("contagem ", 0) == 0) contagem = std::stoll(l.substr(9));
  return contagem;
}

// A shop's ordinary login on a file it may only read. Root may write any file, so as root the
// worker runs as "nobody" on files root owns; a plain user is kept out by the modes alone. The
// worker is copied into the test's own folder, which every user may enter: the build folder may
// lie in a private home (mode 0700) that "nobody" cannot reach.
class SemPermissao : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(pasta_.caminho(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    fs::copy_file(TRABALHADOR, trabalhador_);
    fs::permissions(trabalhador_, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    banco_ = bancoComPlanos();
  }

  // A database with committed plans, its journal files gone: the file holds everything.
  std::string bancoComPlanos() {
    const std::string banco = apoio::criarBancoVazio(pasta_);
    apoio::Processo escritor({trabalhador_, banco, "escrever", "2", "7"});
    EXPECT_EQ(escritor.esperar(), 0);
    apoio::executarSql(banco, "PRAGMA wal_checkpoint(TRUNCATE)");
    fs::permissions(banco, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    return banco;
  }

  std::unique_ptr<apoio::Processo> iniciar(const std::vector<std::string>& argumentos) const {
    return apoio::iniciarTrabalhador(trabalhador_, argumentos);
  }

  apoio::PastaTemporaria pasta_{apoio::pastaTemporariaPublica()};
  std::string trabalhador_ = pasta_.arquivo("trabalhador");
  std::string banco_;
};

TEST_F(SemPermissao, GravarFalhaComMensagemClaraENadaMuda) {
  tirarEscrita(banco_, false);
  const std::string antes = bytesDe(banco_);
  const auto parcelas = apoio::contarLinhas(banco_, "SELECT count(*) FROM tblVencimentos");

  auto escritor = iniciar({banco_, "escrever", "1", "9"});
  EXPECT_EQ(escritor->esperar(), 1) << "the worker could not be started, or wrote";
  const std::string erro = primeiroErro(escritor->linhas());
  EXPECT_NE(erro.find("\"" + banco_ + "\""), std::string::npos)
      << "the message must name the file: " << erro;
  EXPECT_NE(erro.find("não é possível gravar"), std::string::npos)
      << "the message must say the file cannot be written: " << erro;
  std::printf("mensagem: %s\n", erro.c_str());

  EXPECT_EQ(bytesDe(banco_), antes);
  EXPECT_EQ(apoio::contarLinhas(banco_, "SELECT count(*) FROM tblVencimentos"), parcelas);
}

// WAL keeps its index in a file beside the data file; in a folder the user may not write, with
// no journal left over, the file as it stands is everything committed, and it is read.
TEST_F(SemPermissao, PastaSemPermissaoAindaLe) {
  // Counted on a read-write connection: a read-only one would leave a journal file behind.
  const auto clientes = SQLite::Database(banco_, SQLite::OPEN_READWRITE)
                            .execAndGet("SELECT count(*) FROM tblClientes")
                            .getInt64();
  ASSERT_FALSE(fs::exists(banco_ + "-wal"));
  tirarEscrita(pasta_.caminho(), true);
  auto leitor = iniciar({banco_, "ler", "50"});
  EXPECT_EQ(leitor->esperar(), 0);
  const auto linhas = leitor->linhas();
  EXPECT_EQ(primeiroErro(linhas), "");
  EXPECT_EQ(ultimaContagem(linhas), clientes) << "every committed client is seen";
}

// An old file the user may not write, or in a folder they may not write: the start-up upgrade
// cannot make its copy or its change; it says why, naming the file, and leaves it as it was.
TEST_F(SemPermissao, AtualizacaoSemPermissaoDizPorQueENadaMuda) {
  for (const bool pasta : {false, true}) {
    SCOPED_TRACE(pasta ? "pasta só de leitura" : "arquivo só de leitura");
    fs::permissions(pasta_.caminho(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    fs::permissions(banco_, fs::perms::owner_read | fs::perms::owner_write);
    apoio::executarSql(banco_,
                       "DROP TABLE IF EXISTS tblPagamentos;"
                       "DROP INDEX IF EXISTS ixVencimentosPagouVencimento;"
                       "PRAGMA user_version = 0; PRAGMA wal_checkpoint(TRUNCATE);");
    fs::permissions(banco_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    tirarEscrita(pasta ? pasta_.caminho() : fs::path(banco_), pasta);
    const std::string antes = bytesDe(banco_);

    auto atualizador = iniciar({banco_, "atualizar", "1"});
    EXPECT_EQ(atualizador->esperar(), 1);
    const std::string erro = primeiroErro(atualizador->linhas());
    EXPECT_NE(erro.find("\"" + banco_ + "\""), std::string::npos) << erro;
    EXPECT_NE(erro.find("não foi alterado"), std::string::npos) << erro;
    std::printf("mensagem: %s\n", erro.c_str());
    EXPECT_EQ(bytesDe(banco_), antes);
    EXPECT_EQ(apoio::textoDe(banco_, "PRAGMA user_version"), "0");
  }
}

// A copy of the program was cut off (or another program stopped) before its journal went into
// the file, and the folder is now read-only: the file alone is out of date. The copy that
// cannot read the journal refuses rather than show instalments already paid as open.
TEST_F(SemPermissao, DiarioQueNaoSePodeLerRecusaEmVezDeMostrarDadosVelhos) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(banco_.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE tblVencimentos SET Pagou = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_GT(fs::file_size(banco_ + "-wal"), 0u);
  fs::remove(banco_ + "-shm");
  fs::permissions(banco_ + "-wal", fs::perms::owner_read | fs::perms::owner_write);
  tirarEscrita(pasta_.caminho(), true);

  auto leitor = iniciar({banco_, "ler", "5"});
  EXPECT_EQ(leitor->esperar(), 1) << "read the file without its journal";
  const std::string erro = primeiroErro(leitor->linhas());
  EXPECT_NE(erro.find("\"" + banco_ + "\""), std::string::npos) << erro;
  EXPECT_NE(erro.find("alterações já gravadas"), std::string::npos) << erro;
  EXPECT_NE(erro.find("não podem ser lidas"), std::string::npos) << erro;
  std::printf("mensagem: %s\n", erro.c_str());
}

TEST_F(SemPermissao, ArquivoQueNaoSePodeLerDizQueFaltaPermissao) {
  fs::permissions(banco_, fs::perms::none);
  auto leitor = iniciar({banco_, "ler", "5"});
  EXPECT_EQ(leitor->esperar(), 1);
  const std::string erro = primeiroErro(leitor->linhas());
  EXPECT_NE(erro.find("\"" + banco_ + "\""), std::string::npos) << erro;
  EXPECT_NE(erro.find("Sem permissão para ler"), std::string::npos) << erro;
  std::printf("mensagem: %s\n", erro.c_str());
}

TEST(ArquivoBloqueado, EsperaOPrazoEDesisteComMensagemSemPerderNada) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  {
    apoio::Processo escritor({TRABALHADOR, banco, "escrever", "2", "7"});
    ASSERT_EQ(escritor.esperar(), 0);
  }
  const auto antes = apoio::contarLinhas(banco, "SELECT count(*) FROM tblVencimentos");
  {
    // Another program holds the write lock for longer than our busy timeout.
    SQLite::Database outro(banco, SQLite::OPEN_READWRITE);
    outro.exec("BEGIN IMMEDIATE");
    const auto inicio = Relogio::now();
    apoio::Processo escritor({TRABALHADOR, banco, "escrever", "1", "11"});
    EXPECT_EQ(escritor.esperar(), 1);
    const auto esperou =
        std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - inicio);
    const std::string erro = primeiroErro(escritor.linhas());
    EXPECT_NE(erro.find("bloqueado"), std::string::npos) << erro;
    // A second copy waits for the other's write to end before it gives up; the upper bound is
    // only there to catch a hang.
    EXPECT_GE(esperou, kEsperaDoMotor);
    EXPECT_LT(esperou, 12 * kEsperaDoMotor);
    std::printf("esperou %lld ms com o arquivo bloqueado\n", (long long)esperou.count());
    RecordProperty("espera_ms", int(esperou.count()));
    outro.exec("ROLLBACK");
  }
  EXPECT_EQ(apoio::textoDe(banco, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(apoio::contarLinhas(banco, "SELECT count(*) FROM tblVencimentos"), antes);
  apoio::Processo depois({TRABALHADOR, banco, "escrever", "1", "12"});
  EXPECT_EQ(depois.esperar(), 0) << "once the other program lets go, writing works again";
}

}  // namespace
