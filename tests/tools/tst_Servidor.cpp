// zelmora-criar --servidor and zelmora-migrar on the test run's private PostgreSQL.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "Fixture.h"
#include "ServidorDeTeste.h"
#include "engine/Condition.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "ferramentas/CriarBanco.h"
#include "ferramentas/Servidor.h"

namespace apoio {
namespace {

using namespace std::chrono;

class BancoVazioNoServidor : public ::testing::Test {
 protected:
  void SetUp() override { conexao = criarBancoNoServidorDeTeste(false); }
  void TearDown() override { apagarBancoNoServidorDeTeste(conexao); }
  std::string tabelas() {
    return valorNoServidor(conexao,
                           "SELECT count(*) FROM pg_class WHERE relkind = 'r' AND "
                           "relnamespace = 'public'::regnamespace");
  }
  std::string conexao;
};

TEST_F(BancoVazioNoServidor, criarFazOEsquemaUmaVezSo) {
  ferramentas::criarBancoNoServidor(conexao);
  EXPECT_EQ(tabelas(), "4");
  auto db = engine::OpenDatabase(engine::nomeDoServidor(conexao));
  EXPECT_EQ(db->schemaVersion(), 1);
  EXPECT_THROW(ferramentas::criarBancoNoServidor(conexao), std::runtime_error);
  EXPECT_EQ(tabelas(), "4");
}

TEST_F(BancoVazioNoServidor, migrarCopiaTudoMantemCodigosEConfere) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  ferramentas::preencherDemo(arquivo, year{2024} / 12 / 10);
  // The highest code deleted: the server must not give it again either.
  executarSql(arquivo,
              "INSERT INTO tblClientes (Nome) VALUES ('Último'); "
              "DELETE FROM tblClientes WHERE Nome = 'Último'");
  const std::int64_t maior = contarLinhas(arquivo,
                                          "SELECT seq FROM sqlite_sequence "
                                          "WHERE name = 'tblClientes'");
  // An instalment left by a client deleted long ago, with a code above it: still not given.
  const std::int64_t deixado = maior + 5;
  executarSql(arquivo, "INSERT INTO tblVencimentos VALUES (" + std::to_string(deixado) +
                           ", '2024-12-10', 1, 0)");

  const ferramentas::ResumoDaMigracao resumo = ferramentas::migrarParaServidor(arquivo, conexao);
  EXPECT_EQ(resumo.clientes, contarLinhas(arquivo, "SELECT count(*) FROM tblClientes"));
  EXPECT_EQ(resumo.parcelas, contarLinhas(arquivo, "SELECT count(*) FROM tblVencimentos"));
  EXPECT_EQ(resumo.pagamentos, contarLinhas(arquivo, "SELECT count(*) FROM tblPagamentos"));
  EXPECT_GE(resumo.conferencias.size(), 5u);

  auto db = engine::OpenDatabase(engine::nomeDoServidor(conexao));
  auto clientes = db->OpenRecordset("tblClientes");
  clientes->FindFirst(engine::Condition::contains("Nome", "d'ávila"));
  ASSERT_FALSE(clientes->NoMatch());
  EXPECT_EQ(
      clientes->Field("Código").toInt(),
      contarLinhas(arquivo, "SELECT \"Código\" FROM tblClientes WHERE Nome LIKE '%D''Ávila%'"));
  EXPECT_EQ(valorNoServidor(conexao, "SELECT sum(Valor) FROM tblVencimentos"),
            textoDe(arquivo, "SELECT printf('%.4f', sum(Valor)) FROM tblVencimentos"));
  clientes->AddNew();
  clientes->SetField("Nome", "Nova");
  clientes->Update();
  clientes->setBookmark(*clientes->LastModified());
  EXPECT_EQ(clientes->Field("Código").toInt(), deixado + 1);
}

TEST_F(BancoVazioNoServidor, migrarRecusaBancoComTabelasEFalhaSemDeixarNada) {
  PastaTemporaria pasta;
  const std::string arquivo = criarBancoVazio(pasta);
  executarSql(arquivo,
              "INSERT INTO tblClientes (Nome) VALUES ('Ana');"
              "INSERT INTO tblVencimentos VALUES (1, '2024-13-45', 10, 0)");
  EXPECT_THROW(ferramentas::migrarParaServidor(arquivo, conexao), std::runtime_error);
  EXPECT_EQ(tabelas(), "0") << "uma migração que falhou deixou tabelas no servidor";

  executarSql(arquivo, "UPDATE tblVencimentos SET dtVencimento = '2024-12-10'");
  ferramentas::criarBancoNoServidor(conexao);
  EXPECT_THROW(ferramentas::migrarParaServidor(arquivo, conexao), std::runtime_error);
  EXPECT_EQ(valorNoServidor(conexao, "SELECT count(*) FROM tblClientes"), "0");
}

TEST(ConexaoDoServidor, senhaNaConexaoOuServidorForaDoArEhRecusado) {
  for (const std::string& conexao :
       {std::string("host=/nao/existe dbname=zelmora"), conexaoDoServidorDeTeste() + " password=x",
        std::string("host=localhost port=notanumber =")}) {
    try {
      engine::OpenDatabase(engine::nomeDoServidor(conexao));
      ADD_FAILURE() << "abriu " << conexao;
    } catch (const engine::EngineError& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.find("password=x"), std::string::npos) << msg;
      EXPECT_NE(msg.find("servidor"), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace apoio
