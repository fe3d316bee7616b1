/*
 * Exercises listing open instalments with their late charges, receiving them whole or in part, and
 * undoing a payment, against a real database built anew for each test. The tests take a list from
 * parcelasAReceber, pass chosen entries of it to receber, and then compare both the result
 * returned and the text of the two tables. Since receber is handed entries read earlier, the last
 * test changes the table between the two calls. Amounts are written in ten-thousandths of a real
 * throughout, while the charges expected are rounded to the centavo.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "SqlDoArmazem.h"
#include "dados/Pagamentos.h"
#include "dados/Recebimento.h"
#include "engine/Database.h"

namespace {

using namespace std::chrono;
using dados::SituacaoDoRecebimento;
using engine::Money;

constexpr year_month_day kHoje{2026y, March, 20d};
// The rates are in hundredths of a percent, so 200 is 2%; the third number is the days of grace,
// which some cases below set to 15 or 5.
constexpr dados::RegraDeEncargos kRegra{200, 100, 0};  // 2%, 1% a month, no grace

// Despite the name it takes ten-thousandths: reais(500'000) is R$ 50,00.
Money reais(std::int64_t tenThousandths) { return Money::fromTenThousandths(tenThousandths); }

// An hour of kHoje in local time, the form in which PagoEm is compared: as(10) must be stored as
// 2026-03-20 10:00:00.
relogio::Instante as(int hora) { return local_days{kHoje} + hours{hora}; }

// Ana: open instalments of 10/02 (R$ 33,3333), 10/03 and 10/04 (R$ 100,00), one of 10/03 paid;
// Bia: one open of 10/03. On 20/03: 38 and 10 days late, and one not yet due.
class Recebimento : public ::testing::Test {
 protected:
  // Also called by the table tests at the start of each case, so it must work when a database from
  // the case before is still open.
  void SetUp() override {
    // Closes the earlier database before the assignment below destroys the folder that holds its
    // file.
    db.reset();
    pasta = std::make_unique<apoio::PastaTemporaria>();
    banco = apoio::criarBancoVazio(*pasta);
    // The order of these rows gives them rowids 1 to 5, which estado() sorts by and the SQL in the
    // last test names. Ana's 10/02 comes third on purpose, so a list in insertion order would not
    // pass for one in order of due date.
    apoio::executarSql(banco,
                       "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana'), ('Bia');"
                       "INSERT INTO \"tblVencimentos\" VALUES (1, '2026-03-10', 100, FALSE),"
                       " (1, '2026-04-10', 100, FALSE), (1, '2026-02-10', 33.3333, FALSE),"
                       " (1, '2026-03-10', 50, TRUE), (2, '2026-03-10', 10, FALSE);");
    db = engine::OpenDatabase(banco);
  }

  // Read afresh at each call. With the rows of SetUp, index 0 is 10/02, 1 is 10/03 and 2 is 10/04;
  // the paid row of 10/03 is left out.
  std::vector<dados::ParcelaAReceber> daAna() {
    return dados::parcelasAReceber(*db, 1, kHoje, kRegra);
  }

  // Every instalment "client|due|amount|paid" in key order, then every payment.
  std::string estado() const {
    // Asks by the path in banco and not through db, so the comparison rests on what the tables
    // hold. Ordering by rowid puts a row made by a part payment at the end.
    return apoio::textoDe(banco,
                          "SELECT " + apoio::juntados(banco, "l", ";") +
                              " FROM (SELECT \"CodCliente\" || '|' || \"dtVencimento\" || '|' || " +
                              apoio::comCasas(banco, "\"Valor\"", 4) +
                              " || '|' || CASE WHEN \"Pagou\" THEN 1 ELSE 0 END AS l "
                              "FROM \"tblVencimentos\" ORDER BY rowid) AS t") +
           "#" + pagamentos();
  }
  // Each payment is "client|due|amount|fine|interest|form|time". The amount is the part of the
  // instalment paid, without the charges.
  std::string pagamentos() const {
    return apoio::textoDe(
        banco, "SELECT " + apoio::juntados(banco, "l", ";") +
                   " FROM (SELECT \"CodCliente\" || '|' || \"dtVencimento\" || '|' || " +
                   apoio::comCasas(banco, "\"Valor\"", 4) + " || '|' || " +
                   apoio::comCasas(banco, "\"Multa\"", 4) + " || '|' || " +
                   apoio::comCasas(banco, "\"Juros\"", 4) +
                   " || '|' || \"Forma\" || '|' || \"PagoEm\" AS l FROM \"tblPagamentos\" ORDER BY "
                   "\"Código\") AS t");
  }

  // Declared before db and therefore destroyed after it: the database closes while its folder
  // still exists.
  std::unique_ptr<apoio::PastaTemporaria> pasta;
  std::string banco;
  std::unique_ptr<engine::Database> db;
};

// Checks days late, fine and interest for each open instalment, including one not yet due, which
// must owe its bare amount.
TEST_F(Recebimento, ListaAsEmAbertoPorVencimentoComEncargosDoDia) {
  const auto lista = daAna();
  ASSERT_EQ(lista.size(), 3u);
  // The fine and interest are each rounded to the centavo while the amount keeps its four places:
  // 2% of 33,3333 is 0,6667, expected as 0,67. For 10/03, 100,00 x 1% / 30 x 10 = 0,3333 becomes
  // 0,33.
  struct {
    year_month_day dia;
    int dias;
    std::int64_t valor, multa, juros;
  } const esperadas[] = {
      {2026y / February / 10d, 38, 333'333, 6'700, 4'200},  // 33,3333 x 1% / 30 x 38 = 0,4222
      {2026y / March / 10d, 10, 1'000'000, 20'000, 3'300},
      {2026y / April / 10d, 0, 1'000'000, 0, 0},
  };
  // The size was asserted above, so the index stays within both lists.
  for (std::size_t i = 0; i < lista.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lista[i].dtVencimento.toDate(), esperadas[i].dia);
    EXPECT_EQ(lista[i].devido.diasDeAtraso, esperadas[i].dias);
    EXPECT_EQ(lista[i].devido.valor, reais(esperadas[i].valor));
    EXPECT_EQ(lista[i].devido.multa, reais(esperadas[i].multa));
    EXPECT_EQ(lista[i].devido.juros, reais(esperadas[i].juros));
  }
  // Each total to the centavo: R$ 34,4233 is paid as R$ 34,42.
  EXPECT_EQ(dados::totalDevido(lista), reais(344'200 + 1'023'300 + 1'000'000));
}

TEST_F(Recebimento, TotalDeVariasMarcaPagasERegistraEncargosEForma) {
  const auto lista = daAna();
  const std::vector escolhidas{lista[0], lista[1]};
  // The two totals are 34,42 and 102,33, so exactly R$ 136,75 is received and neither instalment
  // is split.
  const auto r = dados::receber(*db, escolhidas, dados::totalDevido(escolhidas), "PIX", as(10));
  ASSERT_EQ(r.situacao, SituacaoDoRecebimento::Recebido);
  // Instalments appear by rowid, so the 10/02 one is third, while the payments follow the order
  // chosen. The amount recorded is still 33.3333, although its total was rounded to 34,42.
  EXPECT_EQ(estado(),
            "1|2026-03-10|100.0000|1;1|2026-04-10|100.0000|0;1|2026-02-10|33.3333|1;"
            "1|2026-03-10|50.0000|1;2|2026-03-10|10.0000|0#"
            "1|2026-02-10|33.3333|0.6700|0.4200|PIX|2026-03-20 10:00:00;"
            "1|2026-03-10|100.0000|2.0000|0.3300|PIX|2026-03-20 10:00:00");
  ASSERT_EQ(r.recebidas.size(), 2u);
  EXPECT_EQ(r.recebidas[1].total(), reais(1'023'300));
  EXPECT_EQ(r.recebidas[1].resta, Money{});
}

// R$ 50,00 of R$ 102,33: R$ 2,33 of charges and R$ 47,67 of the amount paid, R$ 52,33 open in
// a row of its own; undoing that payment reopens exactly the part paid.
TEST_F(Recebimento, ParcialPagaEncargosPrimeiroEDivideAParcela) {
  const auto r = dados::receber(*db, {daAna()[1]}, reais(500'000), "Dinheiro", as(11));
  ASSERT_EQ(r.situacao, SituacaoDoRecebimento::Recebido);
  // The original row shrinks to the 47.67 paid and is marked paid; the 52.33 left is a new unpaid
  // row at the end with the same due date.
  EXPECT_EQ(estado(),
            "1|2026-03-10|47.6700|1;1|2026-04-10|100.0000|0;1|2026-02-10|33.3333|0;"
            "1|2026-03-10|50.0000|1;2|2026-03-10|10.0000|0;1|2026-03-10|52.3300|0#"
            "1|2026-03-10|47.6700|2.0000|0.3300|Dinheiro|2026-03-20 11:00:00");
  ASSERT_EQ(r.recebidas.size(), 1u);
  EXPECT_EQ(r.recebidas[0].valor, reais(476'700));
  EXPECT_EQ(r.recebidas[0].resta, reais(523'300));
  EXPECT_EQ(r.recebidas[0].total(), reais(500'000));
  // The rest keeps the due date of 10/03, so the list still has three entries and the rest takes
  // index 1.
  const auto lista = daAna();
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[1].devido.valor, reais(523'300));

  const dados::Pagamento pago = dados::pagamentosDoCliente(*db, 1).at(0);
  EXPECT_EQ(pago.multa, reais(20'000));
  EXPECT_EQ(pago.juros, reais(3'300));
  EXPECT_EQ(pago.forma, "Dinheiro");
  EXPECT_EQ(dados::estornarPagamento(*db, pago, "engano", as(12)),
            dados::ResultadoDoEstorno::Estornado);
  // Sums the open rows because undoing does not merge them: 47,67 and 52,33 stay apart and
  // together make the 100,00 again. The paid row of 50,00 on the same date is kept out by the test
  // on "Pagou".
  EXPECT_EQ(
      apoio::textoDe(banco,
                     "SELECT " + apoio::comCasas(banco, "sum(\"Valor\")", 4) +
                         " FROM \"tblVencimentos\" WHERE \"CodCliente\" = 1 AND \"dtVencimento\" = "
                         "'2026-03-10' AND \"Pagou\" = FALSE"),
      "100.0000");
}

// What the open rest of Ana's R$ 100,00 of 10/03 owes after part payments: the fine once, and
// interest only from the day of the last part paid after the grace period.
TEST_F(Recebimento, RestoDeParcialNaoPagaDuasVezesOsEncargos) {
  struct Parte {
    year_month_day dia;
    std::int64_t recebido;
  };
  struct Aberta {
    // Interest is counted in days from the last part that paid charges, or from the due date if
    // there is none. Forty days of 52,33 give 0,6977, expected as 0,70; ten days of 22,50 give
    // 0,075, which rounds up to 0,08.
    std::int64_t valor, multa, juros;
  };
  struct {
    const char* nome;
    dados::RegraDeEncargos regra;
    std::vector<Parte> partes;
    // Undoes the last of partes, one hour after it was received, before the rest is listed.
    bool estornarAUltima;
    year_month_day dia;           // the rest listed
    std::vector<Aberta> abertas;  // the open rows of 10/03, in the order made
  } const casos[] = {
      // R$ 50,00 on 20/03 pays 2,33 of charges: 52,33 open, then 10 days of 52,33 × 1% ÷ 30.
      {"dez dias depois",
       kRegra,
       {{kHoje, 500'000}},
       false,
       2026y / March / 30d,
       {{523'300, 0, 1'700}}},
      {"no mesmo dia", kRegra, {{kHoje, 500'000}}, false, kHoje, {{523'300, 0, 0}}},
      {"no dia seguinte",
       kRegra,
       {{kHoje, 500'000}},
       false,
       2026y / March / 21d,
       {{523'300, 0, 200}}},
      {"quarenta dias depois",
       kRegra,
       {{kHoje, 500'000}},
       false,
       2026y / April / 29d,
       {{523'300, 0, 7'000}}},
      // Undone, the part stops counting: both rows of the day are charged from the due date.
      {"parte estornada",
       kRegra,
       {{kHoje, 500'000}},
       true,
       2026y / March / 30d,
       {{476'700, 9'500, 3'200}, {523'300, 10'500, 3'500}}},
      // R$ 30,00 on 30/03 pays 0,17 of interest and 29,83 of 52,33: 22,50 open.
      {"duas parciais seguidas",
       kRegra,
       {{kHoje, 500'000}, {2026y / March / 30d, 300'000}},
       false,
       2026y / April / 9d,
       {{225'000, 0, 800}}},
      // The second undone: its 29,83 reopened beside the 22,50, both from the first part's day.
      {"a segunda estornada",
       kRegra,
       {{kHoje, 500'000}, {2026y / March / 30d, 300'000}},
       true,
       2026y / April / 9d,
       {{298'300, 0, 2'000}, {225'000, 0, 1'500}}},
      // A part paid within the grace period paid no charges: the rest bears them all.
      {"parte na carência",
       {200, 100, 15},
       {{kHoje, 500'000}},
       false,
       2026y / March / 30d,
       {{500'000, 10'000, 3'300}}},
      {"parte depois da carência",
       {200, 100, 5},
       {{kHoje, 500'000}},
       false,
       2026y / March / 30d,
       {{523'300, 0, 1'700}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case pays and may undo, so it needs the tables as first filled.
    SetUp();
    // Ana's open rows of 10/03 as seen on a given day under the rule of the case. Her other due
    // dates are dropped, so the indexes match those in abertas.
    const auto doDia = [&](year_month_day dia) {
      std::vector<dados::ParcelaAReceber> abertas;
      for (const auto& p : dados::parcelasAReceber(*db, 1, dia, c.regra))
        if (p.dtVencimento.toDate() == 2026y / March / 10d) abertas.push_back(p);
      return abertas;
    };
    for (const Parte& parte : c.partes) {
      // The last open row is the newest: the original at the first part, then the rest which that
      // part left. Taking it lets a second part fall on what is still owed.
      const auto r = dados::receber(*db, {doDia(parte.dia).back()}, reais(parte.recebido),
                                    "Dinheiro", local_days{parte.dia} + hours{10});
      ASSERT_EQ(r.situacao, SituacaoDoRecebimento::Recebido);
    }
    if (c.estornarAUltima) {
      // With two parts paid, the entry at 0 must be the later one: the case that undoes the second
      // expects its 29,83 reopened.
      ASSERT_EQ(dados::estornarPagamento(*db, dados::pagamentosDoCliente(*db, 1).at(0), "engano",
                                         local_days{c.partes.back().dia} + hours{11}),
                dados::ResultadoDoEstorno::Estornado);
    }
    const auto abertas = doDia(c.dia);
    // Stops before the loop below could index past the expected rows.
    ASSERT_EQ(abertas.size(), c.abertas.size());
    for (std::size_t i = 0; i < abertas.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(abertas[i].devido.valor, reais(c.abertas[i].valor));
      EXPECT_EQ(abertas[i].devido.multa, reais(c.abertas[i].multa));
      EXPECT_EQ(abertas[i].devido.juros, reais(c.abertas[i].juros));
    }
  }
}

// The rest of the example received whole 10 days later: R$ 52,33 and 0,17 of interest, no fine.
TEST_F(Recebimento, RestoRecebidoRegistraSoOsJurosDosDiasNovos) {
  ASSERT_EQ(dados::receber(*db, {daAna()[1]}, reais(500'000), "PIX", as(10)).situacao,
            SituacaoDoRecebimento::Recebido);
  const year_month_day depois{2026y, March, 30d};
  // Listed as of the later day, so the charges passed to receber are those of 30/03. Index 0 is
  // still the unpaid 10/02.
  const auto resto = dados::parcelasAReceber(*db, 1, depois, kRegra).at(1);
  // Ten days of 52,33 at 1% a month give 0,1744, so 52,33 + 0,17 = 52,50 is owed.
  ASSERT_EQ(dados::totalDevido({resto}), reais(525'000));
  ASSERT_EQ(
      dados::receber(*db, {resto}, reais(525'000), "PIX", local_days{depois} + hours{9}).situacao,
      SituacaoDoRecebimento::Recebido);
  EXPECT_EQ(pagamentos(),
            "1|2026-03-10|47.6700|2.0000|0.3300|PIX|2026-03-20 10:00:00;"
            "1|2026-03-10|52.3300|0.0000|0.1700|PIX|2026-03-30 09:00:00");
}

// Each refusal must give its own reason and leave instalments and payments as they were.
TEST_F(Recebimento, RecusasDoValorNaoGravamNada) {
  const auto lista = daAna();
  struct {
    const char* nome;
    std::vector<dados::ParcelaAReceber> escolhidas;
    // The limits are tight: 1'023'301 is one ten-thousandth above the 102,33 owed, and 23'300
    // equals the fine plus interest, 2,00 + 0,33, which leaves nothing to pay off the amount
    // itself.
    std::int64_t recebido;
    SituacaoDoRecebimento situacao;
  } const casos[] = {
      {"mais que o total", {lista[1]}, 1'023'301, SituacaoDoRecebimento::MaiorQueOTotal},
      {"zero", {lista[1]}, 0, SituacaoDoRecebimento::ValorZero},
      {"negativo", {lista[1]}, -100, SituacaoDoRecebimento::ValorZero},
      {"parcial em várias", {lista[0], lista[1]}, 500'000, SituacaoDoRecebimento::ParcialEmVarias},
      {"só parte dos encargos", {lista[1]}, 23'300, SituacaoDoRecebimento::ParcialSemValor},
      {"nenhuma", {}, 100, SituacaoDoRecebimento::NenhumaParcela},
  };
  // Read once for all the cases, which share one database because none of them may write to it.
  const std::string antes = estado();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(dados::receber(*db, c.escolhidas, reais(c.recebido), "PIX", as(10)).situacao,
              c.situacao);
    EXPECT_EQ(estado(), antes);
  }
}

// Another copy paid, deleted or changed one of the chosen after the list was read: nothing
// is written, not even for the instalments before it, and the refusal names which one.
TEST_F(Recebimento, OutraCopiaMudouUmaDelasENadaEGravado) {
  struct {
    const char* nome;
    // Each statement touches rowid 2, the 10/04 instalment and last of the three in the list. The
    // two before it are still valid, so writing them one by one without undoing would show up in
    // estado().
    const char* sql;
    SituacaoDoRecebimento situacao;
  } const casos[] = {
      {"paga", "UPDATE \"tblVencimentos\" SET \"Pagou\" = TRUE WHERE rowid = 2",
       SituacaoDoRecebimento::JaPagaOuExcluida},
      {"excluída", "DELETE FROM \"tblVencimentos\" WHERE rowid = 2",
       SituacaoDoRecebimento::JaPagaOuExcluida},
      {"valor mudado", "UPDATE \"tblVencimentos\" SET \"Valor\" = 99 WHERE rowid = 2",
       SituacaoDoRecebimento::AlteradaPorOutroUsuario},
      {"vencimento mudado",
       "UPDATE \"tblVencimentos\" SET \"dtVencimento\" = '2026-04-11' WHERE rowid = 2",
       SituacaoDoRecebimento::AlteradaPorOutroUsuario},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The statement of the case before has altered or deleted the row, so the tables are filled
    // again.
    SetUp();
    // Must be read before the SQL runs: this list is the stale copy that receber has to compare
    // with the table.
    const auto lista = daAna();  // 10/02 (rowid 3), 10/03 (1), 10/04 (2)
    apoio::executarSql(banco, c.sql);
    // Taken after the other copy's change, so a difference later can come only from receber.
    const std::string antes = estado();
    const auto r = dados::receber(*db, lista, dados::totalDevido(lista), "PIX", as(10));
    EXPECT_EQ(r.situacao, c.situacao);
    // The position in the list given to receber, counted from zero, and not the rowid: here the
    // third entry.
    EXPECT_EQ(r.parcela, 2u);
    EXPECT_EQ(estado(), antes);
  }
}

}  // namespace
