// Each working window from load to shown, offscreen, on the file given: what grows with the
// table should be the navigators' key read and nothing else.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Ambiente.h"
#include "Janelas.h"
#include "SqliteDireto.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"
#include "janelas/frmClientes.h"
#include "janelas/frmPagamentos.h"
#include "janelas/frmParcelas.h"
#include "janelas/frmReceber.h"

namespace {

using benchmark::State;

template <typename Janela, typename... Argumentos>
void abrir(State& state, Argumentos&... argumentos) {
  bancada::usarBanco(bancada::banco());
  for (auto _ : state) {
    auto janela = std::make_unique<Janela>(argumentos...);
    janela->show();
    bancada::esvaziarEventos();
    // Closing is not part of opening.
    state.PauseTiming();
    janela.reset();
    bancada::esvaziarEventos();
    state.ResumeTiming();
  }
  bancada::falharSePerguntou(state);
}

void frmClientes(State& state) {
  // Start-up holds the program-wide handle; the window only borrows it.
  const auto dbPrincipal = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
  engine::Database& db = *dbPrincipal;
  abrir<janelas::frmClientes>(state, db);
}

void frmParcelas(State& state) { abrir<janelas::frmParcelas>(state); }
void frmPagamentos(State& state) { abrir<janelas::frmPagamentos>(state); }
void frmReceber(State& state) { abrir<janelas::frmReceber>(state); }

// What each window must do at least: read the keys of every client.
void chavesSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::banco());
  for (auto _ : state) {
    std::vector<std::int64_t> chaves;
    bancada::ComandoDireto q(c, "SELECT rowid FROM tblClientes ORDER BY rowid");
    while (q.passo()) chaves.push_back(q.inteiro(0));
    benchmark::DoNotOptimize(chaves.data());
  }
}

BENCHMARK(frmClientes)->Name("6_abrir_janela/frmClientes")->UseRealTime();
BENCHMARK(frmParcelas)->Name("6_abrir_janela/frmParcelas")->UseRealTime();
BENCHMARK(frmPagamentos)->Name("6_abrir_janela/frmPagamentos")->UseRealTime();
BENCHMARK(chavesSqlite)->Name("6_abrir_janela/sqlite")->UseRealTime();

// "Receber Parcelas" reads the keys and then the first client's open instalments.
void chavesEParcelasSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::banco());
  for (auto _ : state) {
    std::vector<std::int64_t> chaves;
    bancada::ComandoDireto q(c, "SELECT rowid FROM tblClientes ORDER BY rowid");
    while (q.passo()) chaves.push_back(q.inteiro(0));
    bancada::ComandoDireto parcelas(c,
                                    "SELECT rowid, CodCliente, dtVencimento, Valor, Pagou FROM "
                                    "tblVencimentos WHERE CodCliente=? AND Pagou=0 ORDER BY "
                                    "dtVencimento");
    parcelas.ligar(1, chaves.empty() ? std::int64_t{0} : chaves.front());
    double soma = 0;
    while (parcelas.passo()) soma += sqlite3_column_double(parcelas.get(), 3);
    benchmark::DoNotOptimize(soma);
  }
}

BENCHMARK(frmReceber)->Name("6_abrir_janela/frmReceber")->UseRealTime();
BENCHMARK(chavesEParcelasSqlite)->Name("6_abrir_janela/sqlite_com_parcelas")->UseRealTime();

}  // namespace
