#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Fixture.h"
#include "PaginaInterior.h"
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

// A clock set back: the new copy's name sorts before every other, yet it is the one just made.
// The others go by when they were made, the oldest first.
TEST_F(CopiaDoDiaTest, relogioAtrasadoNaoApagaACopiaQueAcabouDeFazer) {
  auto db = engine::OpenDatabase(banco);
  fs::create_directory(copias);
  const auto agora = fs::file_time_type::clock::now();
  const int dias[] = {1, 2, 3, 5, 6, 8, 9};
  for (int i = 0; i < 7; ++i) {
    const std::string copia = copias + "/" + dados::nomeDaCopiaDoDia(2026y / 3 / dias[i]);
    db->copyTo(copia);
    fs::last_write_time(copia, agora - hours(24 * (9 - dias[i])));
  }

  EXPECT_EQ(dados::fazerCopiaDoDia(*db, 2026y / 2 / 20), CopiaDoDia::Feita);

  EXPECT_EQ(dados::copiasDiarias(copias),
            nomesDe({2026y / 2 / 20, 2026y / 3 / 2, 2026y / 3 / 3, 2026y / 3 / 5, 2026y / 3 / 6,
                     2026y / 3 / 8, 2026y / 3 / 9}));
  EXPECT_EQ(dados::copiasDiariasPelaFeitura(copias).front(), "zelmora-2026-02-20.mdb");
}

// Day after day on fixed days, the file sound and then damaged: a damaged file is never copied
// (the day's copy says why), and the sound copies made before stay, the most recent named.
TEST_F(CopiaDoDiaTest, arquivoDanificadoNaoTomaOLugarDasCopiasBoas) {
  struct Dia {
    int dia;
    bool danificarAntes;
    bool copiaFeita;
  };
  const Dia dias[] = {{1, false, true},   {2, false, true},   {3, false, true},
                      {4, false, true},   {5, false, true},   {6, false, true},
                      {7, false, true},   {8, true, false},   {9, false, false},
                      {10, false, false}, {11, false, false}, {12, false, false},
                      {13, false, false}, {14, false, false}, {15, false, false}};
  for (const Dia& d : dias) {
    if (d.danificarAntes) apoio::esconderClientes(banco);
    const auto db = engine::OpenDatabase(banco);
    const year_month_day dia = 2026y / 3 / d.dia;
    if (d.copiaFeita) {
      EXPECT_EQ(dados::fazerCopiaDoDia(*db, dia), CopiaDoDia::Feita) << d.dia;
    } else {
      EXPECT_THROW(dados::fazerCopiaDoDia(*db, dia), dados::ArquivoDanificado) << d.dia;
    }
  }
  const auto sete = nomesDe({2026y / 3 / 1, 2026y / 3 / 2, 2026y / 3 / 3, 2026y / 3 / 4,
                             2026y / 3 / 5, 2026y / 3 / 6, 2026y / 3 / 7});
  EXPECT_EQ(dados::copiasDiarias(copias), sete);
  EXPECT_EQ(dados::copiaSaMaisRecente(copias), copias + "/zelmora-2026-03-07.mdb");
  for (const auto& p : fs::directory_iterator(copias))
    EXPECT_EQ(p.path().string().find(".parcial"), std::string::npos) << p.path();

  // A damaged copy made after the sound ones (by hand, or by a program that did not check it)
  // is passed over.
  fs::copy_file(banco, copias + "/zelmora-2026-03-16.mdb");
  EXPECT_EQ(dados::copiaSaMaisRecente(copias), copias + "/zelmora-2026-03-07.mdb");
}

TEST_F(CopiaDoDiaTest, semCopiaSaNaoNomeiaNenhuma) {
  fs::create_directory(copias);
  std::ofstream(copias + "/zelmora-2026-03-01.mdb") << std::string(5000, '#');
  EXPECT_EQ(dados::copiaSaMaisRecente(copias), "");
  EXPECT_EQ(dados::copiaSaMaisRecente(copias + "/não existe"), "");
}

}  // namespace
