// A whole table's keys, read from the server in pages: every code once, in order, across the
// pages' seams and across gaps wider than any room set aside for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ServidorDeTeste.h"
#include "engine/Database.h"
#include "engine/Recordset.h"

namespace apoio {
namespace {

struct CasoDeChaves {
  const char* nome;
  const char* codigos;  // a SELECT of the codes to insert
  long quantos;
  // Positions to look at and the code each must hold.
  std::vector<std::pair<long, std::int64_t>> posicoes;
};
void PrintTo(const CasoDeChaves& c, std::ostream* os) { *os << c.nome; }

class ChavesDaTabelaTest : public ::testing::TestWithParam<CasoDeChaves> {
 protected:
  void SetUp() override { conexao = criarBancoNoServidorDeTeste(); }
  void TearDown() override { apagarBancoNoServidorDeTeste(conexao); }
  std::string conexao;
};

TEST_P(ChavesDaTabelaTest, cadaCodigoUmaVezEmOrdem) {
  executarNoServidor(conexao,
                     std::string("INSERT INTO \"tblClientes\" (\"Código\", \"Nome\") OVERRIDING "
                                 "SYSTEM VALUE SELECT g, 'C' FROM (") +
                         GetParam().codigos + ") AS s(g)");
  const auto db = engine::OpenDatabase(engine::serverName(conexao));
  const auto rs = db->OpenRecordset("tblClientes");
  ASSERT_EQ(rs->RecordCount(), GetParam().quantos);
  const int codigo = rs->fieldIndex("Código");
  for (const auto& [posicao, esperado] : GetParam().posicoes) {
    rs->setAbsolutePosition(posicao);
    EXPECT_EQ(rs->Field(codigo).toInt(), esperado) << "posição " << posicao;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ChavesDaTabelaTest,
    ::testing::Values(
        CasoDeChaves{"variasPaginas",
                     "SELECT generate_series(1, 140000)",
                     140000,
                     {{0, 1}, {65535, 65536}, {65536, 65537}, {131072, 131073}, {139999, 140000}}},
        CasoDeChaves{"lacunasLargas",
                     "VALUES (7), (1099511627776), (1099511627777), (4611686018427387904)",
                     4,
                     {{0, 7}, {1, 1099511627776}, {2, 1099511627777}, {3, 4611686018427387904}}}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace apoio
