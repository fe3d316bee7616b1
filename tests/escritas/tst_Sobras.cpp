// Temporaries of a write killed midway are removed at the next write into their folder, once
// they are an hour old; nothing else there is touched.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Bytes.h"
#include "Fixture.h"
#include "arquivos/CopiaPrivada.h"
#include "arquivos/GravacaoSegura.h"
#include "arquivos/Sobras.h"
#include "engine/Database.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Nome {
  const char* nome;
  bool sobra;
};
// Two hours old each; the same names made a minute ago all stay.
const Nome kNomes[] = {
    {"relatório.csv.parcial-Ab12Cd", true},
    {"devedores.pdf.parcial-x9Y8z7", true},
    {"zelmora.mdb.antes-da-versao-1.parcial-4242", true},
    {"zelmora.mdb.antes-da-versao-1.parcial-4242-journal", true},
    {"copia.mdb.parcial-77-wal", true},
    {"zelmora-clientes-2026-12-22.csv.Q1w2E3", true},  // as earlier versions named them
    {"relatório.csv", false},
    {"zelmora.mdb", false},
    {"zelmora.mdb.antes-da-versao-1", false},
    {"foto.jpg.Ab12Cd", false},
    {"notas.parcial-", false},
    {"planilha.csv.parcial-Ab12Cd.bak", false},
    // A user's own copies, named by a word or a number: no random six letters.
    {"contrato.pdf.backup", false},
    {"clientes.csv.ANTIGO", false},
    {"vendas.csv.Antigo", false},
    {"balanco.pdf.202612", false},
    {"proposta.parcial-final", false},
    {"orcamento.parcial-Versao", false},
};

using Escrita = std::function<void(const apoio::PastaTemporaria&)>;

struct Caso {
  const char* nome;
  Escrita escrever;
};

const Caso kEscritas[] = {
    {"Limpeza", [](const apoio::PastaTemporaria& p) { arquivos::removerSobras(p.caminho()); }},
    {"PdfOuCsv",
     [](const apoio::PastaTemporaria& p) {
       arquivos::GravacaoSegura g(p.arquivo("novo.csv"));
       g.escrever("a;b\r\n");
       g.confirmar();
     }},
    {"CopiaDoArquivoDeDados",
     [](const apoio::PastaTemporaria& p) {
       apoio::PastaTemporaria outra;
       engine::OpenDatabase(apoio::criarBancoVazio(outra))->copyTo(p.arquivo("copia nova.mdb"));
     }},
    {"CopiaLidaParaRestaurar",
     [](const apoio::PastaTemporaria& p) {
       apoio::PastaTemporaria outra;
       std::ofstream(outra.arquivo("escolhida.mdb")) << "x";
       arquivos::CopiaPrivada c(outra.arquivo("escolhida.mdb"), p.caminho(), "a-restaurar");
     }},
};

class Sobras : public ::testing::TestWithParam<Caso> {};

TEST_P(Sobras, SoAsDeMaisDeUmaHoraSaem) {
  apoio::PastaTemporaria pasta;
  const auto agora = fs::file_time_type::clock::now();
  for (const Nome& n : kNomes) {
    for (const std::string idade : {"", "recente-"}) {
      const std::string caminho = pasta.arquivo(idade + n.nome);
      std::ofstream(caminho) << "conteúdo";
      fs::last_write_time(caminho, idade.empty() ? agora - 2h : agora - 1min);
    }
  }
  // A link is never followed nor removed, whatever its name.
  const std::string alvo = pasta.arquivo("alvo do link");
  std::ofstream(alvo) << "do usuário";
  fs::create_symlink(alvo, pasta.arquivo("link.csv.parcial-Zz9Zz9"));

  GetParam().escrever(pasta);

  for (const Nome& n : kNomes) {
    EXPECT_EQ(fs::exists(pasta.arquivo(n.nome)), !n.sobra) << n.nome;
    EXPECT_TRUE(fs::exists(pasta.arquivo(std::string("recente-") + n.nome))) << n.nome;
  }
  EXPECT_TRUE(fs::is_symlink(pasta.arquivo("link.csv.parcial-Zz9Zz9")));
  EXPECT_EQ(apoio::bytesDe(alvo), "do usuário");
}

INSTANTIATE_TEST_SUITE_P(CadaEscrita, Sobras, ::testing::ValuesIn(kEscritas),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
