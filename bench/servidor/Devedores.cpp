// The debtors' report on the server, until the window's list holds its rows, beside the same
// figures asked in plain SQL through bare libpq.
#include "dados/Devedores.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AgregadoDosDevedores.h"
#include "ModeloDeDevedores.h"
#include "PgDireto.h"
#include "ServidorDaBancada.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"
#include "janelas/frmDevedores.h"
#include "relogio/Relogio.h"

namespace {

using benchmark::State;
namespace servidor = bancada::servidor;

void contarDevedores(State& state, std::size_t devedores) {
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

// What the user waits for: the report window built on the program-wide handle and its
// report computed (the progress dialog as the window has it), until its list model holds the
// rows in order and the totals are set. Closing the window is not timed.
void devedoresNosso(State& state) {
  const auto banco = engine::OpenDatabase(servidor::nomeNoMotor(), dados::definicoesDasTabelas());
  std::size_t devedores = 0;
  for (auto _ : state) {
    auto janela = std::make_unique<janelas::frmDevedores>(*banco);
    if (!janela->calcular()) state.SkipWithError("o relatório não foi calculado");
    devedores += static_cast<std::size_t>(janela->modelo->rowCount());
    state.PauseTiming();
    janela.reset();
    state.ResumeTiming();
  }
  contarDevedores(state, devedores);
}

// The baseline: the same figures in plain SQL (bancada::agregadoDosDevedores) on one
// connection, prepared once, every column of every row read.
void devedoresLibpq(State& state) {
  const auto agregado = bancada::agregadoDosDevedores(bancada::Dialeto::postgres, relogio::agora());
  const std::vector<std::optional<std::string>> parametros(agregado.parametros.begin(),
                                                           agregado.parametros.end());
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg q(c, agregado.sql);
  std::size_t devedores = 0;
  for (auto _ : state) {
    const bancada::ResultadoPg r = q.executar(parametros);
    for (int linha = 0; linha < PQntuples(r.get()); ++linha) {
      ++devedores;
      for (int coluna = 0; coluna < PQnfields(r.get()); ++coluna)
        benchmark::DoNotOptimize(PQgetvalue(r.get(), linha, coluna));
    }
  }
  contarDevedores(state, devedores);
}

std::string iso(engine::Dia d) {
  char t[16];
  std::snprintf(t, sizeof t, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return t;
}

std::string entreAspas(std::string_view nome) {
  std::string s = "\"";
  s.append(nome);
  s += '"';
  return s;
}

// The statement the engine sends for the report's request, written out: the open instalments
// aggregated per client in a subquery (a count and a sum per range, the earliest overdue day,
// a range that takes rows with no due day taking them), then joined with each client's row,
// in code order. Range bounds are parameters.
struct Agregado {
  std::string sql;
  std::vector<std::optional<std::string>> parametros;
};

Agregado instrucaoDoMotor(const engine::PedidoDeResumo& p) {
  Agregado a;
  const std::string data = "v." + entreAspas(p.campoDaData);
  const std::string valor = "v." + entreAspas(p.campoDoValor);
  const auto naFaixa = [&](const engine::FaixaDeDias& f) {
    std::string c = data + " IS NOT NULL";
    if (f.de) {
      a.parametros.push_back(iso(*f.de));
      c += " AND " + data + " >= $" + std::to_string(a.parametros.size());
    }
    if (f.ate) {
      a.parametros.push_back(iso(*f.ate));
      c += " AND " + data + " <= $" + std::to_string(a.parametros.size());
    }
    if (f.semDia) c = data + " IS NULL OR (" + c + ")";
    return " FILTER (WHERE " + c + ")";
  };
  std::string agregados, externos = "a.g", exigida;
  for (const std::string& c : p.camposDoGrupo) externos += ", c." + entreAspas(c);
  for (std::size_t i = 0; i < p.faixas.size(); ++i) {
    const std::string k = std::to_string(i);
    const std::string na = naFaixa(p.faixas[i]);
    agregados += ", count(*)" + na + " AS n" + k + ", sum(" + valor + ")" + na + " AS s" + k;
    externos += ", a.n" + k + ", a.s" + k;
    if (p.faixas[i].comMenorDia) {
      agregados += ", min(" + data + ")" + na + " AS m" + k;
      externos += ", a.m" + k;
    }
    if (static_cast<int>(i) == p.faixaExigida) exigida = " HAVING count(*)" + na + " > 0";
  }
  const std::string grupo = "v." + entreAspas(p.campoDoGrupo);
  a.sql = "SELECT " + externos + " FROM (SELECT " + grupo + " AS g" + agregados + " FROM " +
          entreAspas(p.tabela) + " AS v WHERE v." + entreAspas(p.campoDoFiltro) +
          " = false GROUP BY " + grupo + exigida + ") AS a JOIN " + entreAspas(p.tabelaDoGrupo) +
          " AS c ON c." + entreAspas(p.chaveDoGrupo) + " = a.g ORDER BY a.g";
  return a;
}

// A floor, not the target: the engine's own statement on one connection, prepared once;
// every column of every row read.
void devedoresMesmaInstrucao(State& state) {
  const engine::Dia hoje{std::chrono::floor<std::chrono::days>(relogio::agora())};
  const Agregado agregado =
      instrucaoDoMotor(dados::pedidoDeDevedores(engine::Dia{std::chrono::sys_days{hoje}}, hoje));
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg q(c, agregado.sql);
  std::size_t devedores = 0;
  for (auto _ : state) {
    const bancada::ResultadoPg r = q.executar(agregado.parametros);
    for (int linha = 0; linha < PQntuples(r.get()); ++linha) {
      ++devedores;
      for (int coluna = 0; coluna < PQnfields(r.get()); ++coluna)
        benchmark::DoNotOptimize(PQgetvalue(r.get(), linha, coluna));
    }
  }
  contarDevedores(state, devedores);
}

BENCHMARK(devedoresNosso)
    ->Name("10_relatorio_de_devedores/nosso")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(devedoresLibpq)
    ->Name("10_relatorio_de_devedores/libpq")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(devedoresMesmaInstrucao)
    ->Name("10_relatorio_de_devedores/mesma_instrucao")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
