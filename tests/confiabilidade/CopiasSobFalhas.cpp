// Whole-file copies and restores killed at any moment, and on a store that cannot take them:
// the copy is either absent (or as it was) or whole and sound; the data file is either all as
// it was or all the copy's; the user is told why; nothing committed is lost.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <regex>
#include <thread>

#include "Bytes.h"
#include "DiscoPequeno.h"
#include "Fixture.h"
#include "Processo.h"
#include "ferramentas/CriarBanco.h"

namespace {

namespace fs = std::filesystem;
using apoio::bytesDe;
using apoio::primeiroErro;
using apoio::textoDe;
using apoio::tirarEscrita;
using Relogio = std::chrono::steady_clock;

constexpr auto kEsperaDoMotor = std::chrono::milliseconds(5000);

// Everything a file holds, in one line: a copy or a restore must carry it whole.
const std::string kSoma =
    "SELECT (SELECT count(*) || ':' || total(rowid * Valor) || ':' || total(Pagou) FROM "
    "tblVencimentos) || ':' || (SELECT count(*) || ':' || total(length(Nome)) FROM tblClientes)";

// A file of several megabytes (so that a copy takes many steps), its journal checkpointed
// into it; `clientes` sets it apart from another one.
void preencher(const std::string& banco, int clientes) {
  ferramentas::criarBanco(banco);
  apoio::executarSql(
      banco, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(clientes) +
                 ") INSERT INTO tblClientes (Nome, Cidade) SELECT 'Cliente ' || i || ' ' || "
                 "hex(randomblob(40)), 'Cidade' FROM n;"
                 "INSERT INTO tblVencimentos SELECT c.Código, date('2025-01-10', '+' || m.i || "
                 "' months'), 10 + (c.Código + m.i) % 7, m.i % 3 = 0 FROM tblClientes c, "
                 "(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9) "
                 "SELECT i FROM n) m;"
                 "PRAGMA wal_checkpoint(TRUNCATE);");
}

// The temporary copies left by killed writers (not counting their journal files).
int parciaisEm(const fs::path& pasta) {
  static const std::regex parcial(R"(.*\.parcial-\d+)");
  int n = 0;
  for (const auto& e : fs::directory_iterator(pasta))
    if (std::regex_match(e.path().filename().string(), parcial)) ++n;
  return n;
}

// How long one whole run of the worker takes here, so that the kills fall all over it.
std::chrono::microseconds duracaoDe(const std::vector<std::string>& argumentos) {
  const auto inicio = Relogio::now();
  apoio::Processo inteiro(argumentos);
  EXPECT_EQ(inteiro.esperar(), 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(Relogio::now() - inicio);
}

// The copy a killed writer leaves under its final name is one it finished and checked; one it
// had not finished is not there (or the one before is still there, whole).
TEST(MorteNaCopia, ACopiaEstaInteiraOuNaoEstaEOArquivoNaoMuda) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");
  preencher(banco, 12000);
  const std::string soma = textoDe(banco, kSoma);
  const std::string anterior = pasta.arquivo("anterior.mdb");
  preencher(anterior, 50);
  const std::string somaAnterior = textoDe(anterior, kSoma);
  const std::string destino = pasta.arquivo("copia.mdb");

  const auto duracao = duracaoDe({COPIADOR, "copiar", banco, destino});
  std::mt19937 sorteio(20261224);
  // A little past the whole run too, so that some kills come once the copy is in place.
  std::uniform_int_distribution<long> espera(0, duracao.count() * 5 / 4);
  constexpr int kMortes = 30;
  int inteiras = 0, ausentes = 0, comAAnterior = 0, parciais = 0;
  for (int morte = 0; morte < kMortes && !HasFailure(); ++morte) {
    fs::remove(destino);
    // Every other time the user copies over last week's copy.
    if (morte % 2 == 1) fs::copy_file(anterior, destino);
    apoio::Processo copiador({COPIADOR, "copiar", banco, destino});
    std::this_thread::sleep_for(std::chrono::microseconds(espera(sorteio)));
    copiador.matar();
    copiador.esperar();

    parciais += parciaisEm(pasta.caminho());
    if (!fs::exists(destino)) {
      ++ausentes;
      EXPECT_EQ(morte % 2, 0) << "the copy before vanished";
    } else {
      EXPECT_EQ(textoDe(destino, "PRAGMA integrity_check"), "ok");
      const std::string visto = textoDe(destino, kSoma);
      if (visto == somaAnterior) {
        ++comAAnterior;
      } else {
        EXPECT_EQ(visto, soma);
        EXPECT_EQ(fs::status(destino).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        ++inteiras;
      }
    }
    EXPECT_EQ(textoDe(banco, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(textoDe(banco, kSoma), soma);
    for (const auto& e : fs::directory_iterator(pasta.caminho()))
      if (e.path().filename().string().find(".parcial-") != std::string::npos) fs::remove(e);
  }
  std::printf(
      "cópia: %lld us inteira, %d mortes: %d cópias inteiras, %d ausentes, %d com a anterior "
      "intacta, %d cópias parciais deixadas\n",
      static_cast<long long>(duracao.count()), kMortes, inteiras, ausentes, comAAnterior, parciais);
}

// A restore killed at any moment: the data file is sound and holds either all its own rows
// or all the copy's, never some of each.
TEST(MorteNaRestauracao, OArquivoFicaTodoComoEraOuTodoComoACopia) {
  apoio::PastaTemporaria pasta;
  const std::string modelo = pasta.arquivo("modelo.mdb");
  preencher(modelo, 12000);
  const std::string copia = pasta.arquivo("copia.mdb");
  preencher(copia, 9000);
  const std::string somaAntes = textoDe(modelo, kSoma), somaDaCopia = textoDe(copia, kSoma);
  ASSERT_NE(somaAntes, somaDaCopia);
  const std::string banco = pasta.arquivo("zelmora.mdb");
  const auto recomecar = [&] {
    for (const char* resto : {"", "-wal", "-shm"}) fs::remove(banco + resto);
    fs::copy_file(modelo, banco);
  };

  recomecar();
  const auto duracao = duracaoDe({COPIADOR, "restaurar", banco, copia});
  ASSERT_EQ(textoDe(banco, kSoma), somaDaCopia);

  std::mt19937 sorteio(20261225);
  std::uniform_int_distribution<long> espera(0, duracao.count());
  constexpr int kMortes = 30;
  int novos = 0;
  for (int morte = 0; morte < kMortes && !HasFailure(); ++morte) {
    recomecar();
    apoio::Processo copiador({COPIADOR, "restaurar", banco, copia});
    std::this_thread::sleep_for(std::chrono::microseconds(espera(sorteio)));
    copiador.matar();
    copiador.esperar();

    EXPECT_EQ(textoDe(banco, "PRAGMA integrity_check"), "ok");
    const std::string visto = textoDe(banco, kSoma);
    if (visto == somaDaCopia) {
      ++novos;
    } else {
      EXPECT_EQ(visto, somaAntes);
    }
    EXPECT_EQ(textoDe(copia, kSoma), somaDaCopia) << "the copy itself is only read";
  }
  std::printf("restauração: %lld us inteira, %d mortes, %d já com a cópia, %d como era\n",
              static_cast<long long>(duracao.count()), kMortes, novos, kMortes - novos);
}

// A shop's ordinary login: as root the worker runs as "nobody" on root's files, from a folder
// everyone may enter; a plain user is kept out by the modes alone.
class CopiaSemPermissao : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto publica = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(pasta_.caminho(), publica);
    fs::copy_file(COPIADOR, copiador_);
    fs::permissions(copiador_, publica);
    preencher(banco_, 300);
    preencher(copia_, 200);
    for (const std::string& f : {banco_, copia_})
      fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
  }

  std::unique_ptr<apoio::Processo> iniciar(const std::vector<std::string>& argumentos) const {
    return apoio::iniciarTrabalhador(copiador_, argumentos);
  }

  apoio::PastaTemporaria pasta_{apoio::pastaTemporariaPublica()};
  std::string copiador_ = pasta_.arquivo("copiador");
  std::string banco_ = pasta_.arquivo("zelmora.mdb");
  std::string copia_ = pasta_.arquivo("copia.mdb");
};

TEST_F(CopiaSemPermissao, PastaDaCopiaSoLeituraDizPorQueENadaFica) {
  const fs::path destino = pasta_.caminho() / "pendrive";
  fs::create_directory(destino);
  tirarEscrita(destino, true);
  const std::string antes = bytesDe(banco_);
  auto copiador = iniciar({"copiar", banco_, (destino / "copia.mdb").string()});
  EXPECT_EQ(copiador->esperar(), 1);
  const std::string erro = primeiroErro(copiador->linhas());
  EXPECT_NE(erro.find("Sem permissão para gravar"), std::string::npos) << erro;
  EXPECT_NE(erro.find("\"" + (destino / "copia.mdb").string() + "\""), std::string::npos) << erro;
  std::printf("mensagem: %s\n", erro.c_str());
  EXPECT_TRUE(fs::is_empty(destino));
  EXPECT_TRUE(bytesDe(banco_) == antes);
}

TEST_F(CopiaSemPermissao, RestaurarNumArquivoSoLeituraDizPorQueENadaMuda) {
  tirarEscrita(banco_, false);
  const std::string antes = bytesDe(banco_);
  auto copiador = iniciar({"restaurar", banco_, copia_});
  EXPECT_EQ(copiador->esperar(), 1);
  const std::string erro = primeiroErro(copiador->linhas());
  EXPECT_NE(erro.find("só pode ser lido"), std::string::npos) << erro;
  EXPECT_NE(erro.find(banco_), std::string::npos) << erro;
  std::printf("mensagem: %s\n", erro.c_str());
  EXPECT_TRUE(bytesDe(banco_) == antes);
}

// Another program holds the file's write lock: a copy still reads everything committed (WAL
// lets readers through); a restore waits the busy timeout out, gives up saying so, and works
// once the lock is let go.
TEST(CopiaComArquivoBloqueado, CopiaLeORestauroEsperaEDesisteSemMudarNada) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");
  preencher(banco, 300);
  const std::string copia = pasta.arquivo("copia.mdb");
  preencher(copia, 200);
  const std::string soma = textoDe(banco, kSoma), somaDaCopia = textoDe(copia, kSoma);

  auto outro = std::make_unique<SQLite::Database>(banco, SQLite::OPEN_READWRITE);
  outro->exec("BEGIN IMMEDIATE; INSERT INTO tblClientes (Nome) VALUES ('não confirmado');");

  const std::string destino = pasta.arquivo("durante.mdb");
  apoio::Processo copiador({COPIADOR, "copiar", banco, destino});
  EXPECT_EQ(copiador.esperar(), 0) << primeiroErro(copiador.linhas());
  EXPECT_EQ(textoDe(destino, kSoma), soma) << "only what was committed is copied";

  const auto inicio = Relogio::now();
  apoio::Processo restaurador({COPIADOR, "restaurar", banco, copia});
  EXPECT_EQ(restaurador.esperar(), 1);
  const auto esperou = Relogio::now() - inicio;
  const std::string erro = primeiroErro(restaurador.linhas());
  EXPECT_NE(erro.find("bloqueado"), std::string::npos) << erro;
  EXPECT_GE(esperou, kEsperaDoMotor - std::chrono::milliseconds(200));
  EXPECT_LT(esperou, 2 * kEsperaDoMotor) << "the timeout is waited out once";
  std::printf("mensagem após %lld ms: %s\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(esperou).count()),
              erro.c_str());
  outro->exec("ROLLBACK");
  outro.reset();
  EXPECT_EQ(textoDe(banco, kSoma), soma);

  apoio::Processo depois({COPIADOR, "restaurar", banco, copia});
  EXPECT_EQ(depois.esperar(), 0) << primeiroErro(depois.linhas());
  EXPECT_EQ(textoDe(banco, kSoma), somaDaCopia);
}

using DiscoCheioParaCopias = DiscoPequeno;

TEST_F(DiscoCheioParaCopias, CopiaQueNaoCabeDizPorQueENaoDeixaNada) {
  const std::string banco = pasta_.arquivo("zelmora.mdb");
  preencher(banco, 3000);
  ASSERT_GT(fs::file_size(banco), 400u * 1024);
  const std::string soma = textoDe(banco, kSoma);
  const std::string destino = (ponto_ / "copia.mdb").string();
  apoio::Processo copiador({COPIADOR, "copiar", banco, destino});
  EXPECT_EQ(copiador.esperar(), 1);
  const std::string erro = primeiroErro(copiador.linhas());
  EXPECT_NE(erro.find("espaço livre no disco para gravar a cópia \"" + destino + "\""),
            std::string::npos)
      << erro;
  std::printf("mensagem: %s\n", erro.c_str());
  EXPECT_TRUE(fs::is_empty(ponto_)) << "no half copy is left on the full disk";
  EXPECT_EQ(textoDe(banco, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(textoDe(banco, kSoma), soma);
}

}  // namespace
