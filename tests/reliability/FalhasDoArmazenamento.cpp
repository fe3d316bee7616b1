// A store that cannot be written, a file held by another program past the busy timeout, a full
// disk: each gives a clear error, and nothing already saved is lost or damaged.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "Processo.h"
#include "ferramentas/CriarBanco.h"

namespace {

namespace fs = std::filesystem;
constexpr uid_t kNinguem = 65534;  // "nobody": an ordinary login that does not own the file

// Reads in binary so that two snapshots can be compared byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string bytesDe(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns the first line that starts with "erro ", the prefix the worker prints before the code
// and text of an engine error, or an empty string when there is none. rfind with position 0 tests
// only the start of the line, so the word further along does not count.
std::string primeiroErro(const std::vector<std::string>& linhas) {
  for (const auto& l : linhas)
    if (l.rfind("erro ", 0) == 0) return l;
  return {};
}

// A database with two committed plans, in a folder others may enter.
std::string bancoComPlanos(const apoio::PastaTemporaria& pasta) {
  const std::string banco = apoio::criarBancoVazio(pasta);
  // The worker's first operation always adds a client with a plan, since it has none to pay yet,
  // so the table holds at least 24 instalments afterwards.
  apoio::Processo escritor({TRABALHADOR, banco, "escrever", "2", "7"});
  EXPECT_EQ(escritor.esperar(), 0);
  // Checkpoint, so the file itself holds everything and the journal files can go.
  apoio::executarSql(banco, "PRAGMA wal_checkpoint(TRUNCATE)");
  // Others may list and enter the folder but not create files in it, which matters to SQLite when
  // it needs journal files beside the database.
  fs::permissions(pasta.caminho(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
  fs::permissions(banco, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
  return banco;
}

TEST(ArmazenamentoSomenteLeitura, GravarFalhaComMensagemClaraENadaMuda) {
  apoio::PastaTemporaria pasta;
  const std::string banco = bancoComPlanos(pasta);
  const std::string antes = bytesDe(banco);
  const auto planos = apoio::contarLinhas(banco, "SELECT count(*) FROM tblVencimentos");

  apoio::Processo escritor({TRABALHADOR, banco, "escrever", "1", "9"}, kNinguem, kNinguem);
  EXPECT_NE(escritor.esperar(), 0);
  const std::string erro = primeiroErro(escritor.linhas());
  EXPECT_FALSE(erro.empty()) << "a write to a file the user cannot change must fail visibly";
  std::printf("mensagem: %s\n", erro.c_str());

  // Comparing the bytes is stricter than counting rows: it would also show a change that left the
  // count the same.
  EXPECT_EQ(bytesDe(banco), antes);
  EXPECT_EQ(apoio::contarLinhas(banco, "SELECT count(*) FROM tblVencimentos"), planos);
}

// Both outcomes are accepted: a clean read with no error line, or a failure whose message carries
// the full path of the database.
TEST(ArmazenamentoSomenteLeitura, PastaSemPermissaoAindaLeOuDizPorQue) {
  apoio::PastaTemporaria pasta;
  const std::string banco = bancoComPlanos(pasta);
  apoio::Processo leitor({TRABALHADOR, banco, "ler", "50"}, kNinguem, kNinguem);
  const int status = leitor.esperar();
  const auto linhas = leitor.linhas();
  if (status == 0) {
    EXPECT_TRUE(primeiroErro(linhas).empty());
  } else {
    const std::string erro = primeiroErro(linhas);
    ASSERT_FALSE(erro.empty());
    EXPECT_NE(erro.find(banco), std::string::npos) << "the message must name the file: " << erro;
  }
}

TEST(ArquivoBloqueado, EsperaOPrazoEDesisteComMensagemSemPerderNada) {
  apoio::PastaTemporaria pasta;
  const std::string banco = bancoComPlanos(pasta);
  const auto antes = apoio::contarLinhas(banco, "SELECT count(*) FROM tblVencimentos");
  {
    // Another program holds the write lock for longer than our busy timeout.
    SQLite::Database outro(banco, SQLite::OPEN_READWRITE);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would lock nothing until the first
    // write, and the worker could get in.
    outro.exec("BEGIN IMMEDIATE");
    apoio::Processo escritor({TRABALHADOR, banco, "escrever", "1", "11"});
    EXPECT_NE(escritor.esperar(), 0);
    const std::string erro = primeiroErro(escritor.linhas());
    EXPECT_NE(erro.find("bloqueado"), std::string::npos) << erro;
    outro.exec("ROLLBACK");
  }
  EXPECT_EQ(apoio::textoDe(banco, "PRAGMA integrity_check"), "ok");
  // Counted before the next writer runs, because that one adds 24 instalments of its own.
  EXPECT_EQ(apoio::contarLinhas(banco, "SELECT count(*) FROM tblVencimentos"), antes);
  apoio::Processo depois({TRABALHADOR, banco, "escrever", "1", "12"});
  EXPECT_EQ(depois.esperar(), 0) << "once the other program lets go, writing works again";
}

// Gives each test a tiny file system of its own, mounted inside the temporary folder. TearDown
// runs even after a skip, so montado_ keeps it from unmounting what was never mounted.
class DiscoCheio : public ::testing::Test {
 protected:
  void SetUp() override {
    ponto_ = pasta_.caminho() / "disco";
    fs::create_directory(ponto_);
    if (::mount("tmpfs", ponto_.c_str(), "tmpfs", 0, "size=400k") != 0)
      GTEST_SKIP() << "cannot mount a small file system here (needs root): " << strerror(errno);
    montado_ = true;
  }
  void TearDown() override {
    // MNT_DETACH detaches the mount even if something still holds a file open there. It happens
    // before pasta_ is destroyed.
    if (montado_) ::umount2(ponto_.c_str(), MNT_DETACH);
  }
  apoio::PastaTemporaria pasta_;
  fs::path ponto_;
  bool montado_ = false;
};

TEST_F(DiscoCheio, EscritaRecusadaComMensagemEONadaConfirmadoSePerde) {
  const std::string banco = (ponto_ / "zelmora.mdb").string();
  ferramentas::criarBanco(banco);
  // With -1 the worker has no last operation, so only an error can end it.
  apoio::Processo escritor({TRABALHADOR, banco, "escrever", "-1", "13"});
  EXPECT_EQ(escritor.esperar(), 1) << "the writer must stop with an error once the disk is full";
  const auto linhas = escritor.linhas();
  const std::string erro = primeiroErro(linhas);
  EXPECT_FALSE(erro.empty());
  std::printf("mensagem: %s\n", erro.c_str());

  EXPECT_EQ(apoio::textoDe(banco, "PRAGMA integrity_check"), "ok");
  // GROUP BY sees only clients with at least one instalment, so a client saved just before its
  // plan failed is not counted as a broken plan.
  EXPECT_EQ(apoio::contarLinhas(banco,
                                "SELECT count(*) FROM (SELECT CodCliente FROM tblVencimentos "
                                "GROUP BY CodCliente HAVING count(*) <> 24)"),
            0);
  long long planos = 0;
  for (const auto& l : linhas)
    if (l.rfind("plano ", 0) == 0) {
      ++planos;
      // substr(6) drops "plano " and leaves the client's code: "plano 12" gives "12".
      EXPECT_EQ(apoio::contarLinhas(
                    banco, "SELECT count(*) FROM tblVencimentos WHERE CodCliente=" + l.substr(6)),
                24);
    }
  // Without at least one confirmed plan the loop above would have checked nothing and still
  // passed.
  EXPECT_GT(planos, 0);
}

}  // namespace
