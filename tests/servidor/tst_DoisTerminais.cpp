// Two terminals on one server at the same moment: the second is a connection of the test's
// own holding a transaction, the first the program's engine on a thread, so that one waits for
// the other's lock. The file's serialised writes give the same outcomes.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "ServidorDeTeste.h"
#include "dados/Pagamentos.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "engine/RecordSource.h"
#include "engine/Recordset.h"

namespace apoio {
namespace {

using engine::EngineError;
using namespace std::chrono;

// Client 1, Ana, with one instalment paid (rowid 1, payment 1) and one open (rowid 2).
constexpr const char* kAnaComUmPagamento = R"sql(
INSERT INTO "tblClientes" ("Nome") VALUES ('Ana');
INSERT INTO "tblVencimentos" ("CodCliente", "dtVencimento", "Valor", "Pagou") VALUES
  (1, '2026-11-10', 100, true), (1, '2026-12-10', 100, false);
INSERT INTO "tblPagamentos" ("CodCliente", "dtVencimento", "Valor", "PagoEm") VALUES
  (1, '2026-11-10', 100, '2026-11-10 10:00:00');
)sql";

// The message of the EngineError kServerBusy that an Edit of the current row meets.
std::string erroDe(engine::Recordset& rs) {
  try {
    rs.Edit();
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), EngineError::kServerBusy) << e.what();
    return e.what();
  }
  rs.CancelUpdate();
  return "a edição não encontrou o impasse";
}

class DoisTerminais : public ::testing::Test {
 protected:
  void SetUp() override {
    conexao = criarBancoNoServidorDeTeste();
    executarNoServidor(conexao, kAnaComUmPagamento);
  }
  void TearDown() override { apagarBancoNoServidorDeTeste(conexao); }
  std::unique_ptr<engine::Database> abrir() {
    return engine::OpenDatabase(engine::serverName(conexao));
  }
  std::string valor(const std::string& sql) { return valorNoServidor(conexao, sql); }
  std::string conexao;
};

struct CasoDeExclusao {
  const char* nome;
  bool excluiAntes;  // the other terminal's delete comes first and holds until told
};
void PrintTo(const CasoDeExclusao& c, std::ostream* os) { *os << c.nome; }

class ClienteExcluidoNoMeio : public DoisTerminais,
                              public ::testing::WithParamInterface<CasoDeExclusao> {};

// A plan for a client another terminal deletes at that moment: written before the delete (the
// delete waits for it), or refused because the client is gone. Never instalments of nobody.
TEST_P(ClienteExcluidoNoMeio, planoGravadoAntesOuRecusado) {
  TerminalDeTeste outro(conexao);
  auto db = abrir();
  auto parcelas = db->OpenRecordset(
      engine::parseRecordSource("SELECT * FROM tblVencimentos WHERE \"CodCliente\"=1"));
  const auto plano = [&] {
    db->BeginTrans();
    if (db->OpenRecordset(engine::parseRecordSource("SELECT * FROM tblClientes WHERE \"Código\"=1"))
            ->isEOF()) {
      db->Rollback();
      return false;
    }
    for (int i = 0; i < 2; ++i) {
      parcelas->AddNew();
      parcelas->SetField("CodCliente", 1);
      parcelas->SetField("Valor", 50);
      parcelas->Update();
    }
    db->CommitTrans();
    return true;
  };
  if (GetParam().excluiAntes) {
    outro.executar("BEGIN; DELETE FROM \"tblClientes\" WHERE \"Código\" = 1");
    auto gravou = std::async(std::launch::async, plano);
    EXPECT_TRUE(alguemEsperaUmaTrava(conexao)) << "o plano leu o cliente sem esperar a exclusão";
    outro.executar("COMMIT");
    EXPECT_FALSE(gravou.get());
    EXPECT_EQ(valor("SELECT count(*) FROM \"tblVencimentos\""), "2");
  } else {
    db->BeginTrans();
    ASSERT_FALSE(
        db->OpenRecordset(engine::parseRecordSource("SELECT * FROM tblClientes WHERE \"Código\"=1"))
            ->isEOF());
    parcelas->AddNew();
    parcelas->SetField("CodCliente", 1);
    parcelas->Update();
    auto excluiu = std::async(std::launch::async, [&] {
      outro.executar("DELETE FROM \"tblClientes\" WHERE \"Código\" = 1");
    });
    EXPECT_TRUE(alguemEsperaUmaTrava(conexao)) << "a exclusão não esperou o plano";
    db->CommitTrans();
    excluiu.get();
    EXPECT_EQ(valor("SELECT count(*) FROM \"tblVencimentos\""), "3");
  }
  EXPECT_EQ(valor("SELECT count(*) FROM \"tblClientes\""), "0");
}

// The same for a payment: one for a client deleted meanwhile is refused, nothing written.
TEST_P(ClienteExcluidoNoMeio, pagamentoGravadoAntesOuRecusado) {
  TerminalDeTeste outro(conexao);
  auto db = abrir();
  auto parcela = db->OpenRecordset(
      engine::parseRecordSource("SELECT * FROM tblVencimentos WHERE Pagou=False"));
  const auto pagar = [&] {
    db->BeginTrans();
    parcela->Edit();
    parcela->SetField("Pagou", true);
    parcela->Update();
    try {
      dados::registrarPagamento(*db, parcela->Field("CodCliente"), parcela->Field("dtVencimento"),
                                parcela->Field("Valor"), local_days{2026y / 12 / 10});
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), EngineError::kRowDeleted) << e.what();
      db->Rollback();
      return false;
    }
    db->CommitTrans();
    return true;
  };
  if (GetParam().excluiAntes) {
    outro.executar("BEGIN; DELETE FROM \"tblClientes\" WHERE \"Código\" = 1");
    auto pagou = std::async(std::launch::async, pagar);
    EXPECT_TRUE(alguemEsperaUmaTrava(conexao)) << "o pagamento não esperou a exclusão";
    outro.executar("COMMIT");
    EXPECT_FALSE(pagou.get());
    EXPECT_EQ(valor("SELECT count(*) FROM \"tblPagamentos\""), "1");
    EXPECT_EQ(valor("SELECT count(*) FROM \"tblVencimentos\" WHERE \"Pagou\""), "1");
  } else {
    db->BeginTrans();
    parcela->Edit();
    parcela->SetField("Pagou", true);
    parcela->Update();
    dados::registrarPagamento(*db, parcela->Field("CodCliente"), parcela->Field("dtVencimento"),
                              parcela->Field("Valor"), local_days{2026y / 12 / 10});
    auto excluiu = std::async(std::launch::async, [&] {
      outro.executar("DELETE FROM \"tblClientes\" WHERE \"Código\" = 1");
    });
    EXPECT_TRUE(alguemEsperaUmaTrava(conexao)) << "a exclusão não esperou o pagamento";
    db->CommitTrans();
    excluiu.get();
    EXPECT_EQ(valor("SELECT count(*) FROM \"tblPagamentos\""), "2");
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, ClienteExcluidoNoMeio,
                         ::testing::Values(CasoDeExclusao{"exclusao_antes", true},
                                           CasoDeExclusao{"exclusao_depois", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Two terminals undoing the same payment at once: the one that waited is told it was already
// undone, as on the file, and nothing is written twice.
TEST_F(DoisTerminais, doisEstornosAoMesmoTempoOSegundoJaFoiEstornado) {
  auto db = abrir();
  const std::vector<dados::Pagamento> lidos = dados::pagamentosDoCliente(*db, 1);
  ASSERT_EQ(lidos.size(), 1u);
  TerminalDeTeste outro(conexao);
  outro.executar(
      "BEGIN; UPDATE \"tblPagamentos\" SET \"EstornadoEm\" = '2026-12-10 09:00:00', "
      "\"MotivoDoEstorno\" = 'primeiro' WHERE \"Código\" = 1; "
      "UPDATE \"tblVencimentos\" SET \"Pagou\" = false WHERE rowid = 1");
  auto estorno = std::async(std::launch::async, [&] {
    return dados::estornarPagamento(*db, lidos.front(), "segundo", local_days{2026y / 12 / 10});
  });
  EXPECT_TRUE(alguemEsperaUmaTrava(conexao));
  outro.executar("COMMIT");
  EXPECT_EQ(estorno.get(), dados::ResultadoDoEstorno::JaEstornadoOuAlterado);
  EXPECT_EQ(valor("SELECT \"MotivoDoEstorno\" FROM \"tblPagamentos\""), "primeiro");
  EXPECT_EQ(valor("SELECT count(*) FROM \"tblVencimentos\" WHERE \"Pagou\""), "0");
}

// An instalment another terminal is paying: the program's Edit in its own payment waits for
// that terminal, then reads the instalment as paid ("já paga"), never as changed.
TEST_F(DoisTerminais, edicaoEsperaOutroTerminalELeAParcelaJaPaga) {
  auto db = abrir();
  auto abertas = db->OpenRecordset(
      engine::parseRecordSource("SELECT * FROM tblVencimentos WHERE Pagou=False"));
  ASSERT_EQ(abertas->RecordCount(), 1);
  TerminalDeTeste outro(conexao);
  outro.executar("BEGIN; UPDATE \"tblVencimentos\" SET \"Pagou\" = true WHERE rowid = 2");
  auto lida = std::async(std::launch::async, [&] {
    db->BeginTrans();
    abertas->Edit();
    const bool paga = abertas->Field("Pagou").toBool().value_or(false);
    abertas->CancelUpdate();
    db->Rollback();
    return paga;
  });
  EXPECT_TRUE(alguemEsperaUmaTrava(conexao));
  outro.executar("COMMIT");
  EXPECT_TRUE(lida.get());
}

struct CasoOcupado {
  const char* nome;
  const char* sqlstate;  // what the server answers the write with
};

void PrintTo(const CasoOcupado& c, std::ostream* os) { *os << c.nome; }

class RegistroOcupado : public DoisTerminais, public ::testing::WithParamInterface<CasoOcupado> {};

// A write inside BeginTrans that the server refuses as busy (a lock waited on too long, a
// deadlock, a serialization failure): the user reads "em uso em outro terminal", the row is
// not written, the transaction and what it wrote before stay, and the next write works.
TEST_P(RegistroOcupado, gravacaoOcupadaDeixaATransacaoComoEstava) {
  executarNoServidor(conexao, std::string(R"sql(
CREATE FUNCTION zt_ocupado() RETURNS trigger LANGUAGE plpgsql AS $z$
BEGIN
  IF NEW."Nome" = 'Ocupado' THEN RAISE EXCEPTION 'ocupado' USING ERRCODE = ')sql") +
                                  GetParam().sqlstate + R"sql('; END IF;
  RETURN NEW;
END $z$;
CREATE TRIGGER zt_ocupado BEFORE INSERT ON "tblClientes" FOR EACH ROW EXECUTE FUNCTION zt_ocupado();
)sql");
  auto db = abrir();
  auto clientes = db->OpenRecordset("tblClientes");
  const auto novo = [&](const char* nome) {
    clientes->AddNew();
    clientes->SetField("Nome", nome);
    clientes->Update();
  };
  db->BeginTrans();
  novo("Bia");
  try {
    novo("Ocupado");
    ADD_FAILURE() << "gravou";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), EngineError::kServerBusy);
    EXPECT_TRUE(e.isBusy());
    EXPECT_NE(std::string(e.what()).find("em uso em outro terminal"), std::string::npos)
        << e.what();
    EXPECT_NE(e.details().find("ocupado"), std::string::npos) << e.details();
  }
  clientes->CancelUpdate();
  EXPECT_TRUE(db->inTransaction());
  novo("Carla");
  db->CommitTrans();
  EXPECT_EQ(valor("SELECT string_agg(\"Nome\", ',' ORDER BY \"Código\") FROM \"tblClientes\""),
            "Ana,Bia,Carla");
}

INSTANTIATE_TEST_SUITE_P(Casos, RegistroOcupado,
                         ::testing::Values(CasoOcupado{"trava_esperada_demais", "55P03"},
                                           CasoOcupado{"impasse", "40P01"},
                                           CasoOcupado{"falha_de_serializacao", "40001"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Two terminals changing two instalments in opposite order: the server breaks the deadlock by
// refusing the program's read under lock; its transaction is gone (inTransaction() is false),
// the other terminal's goes through, and the program's next statement works.
TEST_F(DoisTerminais, impasseDesfazATransacaoEAProximaAcaoFunciona) {
  auto db = abrir();
  auto parcelas = db->OpenRecordset(
      engine::parseRecordSource("SELECT * FROM tblVencimentos WHERE \"CodCliente\"=1"));
  ASSERT_EQ(parcelas->RecordCount(), 2);
  TerminalDeTeste outro(conexao);
  // The program's side is the one to find the deadlock: the other waits longer before looking.
  outro.executar(
      "SET deadlock_timeout = '60s'; BEGIN; UPDATE \"tblVencimentos\" SET \"Valor\" = 1 "
      "WHERE rowid = 2");
  db->BeginTrans();
  parcelas->Edit();  // holds the first instalment
  parcelas->CancelUpdate();
  auto segunda = std::async(std::launch::async, [&] {
    parcelas->MoveNext();
    return erroDe(*parcelas);
  });
  EXPECT_TRUE(alguemEsperaUmaTrava(conexao));
  auto doOutro = std::async(std::launch::async, [&] {
    outro.executar("UPDATE \"tblVencimentos\" SET \"Valor\" = 2 WHERE rowid = 1; COMMIT");
  });
  const std::string msg = segunda.get();
  doOutro.get();
  EXPECT_NE(msg.find("em uso em outro terminal"), std::string::npos) << msg;
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(db->OpenRecordset(
                  engine::parseRecordSource("SELECT * FROM tblVencimentos WHERE \"CodCliente\"=1"))
                ->RecordCount(),
            2);
  EXPECT_EQ(valor("SELECT string_agg(\"Valor\"::text, ',' ORDER BY rowid) FROM \"tblVencimentos\""),
            "2.0000,1.0000");
}

}  // namespace
}  // namespace apoio
