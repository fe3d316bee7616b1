// Every whole-or-nothing write syncs its temporary before the rename and the folder after it,
// and a restore syncs the data file's journal: else a power cut may bring back the old file,
// none, or half a new one. Watched through sincronias.cpp, which stands in for the C library's
// functions.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "arquivos/GravacaoSegura.h"
#include "engine/Database.h"

namespace fs = std::filesystem;

namespace {

struct Registro {
  std::vector<std::string> linhas;

  // The position of `linha`, from `desde` on; -1 when it is not there.
  long onde(const std::string& linha, long desde = 0) const {
    for (long i = desde; i < static_cast<long>(linhas.size()); ++i)
      if (linhas[i] == linha) return i;
    return -1;
  }
  std::string texto() const {
    std::string t;
    for (const auto& l : linhas) t += "  " + l + "\n";
    return t;
  }
};

class Sincronias : public ::testing::Test {
 protected:
  void SetUp() override {
    if (dlsym(RTLD_DEFAULT, "zelmora_sincronias_registradas") == nullptr)
      GTEST_FAIL() << "sem o registro de sincronias (sincronias.cpp, -rdynamic)";
    registro_ = (pasta_.caminho() / "registro").string();
    setenv("ZELMORA_REGISTRO_DE_SINCRONIAS", registro_.c_str(), 1);
  }
  void TearDown() override { unsetenv("ZELMORA_REGISTRO_DE_SINCRONIAS"); }

  Registro durante(const std::function<void()>& acao) {
    fs::remove(registro_);
    acao();
    Registro r;
    std::ifstream f(registro_);
    for (std::string linha; std::getline(f, linha);) r.linhas.push_back(linha);
    return r;
  }

  // The temporary written, synced, renamed over `destino`, then the folder synced.
  static void esperarGravacaoInteira(const Registro& r, const fs::path& destino) {
    const fs::path real = fs::canonical(destino);
    long renomeado = -1;
    std::string temporario;
    for (long i = 0; i < static_cast<long>(r.linhas.size()); ++i) {
      const std::string fim = " " + real.string();
      const std::string& l = r.linhas[i];
      if (l.starts_with("rename ") && l.ends_with(fim)) {
        renomeado = i;
        temporario = l.substr(7, l.size() - 7 - fim.size());
      }
    }
    ASSERT_GE(renomeado, 0) << "sem rename para " << real << ":\n" << r.texto();
    const std::string temp = fs::weakly_canonical(temporario).string();
    long escrito = -1, sincronizado = -1;
    for (long i = 0; i < renomeado; ++i) {
      if (r.linhas[i] == "write " + temp) escrito = i;
      if (r.linhas[i] == "fsync " + temp) sincronizado = i;
    }
    EXPECT_GE(escrito, 0) << "nada escrito no temporário " << temp << ":\n" << r.texto();
    EXPECT_GT(sincronizado, escrito) << "o temporário não foi sincronizado depois de escrito:\n"
                                     << r.texto();
    EXPECT_GT(r.onde("fsync " + real.parent_path().string(), renomeado), renomeado)
        << "a pasta não foi sincronizada depois do rename:\n"
        << r.texto();
  }

  apoio::PastaTemporaria pasta_;
  std::string registro_;
};

TEST_F(Sincronias, pdfOuCsvGravadoPorInteiro) {
  const fs::path destino = pasta_.caminho() / "devedores.pdf";
  const Registro r = durante([&] {
    arquivos::GravacaoSegura g(destino.string());
    g.escrever("%PDF-1.4");
    g.confirmar();
  });
  esperarGravacaoInteira(r, destino);
}

// The backup copy, the day's copy, the copy before an upgrade and the one before a restore.
TEST_F(Sincronias, copiaDoArquivoDeDadosGravadaPorInteiro) {
  const std::string banco = apoio::criarBancoVazio(pasta_);
  apoio::executarSql(banco, "INSERT INTO tblClientes (Nome) VALUES ('Ana')");
  const fs::path destino = pasta_.caminho() / "copia.mdb";
  const Registro r = durante([&] { engine::OpenDatabase(banco)->copyTo(destino.string()); });
  esperarGravacaoInteira(r, destino);
}

TEST_F(Sincronias, restauracaoSincronizaODiarioDoArquivo) {
  const std::string banco = apoio::criarBancoVazio(pasta_);
  const std::string copia = pasta_.arquivo("copia.mdb");
  auto db = engine::OpenDatabase(banco);
  db->copyTo(copia);
  apoio::executarSql(banco, "INSERT INTO tblClientes (Nome) VALUES ('Depois da cópia')");
  const Registro r = durante([&] { db->restoreFrom(copia); });
  const std::string real = fs::canonical(banco).string();
  EXPECT_TRUE(r.onde("fsync " + real + "-wal") >= 0 || r.onde("fsync " + real) >= 0) << r.texto();
  EXPECT_EQ(apoio::contarLinhas(banco, "SELECT count(*) FROM tblClientes"), 0);
}

}  // namespace
