// Receiving at the counter: the list of a client's open instalments with their late charges (what
// "Receber Parcelas" reads for a client), and one instalment received through dados::receber (read
// again under the write lock, set paid, its payment recorded with charges and form, committed
// durably), each beside the same statements on bare SQLite, on a private copy of the file.
#include "dados/Recebimento.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>

#include "Ambiente.h"
#include "PagamentoDireto.h"
#include "SqliteDireto.h"
#include "dados/Definicoes.h"
#include "dados/Pagamentos.h"
#include "engine/Database.h"
#include "relogio/Relogio.h"

namespace {

using bancada::parcelaEmAberto;
using benchmark::State;

constexpr dados::RegraDeEncargos kRegra{200, 100, 0};

void listaNossa(State& state) {
  const auto db = engine::OpenDatabase(bancada::copiaDeTrabalho(), dados::definicoesDasTabelas());
  const std::int64_t cliente = parcelaEmAberto().first;
  for (auto _ : state) {
    auto lista = dados::parcelasAReceber(*db, cliente, relogio::hoje(), kRegra);
    benchmark::DoNotOptimize(lista.data());
  }
}

// The client's open instalments read; the charges are arithmetic on each row.
void listaSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::copiaDeTrabalho());
  const std::int64_t cliente = parcelaEmAberto().first;
  bancada::ComandoDireto ler(c,
                             "SELECT rowid, CodCliente, dtVencimento, Valor, Pagou FROM "
                             "tblVencimentos WHERE CodCliente=? AND Pagou=0 ORDER BY dtVencimento");
  for (auto _ : state) {
    ler.ligar(1, cliente);
    double soma = 0;
    while (ler.passo()) soma += sqlite3_column_double(ler.get(), 3);
    ler.reiniciar();
    benchmark::DoNotOptimize(soma);
  }
}

// One instalment received whole, by dados::receber. Between iterations (untimed) it is opened
// again and the list read afresh, as the window shows it after receiving.
void receberNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::copiaDeTrabalho(), dados::definicoesDasTabelas());
  const auto [cliente, parcela] = parcelaEmAberto();
  bancada::ConexaoDireta c(bancada::copiaDeTrabalho());
  bancada::DesfazerPagamento desfazer(c);
  const auto listar = [&, cliente = cliente, parcela = parcela] {
    for (const auto& p : dados::parcelasAReceber(*db, cliente, relogio::hoje(), kRegra))
      if (p.chave == parcela) return std::vector<dados::ParcelaAReceber>{p};
    throw std::runtime_error("a parcela não está em aberto");
  };
  auto escolhida = listar();
  for (auto _ : state) {
    const auto r =
        dados::receber(*db, escolhida, dados::totalDevido(escolhida), "Dinheiro", relogio::agora());
    if (r.situacao != dados::SituacaoDoRecebimento::Recebido) {
      state.SkipWithError("a parcela não estava em aberto como listada");
      break;
    }
    state.PauseTiming();
    desfazer(parcela);
    escolhida = listar();
    state.ResumeTiming();
  }
}

// The same transaction bare: the instalment read under the write lock, set paid, the payment
// inserted with its charges and form, committed.
void receberSqlite(State& state) { bancada::pagarDireto(state, true); }

BENCHMARK(listaNossa)->Name("11_receber_lista_do_cliente/nosso")->UseRealTime();
BENCHMARK(listaSqlite)->Name("11_receber_lista_do_cliente/sqlite")->UseRealTime();
BENCHMARK(receberNosso)->Name("11_receber_uma_parcela/nosso")->UseRealTime();
BENCHMARK(receberSqlite)->Name("11_receber_uma_parcela/sqlite")->UseRealTime();

}  // namespace
