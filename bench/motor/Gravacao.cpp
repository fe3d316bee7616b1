// The writes the program makes: a plan of 12 instalments in one transaction, a payment as the
// payment window makes it, and a new client (its code chosen above every code and CodCliente). Both
// sides write to disk with the same durability (WAL, synchronous FULL, BEGIN IMMEDIATE), on a
// private copy of the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "Ambiente.h"
#include "PagamentoDaParcela.h"
#include "PagamentoDireto.h"
#include "SqliteDireto.h"
#include "dados/Definicoes.h"
#include "dados/Pagamentos.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/Money.h"
#include "relogio/Relogio.h"

namespace {

using bancada::parcelaEmAberto;
using benchmark::State;
using namespace std::chrono;
namespace vencimentos = dados::tblVencimentos;

constexpr int kPrestacoes = 12;
constexpr double kValor = 1000.0 / kPrestacoes;  // 83.3333: the amount is never rounded up

year_month_day vencimentoDa(int k) {
  const year_month_day hoje = relogio::hoje();
  return year_month_day{(year_month{hoje.year(), hoje.month()} + months(k)) / day{10}};
}

void planoNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::copiaDeTrabalho(), dados::definicoesDasTabelas());
  const std::int64_t cliente = bancada::clienteDosPlanos();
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

std::string iso(year_month_day d) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return texto;
}

void planoSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::copiaDeTrabalho());
  const std::int64_t cliente = bancada::clienteDosPlanos();
  bancada::ComandoDireto inserir(
      c, "INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) VALUES (?,?,?,0)");
  for (auto _ : state) {
    c.executar("BEGIN IMMEDIATE");
    for (int k = 1; k <= kPrestacoes; ++k) {
      inserir.ligar(1, cliente);
      inserir.ligar(2, iso(vencimentoDa(k)));
      inserir.ligar(3, kValor);
      inserir.executarAteOFim();
    }
    c.executar("COMMIT");
  }
}

// The payment window's own path: janelas::pagarParcelaAtual on the instalment shown (the row
// read again under the write lock, set paid, the payment recorded, committed durably). Between
// iterations (untimed) the instalment is opened again and the client's open instalments are
// read afresh, as the window shows them after a payment.
void pagamentoNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::copiaDeTrabalho(), dados::definicoesDasTabelas());
  const auto [cliente, parcela] = parcelaEmAberto();
  bancada::ConexaoDireta c(bancada::copiaDeTrabalho());
  bancada::DesfazerPagamento desfazer(c);
  const auto mostrar = [&, cliente = cliente, parcela = parcela] {
    auto parcelas = db->OpenRecordset(dados::consultaParcelasEmAberto(cliente));
    parcelas->setBookmark(parcela);
    benchmark::DoNotOptimize(parcelas->Field(0));
    return parcelas;
  };
  auto parcelas = mostrar();
  for (auto _ : state) {
    if (janelas::pagarParcelaAtual(*db, *parcelas) != janelas::ResultadoDoPagamento::Registrado) {
      state.SkipWithError("a parcela não estava em aberto como mostrada");
      break;
    }
    state.PauseTiming();
    desfazer(parcela);
    parcelas = mostrar();
    state.ResumeTiming();
  }
}

// The same transaction bare: the instalment read under the write lock, set paid, the payment
// inserted, committed.
void pagamentoSqlite(State& state) { bancada::pagarDireto(state, false); }

void clienteNovoNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::copiaDeTrabalho(), dados::definicoesDasTabelas());
  const auto clientes = db->OpenRecordset(dados::tblClientes::tabela);
  for (auto _ : state) {
    clientes->AddNew();
    clientes->SetField(dados::tblClientes::Nome, "Cliente da bancada");
    clientes->Update();
  }
}

// The store's own numbering, which alone would give a deleted client's code again.
void clienteNovoSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::copiaDeTrabalho());
  bancada::ComandoDireto inserir(c, "INSERT INTO tblClientes (Nome) VALUES ('Cliente da bancada')");
  for (auto _ : state) {
    c.executar("BEGIN IMMEDIATE");
    inserir.executarAteOFim();
    c.executar("COMMIT");
  }
}

BENCHMARK(planoNosso)->Name("7_plano_de_12/nosso")->UseRealTime();
BENCHMARK(planoSqlite)->Name("7_plano_de_12/sqlite")->UseRealTime();
BENCHMARK(pagamentoNosso)->Name("7_pagamento_da_janela/nosso")->UseRealTime();
BENCHMARK(pagamentoSqlite)->Name("7_pagamento_da_janela/sqlite")->UseRealTime();
BENCHMARK(clienteNovoNosso)->Name("7_cliente_novo/nosso")->UseRealTime();
BENCHMARK(clienteNovoSqlite)->Name("7_cliente_novo/sqlite")->UseRealTime();

}  // namespace
