// The private copy a restore checks reads plain files only: a pipe or a device beside the
// chosen file, under its "-wal" or "-journal" name, would hold the copy up for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Fixture.h"
#include "arquivos/CopiaPrivada.h"

namespace fs = std::filesystem;

namespace {

TEST(CopiaPrivada, recusaOQueNaoEArquivoComum) {
  apoio::PastaTemporaria pasta;
  const std::string escolhida = pasta.arquivo("escolhida.mdb");
  std::ofstream(escolhida) << "x";
  ASSERT_EQ(::mkfifo((escolhida + "-wal").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", escolhida + "-journal");
  fs::create_directory(pasta.arquivo("destino"));
  try {
    arquivos::CopiaPrivada copia(escolhida, pasta.arquivo("destino"), "a-restaurar");
    FAIL() << "copiou";
  } catch (const std::runtime_error& erro) {
    EXPECT_NE(std::string(erro.what()).find("não é um arquivo comum"), std::string::npos)
        << erro.what();
  }
  EXPECT_TRUE(fs::is_empty(pasta.arquivo("destino")));
}

}  // namespace
