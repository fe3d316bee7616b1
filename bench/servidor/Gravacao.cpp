// The writes on the server store: a plan of 12 instalments in one transaction and a payment as
// the payment window makes it (the instalment read again under a row lock, set paid, the
// payment recorded, committed), each beside the same statements through bare libpq. The server
// commits durably (fsync, synchronous_commit on); the rows the benchmarks add are removed after
// each, so the reads measured later see the loaded data.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "PagamentoDaParcela.h"
#include "PgDireto.h"
#include "ServidorDaBancada.h"
#include "dados/Definicoes.h"
#include "dados/Pagamentos.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/Money.h"
#include "relogio/Relogio.h"

namespace {

using benchmark::State;
using namespace std::chrono;
namespace vencimentos = dados::tblVencimentos;
namespace servidor = bancada::servidor;

constexpr int kPrestacoes = 12;
constexpr double kValor = 1000.0 / kPrestacoes;  // 83.3333: the amount is never rounded up

std::unique_ptr<engine::Database> abrirNosso() {
  return engine::OpenDatabase(servidor::nomeNoMotor(), dados::definicoesDasTabelas());
}

year_month_day vencimentoDa(int k) {
  const year_month_day hoje = relogio::hoje();
  return year_month_day{(year_month{hoje.year(), hoje.month()} + months(k)) / day{10}};
}

std::string iso(year_month_day d) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return texto;
}

// Puts the tables back as loaded once a write benchmark ends: its instalments and payments
// deleted, the instalment it paid open again.
class Arrumacao {
 public:
  explicit Arrumacao(std::int64_t parcela = 0) : c_(servidor::conexao()), parcela_(parcela) {
    ultimaParcela_ = c_.valor("SELECT coalesce(max(rowid), 0) FROM \"tblVencimentos\"");
    ultimoPagamento_ = c_.valor("SELECT coalesce(max(\"Código\"), 0) FROM \"tblPagamentos\"");
  }
  ~Arrumacao() {
    try {
      c_.executar(("DELETE FROM \"tblVencimentos\" WHERE rowid > " + ultimaParcela_).c_str());
      c_.executar(("DELETE FROM \"tblPagamentos\" WHERE \"Código\" > " + ultimoPagamento_).c_str());
      if (parcela_) {
        c_.executar(("UPDATE \"tblVencimentos\" SET \"Pagou\" = false WHERE rowid = " +
                     std::to_string(parcela_))
                        .c_str());
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "arrumação depois da bancada: %s\n", e.what());
    }
  }
  Arrumacao(const Arrumacao&) = delete;
  Arrumacao& operator=(const Arrumacao&) = delete;

 private:
  bancada::ConexaoPg c_;
  std::int64_t parcela_;
  std::string ultimaParcela_, ultimoPagamento_;
};

void planoNosso(State& state) {
  const Arrumacao arrumacao;
  const auto db = abrirNosso();
  const std::int64_t cliente = servidor::parcelaEmAberto().cliente;
  const auto parcelas = db->OpenRecordset(dados::consultaParcelasEmAberto(cliente));
  const engine::Money valor = *engine::Money::fromReais(kValor);
  for (auto _ : state) {
    db->BeginTrans();
    for (int k = 1; k <= kPrestacoes; ++k) {
      parcelas->AddNew();
      parcelas->SetField(vencimentos::CodCliente, cliente);
      parcelas->SetField(vencimentos::dtVencimento, vencimentoDa(k));
      parcelas->SetField(vencimentos::Valor, valor);
      parcelas->SetField(vencimentos::Pagou, false);
      parcelas->Update();
    }
    db->CommitTrans();
  }
}

void planoLibpq(State& state) {
  const Arrumacao arrumacao;
  bancada::ConexaoPg c(servidor::conexao());
  const std::string cliente = std::to_string(servidor::parcelaEmAberto().cliente);
  bancada::ComandoPg inserir(c,
                             "INSERT INTO \"tblVencimentos\" (\"CodCliente\", \"dtVencimento\", "
                             "\"Valor\", \"Pagou\") VALUES ($1, $2, $3, false)");
  const std::string valor = engine::Money::fromReais(kValor)->text();
  for (auto _ : state) {
    c.executar("BEGIN");
    for (int k = 1; k <= kPrestacoes; ++k) inserir.executar({cliente, iso(vencimentoDa(k)), valor});
    c.executar("COMMIT");
  }
}

// The payment window's own path: janelas::pagarParcelaAtual on the instalment shown. Between
// iterations (untimed) the instalment is opened again and the client's open instalments are
// read afresh, as the window shows them after a payment.
void pagamentoDaJanelaNosso(State& state) {
  const auto [cliente, parcela] = servidor::parcelaEmAberto();
  const Arrumacao arrumacao(parcela);
  const auto db = abrirNosso();
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg reabrir(c, "UPDATE \"tblVencimentos\" SET \"Pagou\" = false WHERE rowid = $1");
  const std::string chave = std::to_string(parcela);
  const auto mostrar = [&] {
    auto parcelas = db->OpenRecordset(dados::consultaParcelasEmAberto(cliente));
    parcelas->setBookmark(parcela);
    benchmark::DoNotOptimize(parcelas->Field(0));
    return parcelas;
  };
  auto parcelas = mostrar();
  for (auto _ : state) {
    if (const auto r = janelas::pagarParcelaAtual(*db, *parcelas);
        r != janelas::ResultadoDoPagamento::Registrado) {
      state.SkipWithError(r == janelas::ResultadoDoPagamento::JaPagaOuExcluida
                              ? "a parcela já estava paga"
                              : "a parcela mudou depois de mostrada");
      break;
    }
    state.PauseTiming();
    reabrir.executar({chave});
    parcelas = mostrar();
    state.ResumeTiming();
  }
}

// The same transaction bare: the instalment read under a row lock, set paid, the payment
// inserted, committed.
void pagamentoDaJanelaLibpq(State& state) {
  const auto [cliente, parcela] = servidor::parcelaEmAberto();
  const Arrumacao arrumacao(parcela);
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg ler(c, "SELECT * FROM \"tblVencimentos\" WHERE rowid = $1 FOR UPDATE");
  bancada::ComandoPg pagar(c, "UPDATE \"tblVencimentos\" SET \"Pagou\" = true WHERE rowid = $1");
  bancada::ComandoPg registrar(c,
                               "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", "
                               "\"Valor\", \"PagoEm\") VALUES ($1, $2, $3, $4)");
  bancada::ComandoPg reabrir(c, "UPDATE \"tblVencimentos\" SET \"Pagou\" = false WHERE rowid = $1");
  const std::string chave = std::to_string(parcela);
  for (auto _ : state) {
    c.executar("BEGIN");
    const bancada::ResultadoPg linha = ler.executar({chave});
    if (PQntuples(linha.get()) == 0 || std::string_view(PQgetvalue(linha.get(), 0, 3)) == "t") {
      state.SkipWithError("a parcela não está em aberto");
      break;
    }
    pagar.executar({chave});
    registrar.executar({std::to_string(cliente), PQgetvalue(linha.get(), 0, 1),
                        PQgetvalue(linha.get(), 0, 2), dados::textoDoInstante(relogio::agora())});
    c.executar("COMMIT");
    state.PauseTiming();
    reabrir.executar({chave});
    state.ResumeTiming();
  }
}

BENCHMARK(planoNosso)->Name("7_plano_de_12/nosso")->UseRealTime();
BENCHMARK(planoLibpq)->Name("7_plano_de_12/libpq")->UseRealTime();
BENCHMARK(pagamentoDaJanelaNosso)->Name("7_pagamento_da_janela/nosso")->UseRealTime();
BENCHMARK(pagamentoDaJanelaLibpq)->Name("7_pagamento_da_janela/libpq")->UseRealTime();

}  // namespace
