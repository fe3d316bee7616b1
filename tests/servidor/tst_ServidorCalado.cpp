// A server that answers nothing, one that ended the connections (a restart), and what the user
// reads then: the program gives up within the deadline, nothing half written, and the next
// action works.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "ServidorDeTeste.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "engine/Recordset.h"
#include "engine/ServerWait.h"

namespace apoio {
namespace {

using engine::EngineError;

// Words of libpq's English messages, which the user's message never carries.
void semIngles(const std::string& mensagem) {
  for (const char* palavra : {"could not", "failed", "invalid", "missing", "error", "connection",
                              "server", "timeout", "refused", "does not", "terminat", "closed"}) {
    EXPECT_EQ(mensagem.find(palavra), std::string::npos) << palavra << " em: " << mensagem;
  }
}

class NoServidor : public ::testing::Test {
 protected:
  void SetUp() override { conexao = criarBancoNoServidorDeTeste(); }
  void TearDown() override {
    engine::setServerWait({});
    apagarBancoNoServidorDeTeste(conexao);
  }
  std::unique_ptr<engine::Database> abrir() {
    return engine::OpenDatabase(engine::serverName(conexao));
  }
  std::string clientes() {
    return valorNoServidor(conexao, "SELECT count(*) FROM \"tblClientes\"");
  }
  static void novoCliente(engine::Recordset& rs, const char* nome) {
    rs.AddNew();
    rs.SetField("Nome", nome);
    rs.Update();
  }
  std::string conexao;
};

struct CasoCalado {
  const char* nome;
  bool usuarioDesiste;  // "Cancelar" in the box, else the deadline
  const char* mensagem;
};
void PrintTo(const CasoCalado& c, std::ostream* os) { *os << c.nome; }

class ServidorCaladoTest : public NoServidor, public ::testing::WithParamInterface<CasoCalado> {};

// The server's processes stopped in the middle of a transaction: the write waiting on them is
// given up, the transaction is gone with the connection, the program went on being called
// back meanwhile, and once the server is back the next action connects again and works.
TEST_P(ServidorCaladoTest, desisteSemGravarNadaEAProximaAcaoFunciona) {
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  std::atomic<int> chamadas{0}, fins{0};
  engine::setServerWait({[&](const std::string& banco, std::chrono::milliseconds) {
                           EXPECT_NE(banco.find("zt_"), std::string::npos) << banco;
                           return !(GetParam().usuarioDesiste && ++chamadas >= 5);
                         },
                         [&] { ++fins; }});
  db->BeginTrans();
  novoCliente(*rs, "Ana");
  {
    ServidorCalado calado(conexao);
    ASSERT_GT(calado.parados(), 0u);
    const std::string msg = [&] {
      try {
        novoCliente(*rs, "Bia");
      } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), EngineError::kConnectionLost) << e.what();
        return std::string(e.what());
      }
      ADD_FAILURE() << "gravou num servidor calado";
      return std::string();
    }();
    EXPECT_NE(msg.find(GetParam().mensagem), std::string::npos) << msg;
    EXPECT_NE(msg.find("nada dela fica gravado"), std::string::npos) << msg;
    semIngles(msg);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(fins.load(), 1);
    EXPECT_EQ(clientes(), "0");
  }
  rs->CancelUpdate();
  engine::setServerWait({});
  auto outro = db->OpenRecordset("tblClientes");
  novoCliente(*outro, "Carla");
  EXPECT_EQ(valorNoServidor(conexao, "SELECT string_agg(\"Nome\", ',') FROM \"tblClientes\""),
            "Carla");
}

INSTANTIATE_TEST_SUITE_P(Casos, ServidorCaladoTest,
                         ::testing::Values(CasoCalado{"cancelar", true, "A espera pelo banco"},
                                           CasoCalado{"prazo", false,
                                                      "não respondeu em 15 segundos"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A query waiting on a silent server is given up as every other read is: the program's wait
// is called meanwhile, the user's "Cancelar" ends it with the same message, and once the
// server is back the next query works.
TEST_F(NoServidor, consultaNumServidorCaladoDesisteComoAsOutrasLeituras) {
  executarNoServidor(conexao, "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana')");
  auto db = abrir();
  const std::string sql = "SELECT \"Nome\" FROM \"tblClientes\" WHERE \"Código\" > $1";
  std::string nomes;
  const auto ler = [&](engine::Row& r) {
    nomes += r[0].toText();
    return true;
  };
  ASSERT_TRUE(db->query(sql, {engine::Value(0)}, ler));  // prepared before the server stops
  std::atomic<int> chamadas{0};
  engine::setServerWait(
      {[&](const std::string&, std::chrono::milliseconds) { return ++chamadas < 5; }, [] {}});
  {
    ServidorCalado calado(conexao);
    ASSERT_GT(calado.parados(), 0u);
    try {
      db->query(sql, {engine::Value(0)}, ler);
      ADD_FAILURE() << "leu de um servidor calado";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), EngineError::kConnectionLost) << e.what();
      EXPECT_NE(std::string(e.what()).find("A espera pelo banco"), std::string::npos) << e.what();
      semIngles(e.what());
    }
    EXPECT_GE(chamadas.load(), 5);
  }
  engine::setServerWait({});
  nomes.clear();
  EXPECT_TRUE(db->query(sql, {engine::Value(0)}, ler));
  EXPECT_EQ(nomes, "Ana");
}

// Rows added in bulk while the server falls silent midway: the copy is given up like every
// other wait, nothing of it (nor of the transaction around it) stays, and once the server is
// back the same call works.
TEST_F(NoServidor, acrescimoNumServidorCaladoDesisteSemDeixarNada) {
  auto db = abrir();
  std::atomic<int> chamadas{0};
  engine::setServerWait(
      {[&](const std::string&, std::chrono::milliseconds) { return ++chamadas < 5; }, [] {}});
  // Ten megabytes: far more than the sockets hold, so the copy waits for the server to read.
  constexpr int kLinhas = 100'000;
  const std::string nome(100, 'x');
  const auto linhas = [&](std::optional<ServidorCalado>* calado) {
    return [&, calado, dadas = 0](engine::Row& linha) mutable {
      if (calado && !*calado) calado->emplace(conexao);  // the copy under way
      if (++dadas > kLinhas) return false;
      linha = {nome};
      return true;
    };
  };
  {
    std::optional<ServidorCalado> calado;
    db->BeginTrans();
    try {
      db->appendRows("tblClientes", {"Nome"}, linhas(&calado));
      ADD_FAILURE() << "acrescentou num servidor calado";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), EngineError::kConnectionLost) << e.what();
      EXPECT_NE(std::string(e.what()).find("A espera pelo banco"), std::string::npos) << e.what();
      semIngles(e.what());
    }
    ASSERT_TRUE(calado && calado->parados() > 0);
    EXPECT_FALSE(db->inTransaction());
  }
  engine::setServerWait({});
  EXPECT_EQ(clientes(), "0");
  EXPECT_EQ(db->appendRows("tblClientes", {"Nome"}, linhas(nullptr)), kLinhas);
  EXPECT_EQ(clientes(), std::to_string(kLinhas));
}

// A statement the server itself cannot finish in time (a write held up for longer than the
// session's statement_timeout): the server gives it up, rolling it back, before the program's
// own deadline, and the user is told so in Portuguese.
TEST_F(NoServidor, servidorDesisteDeUmaOperacaoLentaEDizPorque) {
  executarNoServidor(conexao, R"sql(
CREATE FUNCTION zt_lenta() RETURNS trigger LANGUAGE plpgsql AS $z$
BEGIN
  IF NEW."Nome" = 'Lenta' THEN PERFORM pg_sleep(60); END IF;
  RETURN NEW;
END $z$;
CREATE TRIGGER zt_lenta BEFORE INSERT ON "tblClientes" FOR EACH ROW EXECUTE FUNCTION zt_lenta();
)sql");
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  try {
    novoCliente(*rs, "Lenta");
    ADD_FAILURE() << "gravou";
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("não terminou a operação a tempo"), std::string::npos)
        << e.what();
    semIngles(e.what());
  }
  rs->CancelUpdate();
  EXPECT_EQ(clientes(), "0");
  novoCliente(*rs, "Ana");
  EXPECT_EQ(clientes(), "1");
}

// The server ended every connection while the program sat idle (a restart): the next action
// of each Database connects again without a word, as nothing was in progress.
TEST_F(NoServidor, depoisDeUmReinicioAProximaAcaoFunciona) {
  executarNoServidor(conexao, "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana')");
  auto a = abrir();
  auto b = abrir();
  auto rsA = a->OpenRecordset("tblClientes");
  auto rsB = b->OpenRecordset(
      engine::Query("tblClientes", engine::Condition::atLeast("Código", engine::Value(1))));
  encerrarConexoesDoBanco(conexao);
  novoCliente(*rsA, "Bia");
  rsB->Edit();
  rsB->SetField("Nome", "Ana Souza");
  rsB->Update();
  b->BeginTrans();
  novoCliente(*b->OpenRecordset("tblClientes"), "Carla");
  b->CommitTrans();
  EXPECT_EQ(
      valorNoServidor(conexao,
                      "SELECT string_agg(\"Nome\", ',' ORDER BY \"Código\") FROM \"tblClientes\""),
      "Ana Souza,Bia,Carla");
}

// A connection lost in the middle of a transaction is told, in Portuguese (the server's own
// words only in the details), and the next action connects again.
TEST_F(NoServidor, conexaoPerdidaNumaTransacaoAvisaEmPortugues) {
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  db->BeginTrans();
  novoCliente(*rs, "Ana");
  encerrarConexoesDoBanco(conexao);
  try {
    novoCliente(*rs, "Bia");
    ADD_FAILURE() << "gravou sem conexão";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), EngineError::kConnectionLost);
    EXPECT_NE(std::string(e.what()).find("caiu"), std::string::npos) << e.what();
    semIngles(e.what());
    EXPECT_FALSE(e.details().empty());
  }
  EXPECT_FALSE(db->inTransaction());
  rs->CancelUpdate();
  novoCliente(*rs, "Carla");
  EXPECT_EQ(clientes(), "1");
}

// The server ended the connection between a transaction's last write and its CommitTrans:
// the commit is told to have failed, never made on a new connection as if nothing happened.
TEST_F(NoServidor, conexaoEncerradaAntesDoCommitNaoPassaPorGravada) {
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  db->BeginTrans();
  novoCliente(*rs, "Ana");
  encerrarConexoesDoBanco(conexao);
  try {
    db->CommitTrans();
    ADD_FAILURE() << "a transação perdida passou por gravada";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), EngineError::kConnectionLost) << e.what();
  }
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(clientes(), "0");
  novoCliente(*db->OpenRecordset("tblClientes"), "Bia");
  EXPECT_EQ(clientes(), "1");
}

}  // namespace
}  // namespace apoio
