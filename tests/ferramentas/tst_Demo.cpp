/*
 * Fills an empty data file with the demo data for a chosen day and queries the result with SQL,
 * then through the engine. The parameterised tests repeat the same checks on several awkward days,
 * each with a fresh file, and treat the parameter as today. The plain tests use 10 March 2025 to
 * check client names, the time of the day's payment and the field kinds the engine reports.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "Fixture.h"
#include "engine/Database.h"
#include "ferramentas/CriarBanco.h"

namespace {

using namespace std::chrono;

std::string iso(year_month_day dia) {
  // Ten characters and the terminator fit in 16 bytes. Zero padding makes text order equal date
  // order, which the SQL comparisons below depend on.
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", int(dia.year()), unsigned(dia.month()),
                unsigned(dia.day()));
  return texto;
}

// Month ends and a leap day: monthly due dates must stay real days.
class DemoEmUmDia : public ::testing::TestWithParam<year_month_day> {
 protected:
  void SetUp() override {
    banco_ = apoio::criarBancoVazio(pasta_);
    ferramentas::preencherDemo(banco_, GetParam());
  }
  std::int64_t contar(const std::string& sql) const { return apoio::contarLinhas(banco_, sql); }
  std::int64_t parcelas(const std::string& condicao) const {
    return contar("SELECT count(*) FROM tblVencimentos WHERE " + condicao);
  }
  // The quotes are part of the result, so it can be joined straight into a condition as an SQL
  // text literal.
  std::string hoje() const { return "'" + iso(GetParam()) + "'"; }

  apoio::PastaTemporaria pasta_;
  std::string banco_;
};

TEST_P(DemoEmUmDia, TemCadaTipoDeParcela) {
  EXPECT_GT(parcelas("Pagou = 0 AND dtVencimento < " + hoje()), 0) << "vencidas";
  EXPECT_GT(parcelas("Pagou = 0 AND dtVencimento = " + hoje()), 0) << "vencendo hoje";
  EXPECT_GT(parcelas("Pagou = 0 AND dtVencimento > " + hoje()), 0) << "a vencer";
  EXPECT_GT(parcelas("Pagou = 1"), 0) << "pagas";
  // A debtor-free client with a history of paid instalments, and one without any.
  EXPECT_GT(contar("SELECT count(*) FROM tblClientes c WHERE EXISTS (SELECT 1 FROM "
                   "tblVencimentos v WHERE v.CodCliente = c.\"Código\") AND NOT EXISTS (SELECT "
                   "1 FROM tblVencimentos v WHERE v.CodCliente = c.\"Código\" AND Pagou = 0)"),
            0);
  EXPECT_GT(contar("SELECT count(*) FROM tblClientes c WHERE NOT EXISTS (SELECT 1 FROM "
                   "tblVencimentos v WHERE v.CodCliente = c.\"Código\")"),
            0);
}

// As the program and any other tool expect to read them: ISO day texts, REAL reais to 4
// places, 0/1, and every instalment belonging to a client of the file.
TEST_P(DemoEmUmDia, GravaNosFormatosDoArquivo) {
  // SQLite's date() gives null for text it can't read and rolls an impossible day over, so
  // '2024-02-30' comes back as '2024-03-01' and is counted. IS NOT also counts the null case,
  // where <> would yield null and skip the row.
  EXPECT_EQ(parcelas("typeof(dtVencimento) <> 'text' OR date(dtVencimento) IS NOT dtVencimento"),
            0);
  EXPECT_EQ(parcelas("typeof(Valor) <> 'real' OR Valor <> round(Valor, 4)"), 0);
  EXPECT_EQ(parcelas("Pagou NOT IN (0, 1) OR typeof(Pagou) <> 'integer'"), 0);
  EXPECT_EQ(parcelas("CodCliente NOT IN (SELECT \"Código\" FROM tblClientes)"), 0);
  // Three instalments of 333.3333 make 999.9999, not 1000: the amount is cut to four places.
  EXPECT_GT(parcelas("printf('%.4f', Valor) = '333.3333'"), 0) << "uma divisão que não fecha";
  // Every paid instalment has its payment on record, and one was paid today.
  EXPECT_EQ(contar("SELECT count(*) FROM tblPagamentos"), parcelas("Pagou = 1"));
  // Equal totals could still hide a payment recorded for the wrong instalment, so client, due date
  // and amount are matched as well.
  EXPECT_EQ(contar("SELECT count(*) FROM tblVencimentos v WHERE Pagou = 1 AND NOT EXISTS "
                   "(SELECT 1 FROM tblPagamentos p WHERE p.CodCliente = v.CodCliente AND "
                   "p.dtVencimento = v.dtVencimento AND p.Valor = v.Valor)"),
            0);
  // The first ten characters of PagoEm are its day; the time after them is ignored here.
  EXPECT_EQ(contar("SELECT count(*) FROM tblPagamentos WHERE substr(PagoEm, 1, 10) = " + hoje()),
            1);
}

INSTANTIATE_TEST_SUITE_P(Dias, DemoEmUmDia,
                         ::testing::Values(2024y / January / 31, 2024y / February / 29,
                                           2023y / December / 31, 2025y / June / 15),
                         [](const auto& info) {
                           std::string nome = iso(info.param);
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so 2024-01-31 becomes dia20240131.
                           std::erase(nome, '-');
                           return "dia" + nome;
                         });

TEST(Demo, TemOsNomesQueABuscaPrecisaAcertar) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  ferramentas::preencherDemo(banco, 2025y / March / 10);

  EXPECT_GE(apoio::contarLinhas(banco, "SELECT count(*) FROM tblClientes"), 10);
  // The doubled quote is SQL's escape for the one in D'Ávila. IN compares exactly, so capitals and
  // accents must be stored just as written.
  EXPECT_EQ(apoio::contarLinhas(banco,
                                "SELECT count(*) FROM tblClientes WHERE Nome IN ('Maria D''Ávila', "
                                "'JOÃO DA SILVA', 'Conceição Aparecida dos Santos')"),
            3);
}

// A demo made early in the day records no payment later than the moment it was made.
TEST(Demo, PagamentoDeHojeNaoFicaNoFuturo) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  // The third argument is the time of day, 07:05. The day's payment must carry exactly that
  // moment, and the second query finds none after it; text comparison works because the format
  // runs from year down to second.
  ferramentas::preencherDemo(banco, 2025y / March / 10, hours{7} + minutes{5});
  EXPECT_EQ(apoio::contarLinhas(banco,
                                "SELECT count(*) FROM tblPagamentos WHERE PagoEm = "
                                "'2025-03-10 07:05:00'"),
            1);
  EXPECT_EQ(apoio::contarLinhas(
                banco, "SELECT count(*) FROM tblPagamentos WHERE PagoEm > '2025-03-10 07:05:00'"),
            0);
}

// The declared types are how the engine learns each field's kind.
TEST(Demo, OMotorLeCadaCampoNoSeuTipo) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  ferramentas::preencherDemo(banco, 2025y / March / 10);

  auto db = engine::OpenDatabase(banco);
  auto parcelas = db->OpenRecordset("tblVencimentos");
  // Fields are read by position, so these checks also fix the column order: client, due date,
  // amount, paid.
  EXPECT_EQ(parcelas->fieldKind(0), engine::FieldKind::Integer);
  EXPECT_EQ(parcelas->fieldKind(1), engine::FieldKind::Date);
  EXPECT_EQ(parcelas->fieldKind(2), engine::FieldKind::Currency);
  EXPECT_EQ(parcelas->fieldKind(3), engine::FieldKind::Boolean);
  // Stops the test here if the table is empty, since the next lines read the current record.
  ASSERT_FALSE(parcelas->isEOF());
  EXPECT_TRUE(parcelas->Field(1).toDate().has_value());
  EXPECT_TRUE(parcelas->Field(2).toMoney().has_value());
  auto clientes = db->OpenRecordset("tblClientes");
  EXPECT_EQ(clientes->fieldKind(0), engine::FieldKind::Integer);
  EXPECT_EQ(clientes->fieldKind(1), engine::FieldKind::Text);
}

}  // namespace
