// A full disk: a small file system of the test's own fills up under a writer working through
// the windows. The writer stops with a clear message, and nothing it reported is lost or half
// written; a report exported there keeps the older file whole. Mounting needs root: elsewhere
// the test is skipped, and under CI it fails.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DiscoPequeno.h"
#include "Fixture.h"
#include "Processo.h"
#include "dados/Csv.h"
#include "dados/GravacaoSegura.h"
#include "ferramentas/CriarBanco.h"

namespace {

namespace fs = std::filesystem;
using apoio::primeiroErro;

using DiscoCheio = DiscoPequeno;

TEST_F(DiscoCheio, EscritaRecusadaComMensagemEONadaConfirmadoSePerde) {
  const std::string banco = (ponto_ / "zelmora.mdb").string();
  ferramentas::criarBanco(banco);
  apoio::Processo escritor({TRABALHADOR, banco, "escrever", "-1", "13"});
  EXPECT_EQ(escritor.esperar(), 1) << "the writer must stop with an error once the disk is full";
  const auto linhas = escritor.linhas();
  const std::string erro = primeiroErro(linhas);
  EXPECT_FALSE(erro.empty());
  std::printf("mensagem: %s\n", erro.c_str());

  EXPECT_EQ(apoio::textoDe(banco, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(apoio::contarLinhas(banco,
                                "SELECT count(*) FROM (SELECT CodCliente FROM tblVencimentos "
                                "WHERE Valor <> 7 GROUP BY CodCliente HAVING count(*) <> 24)"),
            0);
  long long planos = 0;
  for (const auto& l : linhas)
    if (l.rfind("plano ", 0) == 0) {
      ++planos;
      EXPECT_EQ(apoio::contarLinhas(
                    banco, "SELECT count(*) FROM tblVencimentos WHERE Valor <> 7 AND CodCliente=" +
                               l.substr(6)),
                24);
    }
  EXPECT_GT(planos, 0);
}

// A report exported over an older one when the disk fills up: the message says so and names the
// file, the older one is still there whole, and no temporary file is left beside it.
TEST_F(DiscoCheio, RelatorioQueNaoCabeDeixaOAntigoInteiro) {
  const std::string caminho = (ponto_ / "devedores.csv").string();
  std::ofstream(caminho) << "antigo";
  std::string mensagem;
  try {
    dados::GravacaoSegura arquivo(caminho);
    dados::EscritorCsv csv(arquivo);
    for (int i = 0; i < 40'000; ++i)
      csv.inteiro(i).texto("Cliente com um nome comprido").fimDaLinha();
    arquivo.confirmar();
  } catch (const std::runtime_error& e) {
    mensagem = e.what();
  }
  std::printf("mensagem: %s\n", mensagem.c_str());
  EXPECT_NE(mensagem.find("espaço livre"), std::string::npos) << mensagem;
  EXPECT_NE(mensagem.find(caminho), std::string::npos) << mensagem;
  std::string antigo;
  std::getline(std::ifstream(caminho), antigo);
  EXPECT_EQ(antigo, "antigo");
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(ponto_)) nomes.push_back(e.path().filename());
  EXPECT_EQ(nomes, std::vector<std::string>{"devedores.csv"});
}

// A folder that cannot be written (here the same small file system made read-only, which holds
// for root too): the message says why and names the file, and the older file stays.
TEST_F(DiscoCheio, PastaSoDeLeituraRecusaORelatorioComMotivo) {
  const std::string caminho = (ponto_ / "devedores.pdf").string();
  std::ofstream(caminho) << "antigo";
  ASSERT_EQ(::mount(nullptr, ponto_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << strerror(errno);
  std::string mensagem;
  try {
    dados::GravacaoSegura arquivo(caminho);
    FAIL() << "gravou numa pasta só de leitura";
  } catch (const std::runtime_error& e) {
    mensagem = e.what();
  }
  EXPECT_NE(mensagem.find("permissão"), std::string::npos) << mensagem;
  EXPECT_NE(mensagem.find(caminho), std::string::npos) << mensagem;
  std::string antigo;
  std::getline(std::ifstream(caminho), antigo);
  EXPECT_EQ(antigo, "antigo");
}

}  // namespace
