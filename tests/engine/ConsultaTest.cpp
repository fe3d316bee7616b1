// Database::query: one read-only statement of the program's own, its values bound, its rows
// handed over one at a time; a stop midway, refusals and failures, on both stores.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BancoDeTeste.h"
#include "engine/Recordset.h"

using engine::EngineError;
using engine::Row;
using engine::Value;

namespace apoio {
namespace {

// The n-th parameter as the store writes it.
std::string p(int n) { return (noServidor() ? "$" : "?") + std::to_string(n); }

class Consulta : public BancoDeTeste {
 protected:
  void SetUp() override {
    BancoDeTeste::SetUp();
    inserirClientes({"Ana", "Bia", "Caio", "Davi", "Edu"});
    db = abrir();
  }
  // Every row's values as texts, "1:Ana" and so on.
  std::vector<std::string> linhas(const std::string& sql, const std::vector<Value>& valores) {
    std::vector<std::string> lidas;
    EXPECT_TRUE(db->query(sql, valores, [&](Row& r) {
      std::string t;
      for (const Value& v : r) t += (t.empty() ? "" : ":") + v.toText();
      lidas.push_back(t);
      return true;
    }));
    return lidas;
  }
  std::unique_ptr<engine::Database> db;
};

TEST_F(Consulta, valoresLigadosELinhasNaOrdem) {
  const std::string sql =
      "SELECT \"Código\", \"Nome\" FROM \"tblClientes\" WHERE \"Código\" >= " + p(1) +
      " AND \"Nome\" <> " + p(2) + " ORDER BY \"Código\"";
  EXPECT_EQ(linhas(sql, {Value(2), Value("Caio")}),
            (std::vector<std::string>{"2:Bia", "4:Davi", "5:Edu"}));
  // The same statement again, other values: no row, and then one.
  EXPECT_TRUE(linhas(sql, {Value(9), Value("Ana")}).empty());
  EXPECT_EQ(linhas(sql, {Value(5), Value("Ana")}), std::vector<std::string>{"5:Edu"});
}

TEST_F(Consulta, colunasNoTipoQueOArmazemDa) {
  std::vector<Value::Kind> tipos;
  db->query(
      "SELECT count(*), sum(\"Código\") * 0.5, min(\"Nome\"), max(\"Endereço\") "
      "FROM \"tblClientes\"",
      {}, [&](Row& r) {
        for (const Value& v : r) tipos.push_back(v.kind());
        return true;
      });
  const auto real = noServidor() ? Value::Kind::Currency : Value::Kind::Real;  // numeric
  EXPECT_EQ(tipos, (std::vector<Value::Kind>{Value::Kind::Integer, real, Value::Kind::Text,
                                             Value::Kind::Null}));
}

struct Parada {
  const char* nome;
  bool naTransacao;
  bool peloContinuar;
};

class ParadaNoMeio : public Consulta, public ::testing::WithParamInterface<Parada> {};

// Stopped after two rows (or by `continuar` before the first), the call says so, no more
// rows come, and the connection goes on: another query, a write, the transaction committed.
TEST_P(ParadaNoMeio, naoDaMaisLinhasEOArmazemSegue) {
  if (GetParam().naTransacao) db->BeginTrans();
  int vistas = 0;
  const bool completa = db->query(
      "SELECT \"Nome\" FROM \"tblClientes\" ORDER BY \"Código\"", {},
      [&](Row&) { return ++vistas < 2; }, [&] { return !GetParam().peloContinuar; });
  EXPECT_FALSE(completa);
  EXPECT_EQ(vistas, GetParam().peloContinuar ? 0 : 2);
  auto rs = db->OpenRecordset("tblClientes");
  rs->AddNew();
  rs->SetField("Nome", "Fábio");
  rs->Update();
  if (GetParam().naTransacao) db->CommitTrans();
  EXPECT_EQ(linhas("SELECT count(*) FROM \"tblClientes\"", {}), std::vector<std::string>{"6"});
}

INSTANTIATE_TEST_SUITE_P(Casos, ParadaNoMeio,
                         ::testing::Values(Parada{"pela_linha", false, false},
                                           Parada{"pela_linha_numa_transacao", true, false},
                                           Parada{"pelo_continuar", false, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct Recusada {
  const char* nome;
  const char* sql;
  int codigo;  // 0: the store's own error for the statement
};

class InstrucaoRecusada : public Consulta, public ::testing::WithParamInterface<Recusada> {};

// A statement that would write, or two, is refused before anything runs; one the store cannot
// run is told in Portuguese. Nothing is changed either way.
TEST_P(InstrucaoRecusada, nadaMudaEAMensagemEEmPortugues) {
  const std::string mensagem = [&] {
    try {
      db->query(GetParam().sql, {}, [](Row&) { return true; });
    } catch (const EngineError& e) {
      if (GetParam().codigo) {
        EXPECT_EQ(e.code(), GetParam().codigo) << e.what();
      }
      return std::string(e.what());
    }
    ADD_FAILURE() << "aceitou";
    return std::string();
  }();
  const bool emPortugues = mensagem.starts_with("Uma consulta") ||
                           mensagem.starts_with("Erro no") || mensagem.starts_with("O banco");
  EXPECT_TRUE(emPortugues) << mensagem;
  EXPECT_EQ(linhas("SELECT count(*) FROM \"tblClientes\"", {}), std::vector<std::string>{"5"});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InstrucaoRecusada,
    ::testing::Values(Recusada{"apaga", "DELETE FROM \"tblClientes\"",
                               EngineError::kUnsupportedSource},
                      Recusada{"duas", "SELECT 1; DELETE FROM \"tblClientes\"", 0},
                      Recusada{"campo_que_nao_ha", "SELECT Apelido FROM \"tblClientes\"", 0}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace apoio
