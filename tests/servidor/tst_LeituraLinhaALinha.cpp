// A read handed over row by row as the server sends it: the rows in order with their bound
// values, a stop asked for at any row, a failure halfway, a silent server, a restart; after
// each the same connection serves the next statement.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "PgConexao.h"
#include "ServidorDeTeste.h"
#include "engine/EngineError.h"
#include "engine/ServerWait.h"

namespace apoio {
namespace {

using engine::EngineError;
using engine::detalhe::PgConexao;

class LeituraLinhaALinha : public ::testing::Test {
 protected:
  void SetUp() override {
    banco = criarBancoNoServidorDeTeste(false);
    conexao = std::make_unique<PgConexao>(banco);
  }
  void TearDown() override {
    engine::setServerWait({});
    conexao.reset();
    apagarBancoNoServidorDeTeste(banco);
  }
  // The connection still works: a plain statement after whatever happened.
  void servePara(const char* oQue) {
    const auto r = conexao->executar("SELECT 40 + $1::int", {"2"});
    EXPECT_STREQ(PQgetvalue(r.get(), 0, 0), "42") << oQue;
  }
  std::string banco;
  std::unique_ptr<PgConexao> conexao;
};

constexpr const char* kSerie =
    "SELECT g, $2::text FROM generate_series(1, $1::int) AS g ORDER BY g";

TEST_F(LeituraLinhaALinha, entregaCadaLinhaNaOrdemComOsValoresLigados) {
  for (const bool binario : {false, true}) {
    std::vector<int> vistas;
    std::vector<std::string> textos;
    const bool inteira = conexao->percorrer(
        kSerie, {"2500", "Conceição"},
        [&](const PGresult* r, int i) {
          // One row at a time: never the whole result.
          EXPECT_EQ(PQntuples(r), 1);
          if (binario) {
            const auto* b = reinterpret_cast<const unsigned char*>(PQgetvalue(r, i, 0));
            vistas.push_back((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
          } else {
            vistas.push_back(std::stoi(PQgetvalue(r, i, 0)));
          }
          textos.emplace_back(PQgetvalue(r, i, 1), PQgetlength(r, i, 1));
          return true;
        },
        {}, binario);
    EXPECT_TRUE(inteira);
    ASSERT_EQ(vistas.size(), 2500u) << binario;
    for (int i = 0; i < 2500; ++i) ASSERT_EQ(vistas[static_cast<std::size_t>(i)], i + 1);
    EXPECT_EQ(textos.front(), "Conceição");
    EXPECT_EQ(textos.back(), "Conceição");
  }
  int nenhuma = 0;
  EXPECT_TRUE(conexao->percorrer(kSerie, {"0", std::nullopt}, [&](const PGresult*, int) {
    ++nenhuma;
    return true;
  }));
  EXPECT_EQ(nenhuma, 0);
}

struct CasoDeParada {
  const char* nome;
  bool emTransacao;
  bool lancando;  // `linha` throws instead of saying no
};
void PrintTo(const CasoDeParada& c, std::ostream* os) { *os << c.nome; }

class ParadaTest : public LeituraLinhaALinha, public ::testing::WithParamInterface<CasoDeParada> {};

// Stopped at the third of 100,000 rows: nothing more is handed over, and the connection
// (and the transaction it is in) goes on.
TEST_P(ParadaTest, paraNaLinhaPedidaEAConexaoSegue) {
  if (GetParam().emTransacao) conexao->comecarTransacao();
  int vistas = 0;
  const auto linha = [&](const PGresult*, int) {
    if (++vistas < 3) return true;
    if (GetParam().lancando) throw std::runtime_error("linha recusada");
    return false;
  };
  if (GetParam().lancando) {
    EXPECT_THROW(conexao->percorrer(kSerie, {"100000", "x"}, linha), std::runtime_error);
  } else {
    EXPECT_FALSE(conexao->percorrer(kSerie, {"100000", "x"}, linha));
  }
  EXPECT_EQ(vistas, 3);
  EXPECT_EQ(conexao->emTransacao(), GetParam().emTransacao);
  servePara(GetParam().nome);
  if (GetParam().emTransacao) conexao->confirmarTransacao();
}

INSTANTIATE_TEST_SUITE_P(Casos, ParadaTest,
                         ::testing::Values(CasoDeParada{"fora", false, false},
                                           CasoDeParada{"numaTransacao", true, false},
                                           CasoDeParada{"lancandoFora", false, true},
                                           CasoDeParada{"lancandoNumaTransacao", true, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// `continuar` saying no while the server still works cancels the statement there.
TEST_F(LeituraLinhaALinha, continuarQueDizNaoCancelaNoServidor) {
  int perguntas = 0, vistas = 0;
  const bool inteira = conexao->percorrer(
      "SELECT g FROM generate_series(1, 3) AS g, pg_sleep($1::float8)", {"30"},
      [&](const PGresult*, int) {
        ++vistas;
        return true;
      },
      [&] { return ++perguntas < 3; });
  EXPECT_FALSE(inteira);
  EXPECT_EQ(vistas, 0);
  EXPECT_GE(perguntas, 3);
  servePara("cancelada");
}

// The server ended the connection while the program sat idle (a restart): the read connects
// again without a word, as every other statement does.
TEST_F(LeituraLinhaALinha, depoisDeUmReinicioSeConectaDeNovo) {
  servePara("antes do reinício");
  encerrarConexoesDoBanco(banco);
  int vistas = 0;
  EXPECT_TRUE(conexao->percorrer(kSerie, {"3", "x"}, [&](const PGresult*, int) {
    ++vistas;
    return true;
  }));
  EXPECT_EQ(vistas, 3);
}

// The server fails after some rows were handed over: an EngineError in Portuguese, and the
// next statement works.
TEST_F(LeituraLinhaALinha, falhaNoMeioDizPorqueEmPortugues) {
  int vistas = 0;
  try {
    conexao->percorrer("SELECT 10 / (3 - g) FROM generate_series(1, $1::int) AS g", {"5"},
                       [&](const PGresult*, int) {
                         ++vistas;
                         return true;
                       });
    ADD_FAILURE() << "leu além da divisão por zero";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), EngineError::kBadValue) << e.what();
    EXPECT_EQ(std::string(e.what()), "O valor não serve para o banco de dados");
  }
  EXPECT_EQ(vistas, 2);
  servePara("falha");
}

// The server's processes stopped before the rows come: the program's wait is called back
// meanwhile (its windows go on), the user's "no" drops the connection with the message the
// other reads give, and the next statement connects again.
TEST_F(LeituraLinhaALinha, servidorCaladoNaoPrendeOPrograma) {
  const auto todas = [](const PGresult*, int) { return true; };
  ASSERT_TRUE(conexao->percorrer(kSerie, {"10", "x"}, todas));  // prepared before the silence
  std::atomic<int> chamadas{0}, fins{0};
  engine::setServerWait(
      {[&](const std::string&, std::chrono::milliseconds) { return ++chamadas < 5; },
       [&] { ++fins; }});
  {
    ServidorCalado calado(banco);
    ASSERT_GT(calado.parados(), 0u);
    try {
      conexao->percorrer(kSerie, {"10", "x"}, todas);
      ADD_FAILURE() << "leu de um servidor calado";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), EngineError::kConnectionLost) << e.what();
      EXPECT_NE(std::string(e.what()).find("A espera pelo banco"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(chamadas.load(), 5);
  EXPECT_EQ(fins.load(), 1);
  engine::setServerWait({});
  servePara("depois do servidor calado");
}

}  // namespace
}  // namespace apoio
