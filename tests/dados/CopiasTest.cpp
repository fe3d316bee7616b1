#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Fixture.h"
#include "dados/Copias.h"
#include "engine/Database.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using dados::CopiaDoDia;

std::vector<std::string> nomesDe(std::initializer_list<year_month_day> dias) {
  std::vector<std::string> nomes;
  for (auto dia : dias) nomes.push_back(dados::nomeDaCopiaDoDia(dia));
  return nomes;
}

class CopiaDoDiaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    banco = apoio::criarBancoVazio(pasta);
    copias = dados::pastaDasCopias(banco);
  }
  void novoCliente() { apoio::executarSql(banco, "INSERT INTO tblClientes (Nome) VALUES ('x')"); }

  apoio::PastaTemporaria pasta;
  std::string banco, copias;
};

TEST(NomesDasCopias, peloDiaAoLadoDoArquivo) {
  EXPECT_EQ(dados::nomeDaCopiaDoDia(2027y / 3 / 5), "zelmora-2027-03-05.mdb");
  EXPECT_EQ(dados::pastaDasCopias("/loja/dados/zelmora.mdb"), "/loja/dados/copias");
  EXPECT_EQ(dados::caminhoAntesDaRestauracao("/loja/zelmora.mdb"),
            "/loja/zelmora.mdb.antes-da-restauracao");
}

// Ten days running, across a month's end: one copy a day, each holding that day's data, and
// only the last seven kept; files that are not daily copies are never touched.
TEST_F(CopiaDoDiaTest, umaPorDiaGuardandoAsSeteMaisNovas) {
  auto db = engine::OpenDatabase(banco);
  fs::create_directory(copias);
  std::ofstream(copias + "/notas.txt") << "minhas notas";
  std::ofstream(copias + "/zelmora-antiga.mdb") << "não é uma cópia diária";

  const sys_days primeiro = sys_days{2026y / 11 / 26};
  for (int i = 0; i < 10; ++i) {
    novoCliente();
    const year_month_day dia{primeiro + days{i}};
    EXPECT_EQ(dados::fazerCopiaDoDia(*db, dia), CopiaDoDia::Feita);
    EXPECT_EQ(dados::fazerCopiaDoDia(*db, dia), CopiaDoDia::JaHavia) << "uma só por dia";
    EXPECT_EQ(apoio::contarLinhas(copias + "/" + dados::nomeDaCopiaDoDia(dia),
                                  "SELECT count(*) FROM tblClientes"),
              i + 1);
  }
  EXPECT_EQ(dados::copiasDiarias(copias),
            nomesDe({2026y / 11 / 29, 2026y / 11 / 30, 2026y / 12 / 1, 2026y / 12 / 2,
                     2026y / 12 / 3, 2026y / 12 / 4, 2026y / 12 / 5}));
  EXPECT_TRUE(fs::exists(copias + "/notas.txt"));
  EXPECT_TRUE(fs::exists(copias + "/zelmora-antiga.mdb"));
}

TEST_F(CopiaDoDiaTest, pastaNovaSoDoDonoESobrasAntigasRemovidas) {
  auto db = engine::OpenDatabase(banco);
  const mode_t antiga = ::umask(0);
  EXPECT_EQ(dados::fazerCopiaDoDia(*db, 2026y / 12 / 21), CopiaDoDia::Feita);
  ::umask(antiga);
  EXPECT_EQ(fs::status(copias).permissions() & fs::perms::all, fs::perms::owner_all);

  // Left by copies killed midway: an old one goes, one that may still be written stays.
  const std::string velha = copias + "/zelmora-2026-12-20.mdb.parcial-123";
  const std::string recente = copias + "/zelmora-2026-12-22.mdb.parcial-456";
  std::ofstream(velha) << "meia cópia";
  std::ofstream(recente) << "meia cópia";
  fs::last_write_time(velha, fs::file_time_type::clock::now() - hours(2));
  EXPECT_EQ(dados::fazerCopiaDoDia(*db, 2026y / 12 / 22), CopiaDoDia::Feita);
  EXPECT_FALSE(fs::exists(velha));
  EXPECT_TRUE(fs::exists(recente));
}

TEST_F(CopiaDoDiaTest, semOndeGravarDizPorQueENaoTocaNoArquivo) {
  auto db = engine::OpenDatabase(banco);
  std::ofstream(copias) << "um arquivo no lugar da pasta";
  try {
    dados::fazerCopiaDoDia(*db, 2026y / 12 / 22);
    FAIL() << "copiou";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(copias), std::string::npos) << e.what();
  }
  EXPECT_EQ(apoio::textoDe(banco, "PRAGMA integrity_check"), "ok");
}

}  // namespace
