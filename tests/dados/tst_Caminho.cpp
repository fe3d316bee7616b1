/*
 * Checks the rules that place the data folder and the empty file copied into it, on real folders
 * built under a temporary root. A table pairs the executable's folder and the environment with the
 * folder expected, and single tests cover a package place taken by a file and a data folder
 * without permissions. That last check works through process-wide settings and a forked child,
 * whose exit code carries the result back. The copy tests run under several umasks and compare
 * mode and bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Bytes.h"
#include "Fixture.h"
#include "dados/Caminho.h"

namespace {

namespace fs = std::filesystem;

unsigned permissoes(const fs::path& caminho) {
  struct stat s {};
  ::stat(caminho.c_str(), &s);
  // The mask drops the file type bits, so a regular file can be compared with 0600 directly.
  return s.st_mode & 07777;
}

// Where the data lives, by the executable's place and the environment ("@" is the test's
// folder; nullptr an unset variable).
struct Regra {
  const char* nome;
  const char* executavel;
  // When true, the test creates share/zelmora-financeiro beside bin, which is what makes the copy
  // count as installed.
  bool pacoteAoLado;
  const char* xdgDataHome;
  const char* home;
  const char* esperado;
};

// Without the package folder the executable's own folder comes back as given, trailing slash
// included, and XDG_DATA_HOME is ignored. With it, an absolute XDG_DATA_HOME wins; unset, empty or
// relative falls back to .local/share under home.
const Regra kRegras[] = {
    {"PortatilNaBuild", "@/build/bin", false, "/xdg", "/casa", "@/build/bin"},
    {"PortatilComBarra", "@/pen/bin/", false, nullptr, "/casa", "@/pen/bin/"},
    {"InstaladoComXdg", "@/usr/bin", true, "/xdg", "/casa", "/xdg/zelmora-financeiro"},
    {"InstaladoComBarra", "@/usr/bin/", true, "/xdg", "/casa", "/xdg/zelmora-financeiro"},
    {"InstaladoSemXdg", "@/usr/bin", true, nullptr, "/casa",
     "/casa/.local/share/zelmora-financeiro"},
    {"InstaladoXdgVazio", "@/usr/bin", true, "", "/casa", "/casa/.local/share/zelmora-financeiro"},
    {"InstaladoXdgRelativo", "@/usr/bin", true, "dados", "/casa",
     "/casa/.local/share/zelmora-financeiro"},
    {"DesempacotadoEmOutraRaiz", "@/raiz/usr/bin", true, "/xdg", "/casa",
     "/xdg/zelmora-financeiro"},
};

class PastaDosDados : public ::testing::TestWithParam<Regra> {};

TEST_P(PastaDosDados, SegueARegraDaCopia) {
  const Regra& regra = GetParam();
  apoio::PastaTemporaria pasta;
  const auto trocar = [&](std::string texto) {
    // "@/pen/bin/" becomes the temporary folder plus "/pen/bin/"; "/xdg" and "/casa" pass
    // unchanged.
    if (texto.starts_with("@")) texto = pasta.caminho().string() + texto.substr(1);
    return texto;
  };
  const fs::path executavel = trocar(regra.executavel);
  fs::create_directories(executavel);
  fs::path bin = executavel.lexically_normal();
  // A path ending in a slash has an empty filename, and its parent is the same folder without the
  // slash. Skipping this step would put share inside usr/bin instead of beside it.
  if (!bin.has_filename()) bin = bin.parent_path();
  if (regra.pacoteAoLado) fs::create_directories(bin.parent_path() / "share/zelmora-financeiro");
  EXPECT_EQ(dados::pastaDosDados(executavel, regra.xdgDataHome, regra.home),
            trocar(regra.esperado));
  EXPECT_EQ(dados::pastaDoPacote(executavel).empty(), !regra.pacoteAoLado);
}

INSTANTIATE_TEST_SUITE_P(Copias, PastaDosDados, ::testing::ValuesIn(kRegras),
                         [](const auto& info) { return std::string(info.param.nome); });

// A file, not a folder, at the package's place does not make a copy installed.
TEST(PastaDoPacote, SoUmaPastaContaComoPacote) {
  apoio::PastaTemporaria pasta;
  fs::create_directories(pasta.caminho() / "usr/bin");
  fs::create_directories(pasta.caminho() / "usr/share");
  // The unnamed stream closes at the end of the statement, so the file is on disk before the
  // check.
  std::ofstream(pasta.caminho() / "usr/share/zelmora-financeiro") << "x";
  EXPECT_EQ(dados::pastaDoPacote(pasta.caminho() / "usr/bin"), "");
}

// A data folder its user cannot enter hides the data file: told as such, not taken for a first
// start. Root enters any folder, so the check runs in a child as "nobody" then.
TEST(PastaDosDados, SemPermissaoNaPastaDito) {
  apoio::PastaTemporaria raiz(apoio::pastaTemporariaPublica());
  fs::create_directories(raiz.caminho() / "usr/bin");
  fs::create_directories(raiz.caminho() / "usr/share/zelmora-financeiro");
  const fs::path pasta = raiz.caminho() / "xdg/zelmora-financeiro";
  fs::create_directories(pasta);
  // Opens the folders around the data folder whatever the umask, so that the child is stopped by
  // the data folder alone.
  for (const fs::path& p :
       {raiz.caminho(), raiz.caminho() / "usr", raiz.caminho() / "usr/share",
        raiz.caminho() / "usr/share/zelmora-financeiro", raiz.caminho() / "xdg"})
    fs::permissions(p, fs::perms(0755));
  fs::permissions(pasta, fs::perms::none);
  // Set before the fork, so the child inherits both this folder and XDG_DATA_HOME.
  dados::fixarPastaDoPrograma((raiz.caminho() / "usr/bin").string());
  ::setenv("XDG_DATA_HOME", (raiz.caminho() / "xdg").c_str(), 1);
  const pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    // The group goes first: once the user is no longer root, setgid would be refused. Only the
    // child loses its rights. It leaves through _exit, which runs no destructors or exit handlers
    // of the parent's test run.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    try {
      dados::prepararPastaDosDados();
      ::_exit(1);
    } catch (const std::runtime_error& erro) {
      const std::string texto = erro.what();
      ::_exit(texto.find("Sem permissão") != std::string::npos &&
                      texto.find(pasta.string()) != std::string::npos
                  ? 0
                  : 2);
    }
  }
  int estado = 0;
  ::waitpid(filho, &estado, 0);
  ::unsetenv("XDG_DATA_HOME");
  // Cleared before the asserts, because a failed ASSERT_TRUE returns at once and would leave these
  // settings to later tests.
  dados::fixarPastaDoPrograma("");
  fs::permissions(pasta, fs::perms::owner_all);
  // A child ended by a signal has no exit status to read.
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0) << "1: aceita; 2: outra mensagem; 3: sem \"nobody\"";
}

class ArquivoVazio : public ::testing::TestWithParam<mode_t> {};

// The copy holds the shop's data from its first day: owner-only whatever the umask.
TEST_P(ArquivoVazio, CopiaSoDoDonoIgualAOrigem) {
  apoio::PastaTemporaria pasta;
  const fs::path origem = pasta.caminho() / "vazio.mdb";
  std::string bytes(200000, '\0');
  // Steps of 7 run through all 256 byte values, zero included, so a copy that stops at a zero byte
  // differs.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::ofstream(origem, std::ios::binary) << bytes;
  // The umask belongs to the whole process, so it is changed just around the copy.
  const mode_t antes = ::umask(GetParam());
  dados::copiarArquivoVazio(origem.string(), (pasta.caminho() / "zelmora.mdb").string());
  ::umask(antes);
  EXPECT_EQ(permissoes(pasta.caminho() / "zelmora.mdb"), 0600u);
  EXPECT_EQ(apoio::bytesDe(pasta.caminho() / "zelmora.mdb"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Mascaras, ArquivoVazio, ::testing::Values(0000, 0022, 0077));

TEST(ArquivoVazio, NuncaSobrescreveNemDeixaMeiaCopia) {
  apoio::PastaTemporaria pasta;
  const fs::path origem = pasta.caminho() / "vazio.mdb";
  const fs::path destino = pasta.caminho() / "zelmora.mdb";
  std::ofstream(origem) << "vazio";
  std::ofstream(destino) << "dados do lojista";
  EXPECT_THROW(dados::copiarArquivoVazio(origem.string(), destino.string()), std::runtime_error);
  EXPECT_EQ(apoio::bytesDe(destino), "dados do lojista");
  // A missing source must fail without leaving an empty destination behind.
  EXPECT_THROW(dados::copiarArquivoVazio((pasta.caminho() / "nenhum").string(),
                                         (pasta.caminho() / "novo.mdb").string()),
               std::runtime_error);
  EXPECT_FALSE(fs::exists(pasta.caminho() / "novo.mdb"));
}

}  // namespace
