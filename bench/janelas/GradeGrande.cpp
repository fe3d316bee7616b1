// The instalment grid on a client with 10,000 open instalments: making that client current
// (the grid loads), and scrolling page by page from the first row to the last.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Ambiente.h"
#include "Janelas.h"
#include "SqliteDireto.h"
#include "grid/DBGrid.h"
#include "janelas/PainelProcura.h"
#include "janelas/frmParcelas.h"
#include "relogio/Relogio.h"

namespace {

using benchmark::State;
using namespace std::chrono;

constexpr int kParcelas = 10'000;

std::string iso(year_month_day d) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return texto;
}

// Added once to the working copy: a client with 10,000 open instalments, one a day from today.
std::int64_t clienteDasDezMil() {
  static const std::int64_t codigo = [] {
    bancada::ConexaoDireta c(bancada::copiaDeTrabalho());
    c.executar("BEGIN IMMEDIATE");
    c.executar(
        "INSERT INTO tblClientes (Nome, Cidade, Estado) VALUES ('Crediário D''Ávila', "
        "'São Paulo', 'SP')");
    const std::int64_t cliente = sqlite3_last_insert_rowid(c.db());
    bancada::ComandoDireto inserir(
        c, "INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) VALUES (?,?,?,0)");
    const sys_days hoje{relogio::hoje()};
    for (int k = 0; k < kParcelas; ++k) {
      inserir.ligar(1, cliente);
      inserir.ligar(2, iso(year_month_day{hoje + days(k)}));
      inserir.ligar(3, 99.9);
      inserir.executarAteOFim();
    }
    c.executar("COMMIT");
    return cliente;
  }();
  return codigo;
}

void procurar(janelas::frmParcelas& janela, std::int64_t codigo) {
  janela.painelProcura->txtCodProc->setText(QString::number(codigo));
  janela.painelProcura->cmdProcurar->click();
}

std::unique_ptr<janelas::frmParcelas> janelaAberta() {
  bancada::usarBanco(bancada::copiaDeTrabalho());
  auto janela = std::make_unique<janelas::frmParcelas>();
  janela->show();
  bancada::esvaziarEventos();
  return janela;
}

void abrirGradeNosso(State& state) {
  const std::int64_t cliente = clienteDasDezMil();
  const auto janela = janelaAberta();
  for (auto _ : state) {
    state.PauseTiming();
    procurar(*janela, 1);  // another client, so the grid loads afresh
    bancada::esvaziarEventos();
    state.ResumeTiming();
    procurar(*janela, cliente);
    janela->DBGrid1->viewport()->repaint();
  }
  state.counters["linhas"] = janela->DBGrid1->model()->rowCount();
  bancada::falharSePerguntou(state);
}

void rolarGradeNosso(State& state) {
  // Added before the window opens, so that its client navigator has the new client's key.
  const std::int64_t cliente = clienteDasDezMil();
  const auto janela = janelaAberta();
  procurar(*janela, cliente);
  QScrollBar* barra = janela->DBGrid1->verticalScrollBar();
  long paginas = 0;
  for (auto _ : state) {
    for (int v = 0;; v += barra->pageStep()) {
      barra->setValue(v);
      janela->DBGrid1->viewport()->repaint();
      ++paginas;
      if (v >= barra->maximum()) break;
    }
  }
  state.counters["paginas"] =
      benchmark::Counter(static_cast<double>(paginas), benchmark::Counter::kAvgIterations);
  bancada::falharSePerguntou(state);
}

// The least a grid of these rows must do: every row read once.
void abrirGradeSqlite(State& state) {
  const std::int64_t cliente = clienteDasDezMil();
  bancada::ConexaoDireta c(bancada::copiaDeTrabalho());
  bancada::ComandoDireto q(c, "SELECT * FROM tblVencimentos WHERE CodCliente=? AND Pagou=0");
  for (auto _ : state) {
    q.ligar(1, cliente);
    while (q.passo()) {
      for (int i = 0; i < q.colunas(); ++i) benchmark::DoNotOptimize(q.texto(i));
    }
    q.reiniciar();
  }
}

BENCHMARK(abrirGradeNosso)->Name("8_grade_10000_abrir/nosso")->UseRealTime();
BENCHMARK(abrirGradeSqlite)->Name("8_grade_10000_abrir/sqlite")->UseRealTime();
BENCHMARK(rolarGradeNosso)->Name("8_grade_10000_rolar/nosso")->UseRealTime();

}  // namespace
