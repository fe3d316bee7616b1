#include <gtest/gtest.h>

#include "Fixture.h"
#include "dados/Pagamentos.h"
#include "engine/Database.h"

namespace {

using namespace std::chrono;
using dados::ResultadoDoEstorno;

relogio::Instante as(year_month_day dia, int hora, int minuto) {
  return local_days{dia} + hours{hora} + minutes{minuto};
}

// Two clients; Ana's instalments of 10/01 and 10/02 paid (the second twice over, two
// identical rows), Bia's of 10/01 paid. The record holds what the payment window would have
// written for each.
class RegistroDePagamentos : public ::testing::Test {
 protected:
  void SetUp() override {
    banco = apoio::criarBancoVazio(pasta);
    apoio::executarSql(banco,
                       "INSERT INTO tblClientes (Nome) VALUES ('Ana'), ('Bia');"
                       "INSERT INTO tblVencimentos VALUES (1, '2025-01-10', 100, 1),"
                       " (1, '2025-02-10', 50.5, 1), (1, '2025-02-10', 50.5, 1),"
                       " (2, '2025-01-10', 100, 1), (1, '2025-03-10', 70, 0);"
                       "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, PagoEm) VALUES"
                       " (1, '2025-01-10', 100, '2025-01-09 09:00:00'),"
                       " (1, '2025-02-10', 50.5, '2025-02-10 23:59:59'),"
                       " (1, '2025-02-10', 50.5, '2025-02-11 00:00:00'),"
                       " (2, '2025-01-10', 100, '2025-02-10 12:00:00');");
    db = engine::OpenDatabase(banco);
  }

  // Each instalment's Pagou by key, then each payment's undo time and reason by code.
  std::string estadoDoArquivo() const {
    return apoio::textoDe(banco,
                          "SELECT group_concat(rowid || ':' || Pagou, ';') FROM "
                          "(SELECT rowid, Pagou FROM tblVencimentos ORDER BY rowid)") +
           ";" +
           apoio::textoDe(banco,
                          "SELECT group_concat(l, ';') FROM (SELECT 'p' || \"Código\" || ':' || "
                          "ifnull(EstornadoEm, '') || ':' || ifnull(MotivoDoEstorno, '') AS l "
                          "FROM tblPagamentos ORDER BY \"Código\")");
  }

  dados::Pagamento doCliente(std::int64_t cliente, std::size_t i) {
    return dados::pagamentosDoCliente(*db, cliente).at(i);
  }

  apoio::PastaTemporaria pasta;
  std::string banco;
  std::unique_ptr<engine::Database> db;
};

TEST_F(RegistroDePagamentos, ListasDoClienteEDoPeriodo) {
  std::vector<std::int64_t> codigos;
  for (const auto& p : dados::pagamentosDoCliente(*db, 1)) codigos.push_back(p.codigo);
  EXPECT_EQ(codigos, (std::vector<std::int64_t>{3, 2, 1}));  // newest first
  const dados::Pagamento p = doCliente(1, 0);
  EXPECT_EQ(p.dtVencimento.toDate(), year{2025} / 2 / 10);
  EXPECT_EQ(p.valor.toMoney(), engine::Money::fromReais(50.5));
  EXPECT_EQ(p.pagoEm, "2025-02-11 00:00:00");
  EXPECT_FALSE(p.estornado());

  // From the first second of the first day to the last of the last one.
  codigos.clear();
  for (const auto& q : dados::pagamentosEntre(*db, year{2025} / 2 / 10, year{2025} / 2 / 10))
    codigos.push_back(q.codigo);
  EXPECT_EQ(codigos, (std::vector<std::int64_t>{4, 2}));
  EXPECT_EQ(dados::pagamentosEntre(*db, year{2025} / 1 / 9, year{2025} / 2 / 11).size(), 4u);
  EXPECT_TRUE(dados::pagamentosEntre(*db, year{2025} / 1 / 10, year{2025} / 2 / 9).empty());
}

TEST_F(RegistroDePagamentos, EstornoReabreAParcelaEGuardaMotivoEHora) {
  const dados::Pagamento p = doCliente(1, 2);  // of 10/01
  EXPECT_EQ(dados::estornarPagamento(*db, p, "Pago em duplicidade", as(year{2025} / 3 / 1, 8, 5)),
            ResultadoDoEstorno::Estornado);
  EXPECT_EQ(estadoDoArquivo(),
            "1:0;2:1;3:1;4:1;5:0;p1:2025-03-01 08:05:00:Pago em duplicidade;p2::;p3::;p4::");
  EXPECT_TRUE(doCliente(1, 2).estornado());
  EXPECT_FALSE(db->inTransaction());

  // Undone once is all: the copy listed before cannot undo it again.
  EXPECT_EQ(dados::estornarPagamento(*db, p, "de novo", as(year{2025} / 3 / 1, 9, 0)),
            ResultadoDoEstorno::JaEstornadoOuAlterado);
  EXPECT_EQ(dados::estornarPagamento(*db, doCliente(1, 2), "de novo", as(year{2025} / 3 / 1, 9, 0)),
            ResultadoDoEstorno::JaEstornadoOuAlterado);
}

// Two identical paid rows and two records: each undo reopens one row, and a third finds none.
TEST_F(RegistroDePagamentos, ParcelasIdenticasReabremUmaPorEstorno) {
  const auto quando = as(year{2025} / 3 / 1, 8, 0);
  EXPECT_EQ(dados::estornarPagamento(*db, doCliente(1, 0), "a", quando),
            ResultadoDoEstorno::Estornado);
  EXPECT_EQ(apoio::contarLinhas(banco,
                                "SELECT count(*) FROM tblVencimentos WHERE Pagou=0 AND "
                                "dtVencimento='2025-02-10'"),
            1);
  EXPECT_EQ(dados::estornarPagamento(*db, doCliente(1, 1), "b", quando),
            ResultadoDoEstorno::Estornado);
  EXPECT_EQ(apoio::contarLinhas(banco,
                                "SELECT count(*) FROM tblVencimentos WHERE Pagou=0 AND "
                                "dtVencimento='2025-02-10'"),
            2);
}

// An undo belongs to the day it was made: listed by that day, while its payment stays on the
// day it was paid.
TEST_F(RegistroDePagamentos, EstornosDoPeriodoPeloDiaDoEstorno) {
  ASSERT_EQ(dados::estornarPagamento(*db, doCliente(1, 2), "x", as(year{2025} / 3 / 1, 8, 0)),
            ResultadoDoEstorno::Estornado);
  const auto estornos = dados::estornosEntre(*db, year{2025} / 3 / 1, year{2025} / 3 / 1);
  ASSERT_EQ(estornos.size(), 1u);
  EXPECT_EQ(estornos[0].codigo, 1);
  EXPECT_EQ(estornos[0].pagoEm, "2025-01-09 09:00:00");
  EXPECT_TRUE(dados::estornosEntre(*db, year{2025} / 1 / 1, year{2025} / 2 / 28).empty());
  EXPECT_EQ(dados::pagamentosEntre(*db, year{2025} / 1 / 9, year{2025} / 1 / 9).size(), 1u);
}

// A payment kept without an amount (its instalment had none that could be read) is undone like
// any other: the instalment without an amount is opened again.
TEST_F(RegistroDePagamentos, PagamentoSemValorEstornado) {
  apoio::executarSql(banco,
                     "INSERT INTO tblVencimentos VALUES (2, '2025-04-10', NULL, 1);"
                     "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, PagoEm) VALUES"
                     " (2, '2025-04-10', NULL, '2025-04-10 10:00:00');");
  const dados::Pagamento p = doCliente(2, 0);
  EXPECT_TRUE(p.valor.isNull());
  EXPECT_EQ(dados::estornarPagamento(*db, p, "x", as(year{2025} / 4 / 11, 8, 0)),
            ResultadoDoEstorno::Estornado);
  EXPECT_EQ(apoio::contarLinhas(banco,
                                "SELECT count(*) FROM tblVencimentos WHERE Pagou=0 AND "
                                "dtVencimento='2025-04-10'"),
            1);
}

// Reopened, deleted or changed elsewhere since the list was read: nothing is written.
TEST_F(RegistroDePagamentos, ParcelaMudadaEmOutroLugarNaoEEstornada) {
  const char* mudancas[] = {
      "UPDATE tblVencimentos SET Pagou=0 WHERE rowid=1",
      "DELETE FROM tblVencimentos WHERE rowid=1",
      "UPDATE tblVencimentos SET Valor=101 WHERE rowid=1",
      "UPDATE tblVencimentos SET dtVencimento='2025-01-11' WHERE rowid=1",
      "UPDATE tblVencimentos SET CodCliente=2 WHERE rowid=1",
  };
  for (const char* mudanca : mudancas) {
    SCOPED_TRACE(mudanca);
    const dados::Pagamento p = doCliente(1, 2);
    apoio::executarSql(banco, mudanca);
    const std::string antes = estadoDoArquivo();
    EXPECT_EQ(dados::estornarPagamento(*db, p, "x", as(year{2025} / 3 / 1, 8, 0)),
              ResultadoDoEstorno::ParcelaNaoEncontrada);
    EXPECT_EQ(estadoDoArquivo(), antes);
    EXPECT_FALSE(db->inTransaction());
    // Put Ana's first instalment back as it was for the next case.
    apoio::executarSql(banco,
                       "DELETE FROM tblVencimentos WHERE rowid=1;"
                       "INSERT INTO tblVencimentos (rowid, CodCliente, dtVencimento, Valor, Pagou)"
                       " VALUES (1, 1, '2025-01-10', 100, 1);");
  }
}

TEST(InstanteDoRegistro, TextoIdaEVolta) {
  const auto instante = as(year{2024} / 2 / 29, 23, 59) + seconds{58};
  EXPECT_EQ(dados::textoDoInstante(instante), "2024-02-29 23:59:58");
  EXPECT_EQ(dados::instanteDoTexto("2024-02-29 23:59:58"), instante);
  for (const char* ruim : {"", "2023-02-29 10:00:00", "2024-01-01 24:00:00", "2024-01-01",
                           "2024-01-01 10:00:00x", "abcd-ef-gh ij:kl:mn"})
    EXPECT_FALSE(dados::instanteDoTexto(ruim).has_value()) << ruim;
}

}  // namespace
