#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BancoDeTeste.h"
#include "Bytes.h"

using engine::EngineError;
using engine::OpenDatabase;

namespace apoio {
namespace {

using apoio::PrintTo;

struct ArquivoRuim {
  const char* nome;
  std::string conteudo;
  const char* mensagemTem;
};

class AbrirArquivoRuim : public ::testing::TestWithParam<ArquivoRuim> {};

// Start-up shows the engine's message: it must name the file and say what is wrong with it,
// and the failed attempt must leave the file exactly as it was.
TEST_P(AbrirArquivoRuim, falhaComMensagemClaraSemTocarNoArquivo) {
  PastaTemporaria pasta;
  const std::string caminho = pasta.arquivo("zelmora.mdb");
  {
    std::ofstream f(caminho, std::ios::binary);
    f << GetParam().conteudo;
  }
  std::string mensagem;
  try {
    OpenDatabase(caminho);
    FAIL() << "abriu";
  } catch (const EngineError& e) {
    mensagem = e.what();
  }
  EXPECT_NE(mensagem.find(caminho), std::string::npos) << mensagem;
  EXPECT_NE(mensagem.find(GetParam().mensagemTem), std::string::npos) << mensagem;
  // The user reads Portuguese only: SQLite's own English words stay out.
  EXPECT_EQ(mensagem.find("database"), std::string::npos) << mensagem;
  EXPECT_EQ(apoio::bytesDe(caminho), GetParam().conteudo);
  EXPECT_FALSE(std::filesystem::exists(caminho + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(caminho + "-journal"));
}

std::string lixo(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7919 + 13) % 251);
  return s;
}

// The first bytes of an Access file, padded: what an old zelmora.mdb would be.
std::string cabecalhoJet() {
  std::string s("\x00\x01\x00\x00Standard Jet DB\x00", 20);
  return s + lixo(4076);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AbrirArquivoRuim,
    ::testing::Values(ArquivoRuim{"vazio", "", "vazio"},
                      ArquivoRuim{"texto_curto", "isto não é um banco",
                                  "não é um arquivo de dados"},
                      ArquivoRuim{"lixo_4k", lixo(4096), "não é um arquivo de dados"},
                      ArquivoRuim{"access", cabecalhoJet(), "não é um arquivo de dados"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Abrir, arquivoQueFaltaNomeiaOCaminhoCompleto) {
  PastaTemporaria pasta;
  const std::string caminho = pasta.arquivo("zelmora.mdb");
  const std::string msg = erroDe([&] { OpenDatabase(caminho); }, 14 /* SQLITE_CANTOPEN */);
  EXPECT_NE(msg.find("\"" + caminho + "\""), std::string::npos) << msg;
  EXPECT_NE(msg.find("não foi encontrado"), std::string::npos) << msg;
  EXPECT_FALSE(std::filesystem::exists(caminho)) << "o arquivo foi criado";
}

TEST(Abrir, pastaComONomeDoArquivo) {
  PastaTemporaria pasta;
  const std::string caminho = pasta.arquivo("zelmora.mdb");
  std::filesystem::create_directory(caminho);
  const std::string msg = erroDe([&] { OpenDatabase(caminho); }, 14);
  EXPECT_NE(msg.find("pasta"), std::string::npos) << msg;
}

class AbrirBanco : public BancoDeTeste {};

TEST_F(AbrirBanco, conheceTabelasECamposParaOInicio) {
  auto db = abrir();
  // On the server, path() names the database and its host for messages.
  if (!noServidor()) {
    EXPECT_EQ(db->path(), caminho);
  }
  EXPECT_TRUE(db->hasTable("tblClientes"));
  EXPECT_TRUE(db->hasTable("TBLVENCIMENTOS"));
  EXPECT_FALSE(db->hasTable("tblFornecedores"));
  EXPECT_FALSE(db->hasTable("tblClientes' OR '1'='1"));
  const std::vector<std::string> vencimentos = {"CodCliente", "dtVencimento", "Valor", "Pagou"};
  EXPECT_EQ(db->fieldNames("tblVencimentos"), vencimentos);
  EXPECT_EQ(db->fieldNames("tblClientes").front(), "Código");
  EXPECT_TRUE(db->fieldNames("tblFornecedores").empty());
}

// A file in the old rollback-journal mode is only switched to WAL by the first write, so
// opening and reading it changes nothing.
TEST_F(AbrirBanco, soMudaParaWalAoGravar) {
  SO_NO_ARQUIVO();
  inserirClientes({"Ana"});
  executarSql(caminho, "PRAGMA journal_mode=DELETE");
  const std::string antes = apoio::bytesDe(caminho);
  {
    auto db = abrir();
    auto rs = db->OpenRecordset("tblClientes");
    EXPECT_EQ(rs->Field("Nome"), engine::Value("Ana"));
  }
  EXPECT_EQ(apoio::bytesDe(caminho), antes);
  {
    auto db = abrir();
    auto rs = db->OpenRecordset("tblClientes");
    rs->Edit();
    rs->SetField("Nome", "Ana Maria");
    rs->Update();
  }
  EXPECT_EQ(textoDe(caminho, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(textoDe(caminho, "SELECT \"Nome\" FROM \"tblClientes\""), "Ana Maria");
}

// The user must learn which file refused the write, and that it can only be read.
void esperarMensagemDeSomenteLeitura(const std::string& msg, const std::string& caminho) {
  EXPECT_NE(msg.find("\"" + caminho + "\""), std::string::npos) << "names the file: " << msg;
  EXPECT_NE(msg.find("só pode ser lido: não é possível gravar nele"), std::string::npos) << msg;
}

// Root may write to any file, so as root the permission cases run as "nobody" in a child
// process, on files that child makes itself.
template <typename F>
void semPrivilegios(F&& corpo) {
  if (::geteuid() != 0) {
    corpo();
    return;
  }
  EXPECT_EXIT(
      {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::exit(2);
        try {
          corpo();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "%s\n", e.what());
          std::exit(3);
        }
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(AbrirSemPermissao, arquivoSomenteLeituraAbreLeENaoGrava) {
  SO_NO_ARQUIVO();
  semPrivilegios([] {
    PastaTemporaria pasta;
    const std::string caminho = criarBancoVazio(pasta);
    executarSql(caminho, "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana')");
    ::chmod(caminho.c_str(), 0400);
    auto db = OpenDatabase(caminho);
    auto rs = db->OpenRecordset("tblClientes");
    EXPECT_EQ(rs->Field("Nome"), engine::Value("Ana"));
    rs->Edit();
    rs->SetField("Nome", "Bia");
    const std::string msg = erroDe([&] { rs->Update(); }, 8 /* SQLITE_READONLY */);
    esperarMensagemDeSomenteLeitura(msg, caminho);
    EXPECT_EQ(rs->editMode(), engine::Recordset::EditMode::Edit) << "o que foi digitado se perdeu";
  });
}

// WAL needs files beside the data file; in a folder nobody may write, the file is still read.
TEST(AbrirSemPermissao, pastaSomenteLeituraAindaLe) {
  SO_NO_ARQUIVO();
  semPrivilegios([] {
    PastaTemporaria pasta;
    const std::string caminho = criarBancoVazio(pasta);
    executarSql(caminho, "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana')");
    const std::string antes = apoio::bytesDe(caminho);
    ::chmod(pasta.caminho().c_str(), 0555);
    auto db = OpenDatabase(caminho);
    auto rs = db->OpenRecordset("tblClientes");
    EXPECT_EQ(rs->Field("Nome"), engine::Value("Ana"));
    const std::string msg = erroDe([&] { rs->Delete(); }, 8 /* SQLITE_READONLY */);
    esperarMensagemDeSomenteLeitura(msg, caminho);
    EXPECT_EQ(apoio::bytesDe(caminho), antes);
  });
}

}  // namespace
}  // namespace apoio
