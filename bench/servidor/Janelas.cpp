// The program's start-up and each working window from load to shown, offscreen, on the server
// named by the "zelmora.servidor" beside the program: what grows with the table should be the
// navigators' key read and nothing else.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "Module1.h"
#include "PgDireto.h"
#include "ServidorDaBancada.h"
#include "dados/Caminho.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"
#include "frmMain.h"
#include "janelas/frmClientes.h"
#include "janelas/frmPagamentos.h"
#include "janelas/frmParcelas.h"
#include "ui/MsgBox.h"

namespace {

using benchmark::State;
namespace servidor = bancada::servidor;

std::string g_pergunta;

// The program's folder holds only "zelmora.servidor"; any message box is a failure of the
// measurement (nothing here should ask the user anything) and is answered at once.
void usarServidor(bool pequeno = false) {
  dados::fixarPastaDoPrograma(servidor::pastaDoPrograma(pequeno));
  g_pergunta.clear();
  ui::fixarRespondedor([](const ui::Pergunta& p) {
    g_pergunta = p.texto.toStdString();
    return p.botoes == ui::Botoes::YesNo ? ui::Resposta::No : ui::Resposta::OK;
  });
}

void falharSePerguntou(State& state) {
  if (!g_pergunta.empty()) state.SkipWithError(("a janela perguntou: " + g_pergunta).c_str());
}

// The main window's load as `main` runs it (the server named, its tables checked, the
// program-wide handles opened) until it is shown and the event queue is empty.
void partida(State& state, bool pequeno) {
  usarServidor(pequeno);
  for (auto _ : state) {
    auto janela = std::make_unique<shell::frmMain>();
    if (!janela->Load()) {
      state.SkipWithError("a partida falhou");
      break;
    }
    janela->show();
    QCoreApplication::processEvents();
    // Ending the program is not part of starting it.
    state.PauseTiming();
    janela.reset();
    Module1::liberar();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  falharSePerguntou(state);
}

void partidaNoServidor(State& state) { partida(state, false); }
void partidaCom10Clientes(State& state) { partida(state, true); }

template <typename Janela, typename... Argumentos>
void abrir(State& state, Argumentos&... argumentos) {
  usarServidor();
  for (auto _ : state) {
    auto janela = std::make_unique<Janela>(argumentos...);
    janela->show();
    QCoreApplication::processEvents();
    // Closing is not part of opening.
    state.PauseTiming();
    janela.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  falharSePerguntou(state);
}

void frmClientes(State& state) {
  // Start-up holds the program-wide handle, opened by the program's rule; the window borrows it.
  usarServidor();
  const auto dbPrincipal =
      engine::OpenDatabase(dados::caminhoDoBanco(), dados::definicoesDasTabelas());
  engine::Database& db = *dbPrincipal;
  abrir<janelas::frmClientes>(state, db);
}

void frmParcelas(State& state) { abrir<janelas::frmParcelas>(state); }
void frmPagamentos(State& state) { abrir<janelas::frmPagamentos>(state); }

// What each window must do at least: read the key of every client.
void chavesLibpq(State& state) {
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg q(c, "SELECT \"Código\" FROM \"tblClientes\" ORDER BY \"Código\"");
  for (auto _ : state) {
    std::vector<std::int64_t> chaves;
    const bancada::ResultadoPg r = q.executar({}, true);
    for (int i = 0; i < PQntuples(r.get()); ++i)
      chaves.push_back(bancada::inteiroBinario(r.get(), i));
    benchmark::DoNotOptimize(chaves.data());
  }
}

BENCHMARK(partidaNoServidor)->Name("1a_partida/frmMain")->UseRealTime();
BENCHMARK(partidaCom10Clientes)->Name("1a_partida/10_clientes")->UseRealTime();
BENCHMARK(frmClientes)->Name("6_abrir_janela/frmClientes")->UseRealTime();
BENCHMARK(frmParcelas)->Name("6_abrir_janela/frmParcelas")->UseRealTime();
BENCHMARK(frmPagamentos)->Name("6_abrir_janela/frmPagamentos")->UseRealTime();
BENCHMARK(chavesLibpq)->Name("6_abrir_janela/libpq")->UseRealTime();

}  // namespace
