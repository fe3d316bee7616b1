#include <stdexcept>

#include "BancoDeTeste.h"
#include "engine/Recordset.h"

using engine::Day;
using engine::EngineError;
using engine::Money;
using engine::Row;
using engine::Value;
using namespace std::chrono;

namespace apoio {
namespace {

using apoio::PrintTo;
using Acrescimo = BancoDeTeste;

const std::vector<std::string> kCamposDoCliente = {"Código", "Nome", "Endereço"};

// The rows of `linhas` one after the other, as appendRows asks for them.
engine::NextRow dando(std::vector<Row> linhas) {
  return [linhas = std::move(linhas), i = std::size_t{0}](Row& linha) mutable {
    if (i == linhas.size()) return false;
    linha = linhas[i++];
    return true;
  };
}

std::string clientes(const std::string& banco) {
  return textoDe(banco, "SELECT count(*) || '' FROM \"tblClientes\"");
}

// Every kind comes back as it went, texts with the characters a bulk format must escape
// included, the codes given kept.
TEST_F(Acrescimo, cadaTipoVoltaComoFoi) {
  auto db = abrir();
  const std::string texto = "Rua A\tB\\C\nD\r E, nº 5 — Ávila";
  EXPECT_EQ(db->appendRows("tblclientes", kCamposDoCliente,
                           dando({{7, "Ana", texto}, {9, "Bia", Value()}})),
            2);
  EXPECT_EQ(
      db->appendRows("tblVencimentos", {"CodCliente", "dtVencimento", "Valor", "Pagou"},
                     dando({{7, Day(2025y / 1 / 31), Money::fromTenThousandths(333'333), true},
                            {9, Day(2025y / 2 / 28), Money::fromTenThousandths(5), false}})),
      2);

  auto rs = db->OpenRecordset("tblClientes");
  ASSERT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->Field("Código"), Value(7));
  EXPECT_EQ(rs->Field("Endereço"), Value(texto));
  rs->MoveNext();
  EXPECT_EQ(rs->Field("Código"), Value(9));
  EXPECT_TRUE(rs->Field("Endereço").isNull());

  auto parcelas = db->OpenRecordset("tblVencimentos");
  EXPECT_EQ(parcelas->Field("dtVencimento"), Value(Day(2025y / 1 / 31)));
  EXPECT_EQ(parcelas->Field("Valor"), Value(Money::fromTenThousandths(333'333)));
  EXPECT_EQ(parcelas->Field("Pagou"), Value(true));
  parcelas->MoveNext();
  EXPECT_EQ(parcelas->Field("Valor"), Value(Money::fromTenThousandths(5)));
  EXPECT_EQ(parcelas->Field("Pagou"), Value(false));
}

// Several megabytes go in blocks; every row arrives.
TEST_F(Acrescimo, muitasLinhasChegamTodas) {
  constexpr int kLinhas = 30'000;
  const std::string nome(100, 'x');
  int dadas = 0;
  auto db = abrir();
  EXPECT_EQ(db->appendRows("tblClientes", {"Nome"},
                           [&](Row& linha) {
                             if (dadas == kLinhas) return false;
                             linha = {nome + std::to_string(++dadas)};
                             return true;
                           }),
            kLinhas);
  EXPECT_EQ(clientes(caminho), std::to_string(kLinhas));
  EXPECT_EQ(textoDe(caminho, "SELECT max(\"Nome\") FROM \"tblClientes\""), nome + "9999");
}

struct CasoDeRecusa {
  const char* nome;
  bool dentroDeTransacao;
  bool quemDaFalha;  // the rows' source throws, rather than the store refusing a row
};

class RecusaNoAcrescimo : public Acrescimo, public ::testing::WithParamInterface<CasoDeRecusa> {};

// A row refused (a code given twice), or a source that fails, leaves nothing of the call: outside
// BeginTrans nothing at all, inside it the transaction goes on as it was and commits what came
// before. The store is ready for the next statement.
TEST_P(RecusaNoAcrescimo, naoDeixaNadaDaChamada) {
  const CasoDeRecusa& caso = GetParam();
  auto db = abrir();
  if (caso.dentroDeTransacao) {
    db->BeginTrans();
    db->appendRows("tblClientes", kCamposDoCliente, dando({{1, "Ana", "antes"}}));
  }
  // The last row fails after megabytes of them have gone to the store.
  constexpr int kAteAFalha = 20'000;
  const std::string endereco(100, 'x');
  int dadas = 0;
  const engine::NextRow linhas = [&](Row& linha) {
    ++dadas;
    if (dadas == kAteAFalha && caso.quemDaFalha) throw std::runtime_error("a origem falhou");
    if (dadas > kAteAFalha) return false;
    linha = {dadas == kAteAFalha ? 11 : 10 + dadas, "Nova", endereco};
    return true;
  };
  if (caso.quemDaFalha) {
    EXPECT_THROW(db->appendRows("tblClientes", kCamposDoCliente, linhas), std::runtime_error);
  } else {
    EXPECT_THROW(db->appendRows("tblClientes", kCamposDoCliente, linhas), EngineError);
  }
  // The windows' statements are again given up by the server after its usual limit.
  const auto limiteDoServidor = [&] {
    if (!noServidor()) return;
    std::string limite;
    db->query("SELECT current_setting('statement_timeout')", {}, [&](Row& linha) {
      limite = linha[0].toText();
      return true;
    });
    EXPECT_EQ(limite, "12s");
  };
  limiteDoServidor();
  if (caso.dentroDeTransacao) {
    EXPECT_TRUE(db->inTransaction());
    db->appendRows("tblClientes", kCamposDoCliente, dando({{2, "Bia", "depois"}}));
    limiteDoServidor();
    db->CommitTrans();
  }
  EXPECT_EQ(clientes(caminho), caso.dentroDeTransacao ? "2" : "0");
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusaNoAcrescimo,
                         ::testing::Values(CasoDeRecusa{"foraDeTransacao", false, false},
                                           CasoDeRecusa{"dentroDeTransacao", true, false},
                                           CasoDeRecusa{"origemFalhaFora", false, true},
                                           CasoDeRecusa{"origemFalhaDentro", true, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A successful call inside BeginTrans is undone with the rest by Rollback.
TEST_F(Acrescimo, rollbackDesfazOQueFoiAcrescentado) {
  auto db = abrir();
  db->BeginTrans();
  db->appendRows("tblClientes", {"Nome"}, dando({{"Ana"}, {"Bia"}}));
  db->Rollback();
  EXPECT_EQ(clientes(caminho), "0");
}

TEST_F(Acrescimo, pedidoErradoEhRecusadoSemGravar) {
  auto db = abrir();
  erroDe([&] { db->appendRows("tblNada", {"Nome"}, dando({{"Ana"}})); },
         EngineError::kUnsupportedSource);
  erroDe(
      [&] {
        db->appendRows("tblClientes", {"Nome", "Apelido"}, dando({{"Ana", "A"}}));
      },
      EngineError::kNoSuchField);
  erroDe([&] { db->appendRows("tblClientes", {}, dando({{}})); }, EngineError::kBadValue);
  erroDe(
      [&] {
        db->appendRows("tblClientes", {"Nome"}, dando({{"Ana"}, {"Bia", "B"}}));
      },
      EngineError::kBadValue);
  EXPECT_EQ(clientes(caminho), "0");
}

}  // namespace
}  // namespace apoio
