// A row written or deleted from values read earlier, after another copy of the program changed
// it: checked in the write transaction, refused with kRowChanged, nothing written.
#include <gtest/gtest.h>

#include <string>

#include "BancoDeTeste.h"
#include "SqlDoArmazem.h"
#include "engine/RecordSource.h"
#include "engine/Recordset.h"

using engine::EngineError;
using engine::Value;

namespace apoio {
namespace {

constexpr const char* kAbertasDoCliente1 =
    "SELECT * FROM tblVencimentos WHERE CodCliente=1 AND Pagou=False;";

struct Conflito {
  const char* nome;
  const char* fonte;
  long linha;           // the row edited or deleted
  bool linhaInteira;    // setWholeRowCheck
  bool espiar;          // a grid painted the rows before the other copy wrote
  const char* daOutra;  // what the other copy commits meanwhile
  const char* campo;    // the field written; nullptr: Delete
  Value valor;
  int codigo;                                            // 0: written
  std::string (*conferencia)(const std::string& banco);  // read from the store afterwards
  const char* esperado;
};

class Conflitos : public BancoDeTeste, public ::testing::WithParamInterface<Conflito> {
 protected:
  void SetUp() override {
    BancoDeTeste::SetUp();
    inserirClientes({"Ana", "Bia", "Caio"});
    executarSql(caminho,
                "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-07-01', 10, FALSE), "
                "(1, '2024-08-01', 10, FALSE), (1, '2024-09-01', 10, FALSE)");
  }
};

TEST_P(Conflitos, conferidoNaMesmaTransacao) {
  const Conflito& c = GetParam();
  auto db = abrir();
  auto rs = db->OpenRecordset(engine::parseRecordSource(c.fonte));
  rs->setWholeRowCheck(c.linhaInteira);
  if (c.espiar) {
    rs->peekRow(c.linha);
  } else {
    rs->setAbsolutePosition(c.linha);
    rs->Field(0);  // shown, as a navigator shows its current row
  }
  executarSql(caminho, c.daOutra);
  if (c.espiar) rs->setAbsolutePosition(c.linha);  // the user clicks the row as painted
  const auto operar = [&] {
    if (!c.campo) {
      rs->Delete();
      return;
    }
    rs->Edit();
    rs->SetField(c.campo, c.valor);
    rs->Update();
  };
  if (c.codigo == 0) {
    operar();
  } else {
    const std::string msg = erroDe(operar, c.codigo);
    EXPECT_NE(msg.find("outro usuário"), std::string::npos) << msg;
    EXPECT_FALSE(db->inTransaction());
    if (c.campo) {
      EXPECT_EQ(rs->editMode(), engine::Recordset::EditMode::Edit) << "o digitado se perdeu";
      rs->CancelUpdate();
    }
  }
  EXPECT_EQ(textoDe(caminho, c.conferencia(caminho)), c.esperado);
}

std::string cliente2(const std::string&) {
  return "SELECT \"Nome\" || '/' || \"Cidade\" FROM \"tblClientes\" WHERE \"Código\"=2";
}
std::string parcela2(const std::string& banco) {
  return "SELECT \"dtVencimento\" || '/' || " + citado(banco, "\"Valor\"") + " || '/' || " +
         citado(banco, "\"Pagou\"") + " FROM \"tblVencimentos\" WHERE rowid=2";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Conflitos,
    ::testing::Values(
        Conflito{"mesmoCampoDoCliente", "tblClientes", 1, false, false,
                 "UPDATE \"tblClientes\" SET \"Nome\"='Bianca' WHERE \"Código\"=2", "Nome",
                 "Beatriz", EngineError::kRowChanged, cliente2, "Bianca/Recife"},
        Conflito{"outroCampoDoClienteSobrevive", "tblClientes", 1, false, false,
                 "UPDATE \"tblClientes\" SET \"Cidade\"='Olinda' WHERE \"Código\"=2", "Nome",
                 "Beatriz", 0, cliente2, "Beatriz/Olinda"},
        Conflito{"outroCampoComALinhaInteira", "tblClientes", 1, true, false,
                 "UPDATE \"tblClientes\" SET \"Cidade\"='Olinda' WHERE \"Código\"=2", "Nome",
                 "Beatriz", EngineError::kRowChanged, cliente2, "Bia/Olinda"},
        Conflito{"clienteMudadoNaoSeExclui", "tblClientes", 1, false, false,
                 "UPDATE \"tblClientes\" SET \"Telefone\"='0' WHERE \"Código\"=2", nullptr, Value(),
                 EngineError::kRowChanged, cliente2, "Bia/Recife"},
        // Only Valor is written and it still reads 10: the query's condition alone
        // shows that the instalment was paid meanwhile.
        Conflito{"parcelaPagaNaoVoltaAAberta", kAbertasDoCliente1, 1, false, false,
                 "UPDATE \"tblVencimentos\" SET \"Pagou\"=TRUE WHERE rowid=2", "Valor", 20.0,
                 EngineError::kRowChanged, parcela2, "2024-08-01/10.0/1"},
        Conflito{"parcelaPagaNaoSeExclui", kAbertasDoCliente1, 1, true, false,
                 "UPDATE \"tblVencimentos\" SET \"Pagou\"=TRUE WHERE rowid=2", nullptr, Value(),
                 EngineError::kRowChanged, parcela2, "2024-08-01/10.0/1"},
        // The row becomes current only after the other copy's change; what the user
        // saw is what the grid painted.
        Conflito{"valorMudadoDepoisDePintado", "tblVencimentos", 1, true, true,
                 "UPDATE \"tblVencimentos\" SET \"Valor\"=15 WHERE rowid=2", "dtVencimento",
                 engine::Day{std::chrono::year{2024} / 8 / 5}, EngineError::kRowChanged, parcela2,
                 "2024-08-01/15.0/0"},
        Conflito{"outraParcelaMudadaNaoImporta", kAbertasDoCliente1, 1, true, true,
                 "UPDATE \"tblVencimentos\" SET \"Valor\"=15 WHERE rowid=3", "Valor", 20.0, 0,
                 parcela2, "2024-08-01/20.0/0"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace apoio
