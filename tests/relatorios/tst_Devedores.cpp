#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "CondicaoSql.h"
#include "Conexao.h"
#include "Fixture.h"
#include "ServidorDeTeste.h"
#include "SqlDoArmazem.h"
#include "TabelaDoArquivo.h"
#include "dados/ConsultaDeDevedores.h"
#include "dados/Definicoes.h"
#include "dados/Devedores.h"
#include "dados/Parcelas.h"
#include "engine/EngineError.h"

using namespace std::chrono;
using engine::Money;

namespace {

constexpr auto kHoje = 2026y / December / 22d;
const relogio::Instante kAgora = local_days{kHoje} + 10h + 30min;

std::string isoHaDias(int dias) {
  const year_month_day d{sys_days{kHoje} - days{dias}};
  char t[16];
  std::snprintf(t, sizeof t, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return t;
}

Money reais(std::int64_t r) { return Money::fromTenThousandths(r * Money::kScale); }

// Each client shows one rule: due today, due yesterday, only later, only paid, the bucket
// edges, a tie; plus a deleted client's instalments and a due date that is not a date (overdue,
// as in the register, and in none of the days-late ranges).
void preencher(const std::string& banco) {
  std::string sql =
      apoio::inserirComCodigo(banco,
                              "\"tblClientes\" (\"Código\", \"Nome\", \"Telefone\", \"Cidade\")") +
      " VALUES "
      "(1, 'Ana D''Ávila', '(11) 1111-1111', 'São Paulo'), (2, 'Bruno', NULL, 'Natal'), "
      "(3, 'Carla', '3', 'Recife'), (4, 'Davi', '4', 'Belém'), (5, 'Edu', '5', 'Goiânia'), "
      "(6, 'Fábio', '6', 'Natal');";
  auto parcela = [&](int cliente, const std::string& dia, double valor, int pagou = 0) {
    const std::string data = dia == "NULL" ? dia : "'" + dia + "'";
    sql += "INSERT INTO \"tblVencimentos\" VALUES (" + std::to_string(cliente) + ", " + data +
           ", " + std::to_string(valor) + ", " + (pagou ? "TRUE" : "FALSE") + ");";
  };
  parcela(1, isoHaDias(0), 100);
  parcela(1, isoHaDias(-1), 50);
  parcela(1, isoHaDias(1), 999, 1);
  parcela(2, isoHaDias(1), 10);
  parcela(3, isoHaDias(-30), 70);
  parcela(4, isoHaDias(200), 40, 1);
  int valor = 1;
  for (int dias : {30, 31, 60, 61, 90, 91, 180, 181}) {
    parcela(5, isoHaDias(dias), valor);
    valor *= 2;
  }
  // The server's due dates are dates: a text that is not one cannot be there, but none can.
  parcela(5, engine::isServer(banco) ? "NULL" : "sem data", 1000);
  parcela(6, isoHaDias(45), 10);
  parcela(99, isoHaDias(10), 500);  // client 99 was deleted
  apoio::executarSql(banco, sql);
}

struct Esperado {
  std::int64_t codigo;
  std::int64_t parcelas;
  Money vencido;
  std::int64_t dias;
  Money aVencer;
  std::int64_t semData = 0;
};

void conferir(const dados::RelatorioDeDevedores& r) {
  const std::vector<Esperado> esperados = {
      {5, 9, reais(1255), 181, {}, 1},
      {1, 1, reais(100), 0, reais(50)},
      {2, 1, reais(10), 1, {}},
      {6, 1, reais(10), 45, {}},  // the same amount as Bruno's: by code
  };
  ASSERT_EQ(r.devedores.size(), esperados.size());
  for (std::size_t i = 0; i < esperados.size(); ++i) {
    const dados::Devedor d = r.devedores[i];
    const Esperado& e = esperados[i];
    EXPECT_EQ(d.codigo, e.codigo) << i;
    EXPECT_EQ(d.parcelasVencidas, e.parcelas) << d.codigo;
    EXPECT_EQ(d.valorVencido, e.vencido) << d.codigo;
    EXPECT_EQ(d.diasDeAtraso, e.dias) << d.codigo;
    EXPECT_EQ(d.aVencer, e.aVencer) << d.codigo;
    EXPECT_EQ(d.parcelasSemData, e.semData) << d.codigo;
  }
  EXPECT_EQ(r.devedores.contato(1).nome, "Ana D'Ávila");
  EXPECT_EQ(r.devedores.contato(1).telefone, "(11) 1111-1111");
  EXPECT_EQ(r.devedores.contato(1).cidade, "São Paulo");
  EXPECT_EQ(r.devedores.contato(2).telefone, "");
  EXPECT_EQ(r.totalVencido, reais(1375));
  EXPECT_EQ(r.vencidoSemData, reais(1000));
  EXPECT_EQ(r.totalAVencer, reais(50));
  // 0-30: today, yesterday, 30 days; 31-60: 31, 45, 60; 61-90; 91-180; over 180.
  const std::array<Money, 5> faixas = {reais(100 + 10 + 1), reais(2 + 10 + 4), reais(8 + 16),
                                       reais(32 + 64), reais(128)};
  EXPECT_EQ(r.vencidoPorAtraso, faixas);
}

// The tool's file (with the report's index) and one made by hand with plain types and no
// index at all: the same answer.
TEST(Devedores, UmaLinhaPorClienteEmAtrasoComFaixasETotais) {
  apoio::PastaTemporaria pasta;
  const std::string doPrograma = apoio::criarBancoVazio(pasta);
  const std::string aMao = pasta.arquivo("a mão.mdb");
  sqlite3* novo = nullptr;
  ASSERT_EQ(sqlite3_open(aMao.c_str(), &novo), SQLITE_OK);
  sqlite3_close(novo);
  apoio::executarSql(
      aMao,
      "CREATE TABLE \"tblClientes\" (\"Código\" INTEGER PRIMARY KEY, \"Nome\" TEXT, "
      "\"Endereço\" TEXT, \"Cidade\" TEXT, \"Estado\" TEXT, \"CEP\" TEXT, \"Telefone\" TEXT);"
      "CREATE TABLE \"tblVencimentos\" (\"CodCliente\" INTEGER, \"dtVencimento\" TEXT, "
      "\"Valor\" REAL, \"Pagou\" INTEGER);");
  for (const std::string& banco : {doPrograma, aMao}) {
    SCOPED_TRACE(banco);
    preencher(banco);
    const auto r = dados::calcularDevedores(*engine::OpenDatabase(banco), kAgora);
    ASSERT_TRUE(r);
    conferir(*r);
  }
}

// A due date stored in another form, in a file made by hand: the report reads it as the
// register does (the same result set, the same rule), and one that is no date is overdue with
// no day to count from.
struct DataDeFora {
  const char* nome;
  const char* guardada;  // SQL literal
  bool vencida;
  std::int64_t dias;  // -1: no date
};

void PrintTo(const DataDeFora& d, std::ostream* os) { *os << d.nome; }

class DevedoresDeArquivoFeitoAMao : public ::testing::TestWithParam<DataDeFora> {};

TEST_P(DevedoresDeArquivoFeitoAMao, julgaADataComoOCadastro) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");
  sqlite3* novo = nullptr;
  ASSERT_EQ(sqlite3_open(banco.c_str(), &novo), SQLITE_OK);
  sqlite3_close(novo);
  apoio::executarSql(
      banco,
      std::string("CREATE TABLE \"tblClientes\" (\"Código\" INTEGER PRIMARY KEY, \"Nome\" TEXT, "
                  "\"Cidade\" TEXT, \"Telefone\" TEXT);"
                  "CREATE TABLE \"tblVencimentos\" (\"CodCliente\" INTEGER, "
                  "\"dtVencimento\" TEXT, \"Valor\" REAL, \"Pagou\" INTEGER);"
                  "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana');"
                  "INSERT INTO \"tblVencimentos\" VALUES (1, ") +
          GetParam().guardada + ", 10, 0);");
  const auto db = engine::OpenDatabase(banco, dados::definicoesDasTabelas());
  const auto parcelas = db->OpenRecordset(dados::consultaParcelasEmAberto(1));
  ASSERT_EQ(parcelas->RecordCount(), 1);
  ASSERT_EQ(dados::estaVencida(parcelas->Field("dtVencimento"), kAgora), GetParam().vencida);

  const auto r = dados::calcularDevedores(*db, kAgora);
  ASSERT_TRUE(r);
  if (!GetParam().vencida) {
    EXPECT_TRUE(r->devedores.empty());
    return;
  }
  ASSERT_EQ(r->devedores.size(), 1u);
  const dados::Devedor d = r->devedores[0];
  EXPECT_EQ(d.valorVencido, reais(10));
  EXPECT_EQ(d.parcelasSemData, GetParam().dias < 0 ? 1 : 0);
  EXPECT_EQ(r->vencidoSemData, GetParam().dias < 0 ? reais(10) : Money{});
  if (GetParam().dias >= 0) {
    EXPECT_EQ(d.diasDeAtraso, GetParam().dias);
  }
}

INSTANTIATE_TEST_SUITE_P(
    , DevedoresDeArquivoFeitoAMao,
    ::testing::Values(DataDeFora{"dia_mes_ano_passado", "'31/12/2025'", true, 356},
                      DataDeFora{"dia_mes_ano_futuro", "'01/01/2027'", false, 0},
                      DataDeFora{"dia_mes_ano_ontem", "'21/12/2026'", true, 1},
                      DataDeFora{"iso_com_hora", "'2026-12-21 00:00:00'", true, 1},
                      DataDeFora{"iso_futuro", "'2026-12-23'", false, 0},
                      DataDeFora{"dia_impossivel_futuro", "'2027-02-30'", true, -1},
                      DataDeFora{"palavra", "'ontem'", true, -1},
                      DataDeFora{"numero", "45000", true, -1},
                      DataDeFora{"numero_com_casas", "45000.0", true, -1},
                      DataDeFora{"sem_data", "NULL", true, -1}),
    [](const auto& info) { return std::string(info.param.nome); });

// An amount stored in another form, in a file made by hand: read as the register reads it,
// and one that is no amount counted apart, in no sum.
struct ValorDeFora {
  const char* nome;
  const char* guardado;  // SQL literal
  Money vencido;
  std::int64_t semValor;
};

void PrintTo(const ValorDeFora& v, std::ostream* os) { *os << v.nome; }

class ValorDeArquivoFeitoAMao : public ::testing::TestWithParam<ValorDeFora> {};

TEST_P(ValorDeArquivoFeitoAMao, lidoComoNoCadastroEOQueNaoEValorApartado) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");
  sqlite3* novo = nullptr;
  ASSERT_EQ(sqlite3_open(banco.c_str(), &novo), SQLITE_OK);
  sqlite3_close(novo);
  apoio::executarSql(
      banco,
      std::string("CREATE TABLE \"tblClientes\" (\"Código\" INTEGER PRIMARY KEY, \"Nome\" TEXT, "
                  "\"Cidade\" TEXT, \"Telefone\" TEXT);"
                  "CREATE TABLE \"tblVencimentos\" (\"CodCliente\" INTEGER, "
                  "\"dtVencimento\" TEXT, \"Valor\" REAL, \"Pagou\" INTEGER);"
                  "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana');"
                  "INSERT INTO \"tblVencimentos\" VALUES (1, '2026-12-01', 5, 0);"
                  "INSERT INTO \"tblVencimentos\" VALUES (1, '2026-12-02', ") +
          GetParam().guardado + ", 0);");
  const auto db = engine::OpenDatabase(banco, dados::definicoesDasTabelas());
  const auto parcelas = db->OpenRecordset(dados::consultaParcelasEmAberto(1));
  parcelas->MoveLast();
  EXPECT_EQ(parcelas->Field("Valor").toMoney().value_or(Money{}), GetParam().vencido);
  const auto r = dados::calcularDevedores(*db, kAgora);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->devedores.size(), 1u);
  const dados::Devedor d = r->devedores[0];
  EXPECT_EQ(d.parcelasVencidas, 2);
  EXPECT_EQ(Money::fromTenThousandths(d.valorVencido.tenThousandths() - reais(5).tenThousandths()),
            GetParam().vencido);
  EXPECT_EQ(d.parcelasSemValor, GetParam().semValor);
  EXPECT_EQ(r->parcelasSemValor, GetParam().semValor);
  EXPECT_EQ(r->totalVencido, d.valorVencido);
}

INSTANTIATE_TEST_SUITE_P(
    , ValorDeArquivoFeitoAMao,
    ::testing::Values(
        ValorDeFora{"brasileiro", "'1.234,56'", Money::fromTenThousandths(12'345'600), 0},
        ValorDeFora{"brasileiro_sem_milhar", "'1234,5'", Money::fromTenThousandths(12'345'000), 0},
        ValorDeFora{"com_cifrao", "'R$ 10,00'", reais(10), 0},
        ValorDeFora{"com_ponto", "'12.5'", Money::fromTenThousandths(125'000), 0},
        ValorDeFora{"milhar_errado", "'1.23,4'", {}, 1}, ValorDeFora{"palavra", "'abc'", {}, 1},
        ValorDeFora{"nulo", "NULL", {}, 1}),
    [](const auto& info) { return std::string(info.param.nome); });

// Each amount counts in centavos, as shown: a printout or a CSV of the rows adds up to the
// totals and to the days-late ranges it shows.
TEST(Devedores, LinhasEmCentavosSomamOsTotais) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  apoio::executarSql(
      banco,
      "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Terços'), ('Meio'), ('Quase');"
      "INSERT INTO \"tblVencimentos\" VALUES (1, '" +
          isoHaDias(1) + "', 33.3333, FALSE), (1, '" + isoHaDias(40) + "', 33.3333, FALSE), (1, '" +
          isoHaDias(100) + "', 33.3333, FALSE), (2, '" + isoHaDias(2) + "', 0.125, FALSE), (3, '" +
          isoHaDias(3) + "', 10.0049, FALSE), (3, '" + isoHaDias(-3) + "', 0.0051, FALSE), (3, '" +
          isoHaDias(4) + "', NULL, FALSE);");
  const auto r = dados::calcularDevedores(*engine::OpenDatabase(banco), kAgora);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->devedores.size(), 3u);
  const auto centavos = [](std::int64_t c) { return Money::fromTenThousandths(c * 100); };
  EXPECT_EQ(r->devedores[0].valorVencido, centavos(9999));
  EXPECT_EQ(r->devedores[1].valorVencido, centavos(1000));
  EXPECT_EQ(r->devedores[1].aVencer, centavos(1));
  EXPECT_EQ(r->devedores[1].parcelasSemValor, 1);
  EXPECT_EQ(r->devedores[2].valorVencido, centavos(13));
  EXPECT_EQ(r->totalVencido, centavos(9999 + 1000 + 13));
  EXPECT_EQ(r->totalAVencer, centavos(1));
  EXPECT_EQ(r->parcelasSemValor, 1);
  std::int64_t faixas = 0;
  for (const Money m : r->vencidoPorAtraso) faixas += m.tenThousandths();
  EXPECT_EQ(faixas, r->totalVencido.tenThousandths());
}

// The report and the register's rule agree on every instalment, at the first second of the
// day too (when nothing due that day has begun to be late yet).
TEST(Devedores, VencidaPelaMesmaRegraDoCadastro) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  apoio::executarSql(banco,
                     "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Hoje');"
                     "INSERT INTO \"tblVencimentos\" VALUES (1, '" +
                         isoHaDias(0) + "', 7, FALSE);");
  for (const relogio::Instante agora : std::initializer_list<relogio::Instante>{
           local_days{kHoje} + 0s, local_days{kHoje} + 1s, local_days{kHoje} + 86'399s}) {
    const bool vencida = dados::estaVencida(engine::Value(kHoje), agora);
    const auto r = dados::calcularDevedores(*engine::OpenDatabase(banco), agora);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->devedores.size(), vencida ? 1u : 0u);
    EXPECT_EQ(r->totalVencido, vencida ? reais(7) : Money{});
  }
}

// Many debtors whose overdue amounts come in an order far from their codes (several ties
// among them): each row reaches its place with its own name, phone and city.
TEST(Devedores, OrdemPorValorLevaCadaLinhaInteira) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  constexpr int kClientes = 60;
  auto valorDe = [](int codigo) { return (codigo * 37) % 23; };  // 0 to 22: ties, and 0 owes
  std::string sql;
  for (int c = 1; c <= kClientes; ++c) {
    const std::string n = std::to_string(c);
    sql += apoio::inserirComCodigo(
               banco, "\"tblClientes\" (\"Código\", \"Nome\", \"Telefone\", \"Cidade\")") +
           " VALUES (" + n + ", 'Cliente de nome comprido número " + n + "', 'fone " + n +
           "', 'Cidade " + n + "');";
    if (valorDe(c) > 0)
      sql += "INSERT INTO \"tblVencimentos\" VALUES (" + n + ", '" + isoHaDias(c) + "', " +
             std::to_string(valorDe(c)) + ", FALSE);";
  }
  apoio::executarSql(banco, sql);
  std::vector<int> esperado;
  for (int c = 1; c <= kClientes; ++c)
    if (valorDe(c) > 0) esperado.push_back(c);
  std::stable_sort(esperado.begin(), esperado.end(),
                   [&](int a, int b) { return valorDe(a) > valorDe(b); });

  const auto r = dados::calcularDevedores(*engine::OpenDatabase(banco), kAgora);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->devedores.size(), esperado.size());
  for (std::size_t i = 0; i < esperado.size(); ++i) {
    const dados::Devedor d = r->devedores[i];
    const std::string n = std::to_string(esperado[i]);
    EXPECT_EQ(d.codigo, esperado[i]) << i;
    const dados::Contato c = r->devedores.contato(i);
    EXPECT_EQ(c.nome, "Cliente de nome comprido número " + n) << i;
    EXPECT_EQ(c.telefone, "fone " + n) << i;
    EXPECT_EQ(c.cidade, "Cidade " + n) << i;
    EXPECT_EQ(d.valorVencido, reais(valorDe(esperado[i]))) << i;
    EXPECT_EQ(d.diasDeAtraso, esperado[i]) << i;
  }
}

TEST(Devedores, ParadoPeloChamadorNaoDaResultado) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  preencher(banco);
  const auto db = engine::OpenDatabase(banco);
  EXPECT_FALSE(dados::calcularDevedores(*db, kAgora, [] { return false; }));
  int perguntas = 0;
  EXPECT_TRUE(dados::calcularDevedores(*db, kAgora, [&] { return ++perguntas > 0; }));
  EXPECT_GE(perguntas, 1);
}

// On the tool's file the query reads only the open-instalments index, in client order.
TEST(Devedores, ConsultaLeSoOIndiceSemOrdenar) {
  if (apoio::noServidor()) GTEST_SKIP() << apoio::kSoDoOutroArmazem << "plano do SQLite";
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  const std::string sql =
      dados::consultaDeDevedores(*engine::OpenDatabase(banco), kHoje, kHoje).sql;
  engine::detalhe::Conexao conexao(banco);
  std::string plano;
  const auto comando = conexao.preparar("EXPLAIN QUERY PLAN " + sql);
  while (sqlite3_step(comando.get()) == SQLITE_ROW)
    plano +=
        reinterpret_cast<const char*>(sqlite3_column_text(comando.get(), 3)) + std::string("\n");
  EXPECT_NE(plano.find("COVERING INDEX ixVencimentosEmAbertoPorCliente"), std::string::npos)
      << plano;
  EXPECT_EQ(plano.find("TEMP B-TREE"), std::string::npos) << plano;
  EXPECT_EQ(plano.find("SCAN c"), std::string::npos) << plano;
}

// A client's open instalments are read from the index of open instalments alone, by the
// statement as prepared once for every client (before any value is bound: a plan that took
// the index only for a bound value would be prepared again at each client).
TEST(Devedores, ParcelasEmAbertoLeemSoOIndiceDasAbertas) {
  if (apoio::noServidor()) GTEST_SKIP() << apoio::kSoDoOutroArmazem << "plano do SQLite";
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  engine::detalhe::Conexao conexao(banco);
  engine::detalhe::Tabela tabela = engine::detalhe::lerTabela(conexao, "tblVencimentos");
  engine::detalhe::montarLeituras(tabela);
  const engine::detalhe::CondicaoSql condicao =
      engine::detalhe::compilar(*dados::consultaParcelasEmAberto(7).where, tabela);
  const auto comando =
      conexao.preparar("EXPLAIN QUERY PLAN " + tabela.leituras.consulta + "(" + condicao.sql + ")");
  std::string plano;
  while (sqlite3_step(comando.get()) == SQLITE_ROW)
    plano +=
        reinterpret_cast<const char*>(sqlite3_column_text(comando.get(), 3)) + std::string("\n");
  EXPECT_NE(plano.find("COVERING INDEX ixVencimentosEmAbertoPorCliente"), std::string::npos)
      << plano;
}

}  // namespace
