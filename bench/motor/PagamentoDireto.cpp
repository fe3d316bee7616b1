/*
 * Pays one instalment in bare SQL on the working copy, undoes it, and picks the rows that
 * benchmarks work on. pagarDireto takes its instalment from parcelaEmAberto, pays it in one
 * transaction per iteration, then calls DesfazerPagamento so that the next iteration finds it open
 * again.
 */
#include "PagamentoDireto.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "Ambiente.h"
#include "SqliteDireto.h"
#include "dados/Pagamentos.h"
#include "relogio/Relogio.h"

namespace bancada {

std::pair<std::int64_t, std::int64_t> parcelaEmAberto() {
  ConexaoDireta c(copiaDeTrabalho());
  ComandoDireto q(c, "SELECT CodCliente, rowid FROM tblVencimentos WHERE Pagou=0 LIMIT 1");
  if (!q.passo()) throw std::runtime_error("nenhuma parcela em aberto no arquivo");
  return {q.inteiro(0), q.inteiro(1)};
}

std::int64_t clienteDosPlanos() {
  ConexaoDireta c(copiaDeTrabalho());
  // With codes 1 to 500 and the open instalment belonging to 500, this gives 499.
  ComandoDireto q(c, "SELECT max(\"Código\") FROM tblClientes WHERE \"Código\"<>?");
  q.ligar(1, parcelaEmAberto().first);
  if (!q.passo()) throw std::runtime_error("nenhum outro cliente no arquivo");
  return q.inteiro(0);
}

// The payment removed is the one with the highest rowid, so the undo must run before another is
// recorded.
DesfazerPagamento::DesfazerPagamento(const ConexaoDireta& conexao)
    : reabrir_(conexao, "UPDATE tblVencimentos SET Pagou=0 WHERE rowid=?"),
      apagar_(conexao,
              "DELETE FROM tblPagamentos WHERE rowid=(SELECT max(rowid) FROM tblPagamentos)") {}

void DesfazerPagamento::operator()(std::int64_t parcela) {
  reabrir_.ligar(1, parcela);
  reabrir_.executarAteOFim();
  apagar_.executarAteOFim();
}

void pagarDireto(benchmark::State& state, bool comEncargos) {
  ConexaoDireta c(copiaDeTrabalho());
  const std::int64_t parcela = parcelaEmAberto().second;
  ComandoDireto ler(
      c, "SELECT CodCliente, dtVencimento, Valor, Pagou FROM tblVencimentos WHERE rowid=?");
  ComandoDireto pagar(c, "UPDATE tblVencimentos SET Pagou=1 WHERE rowid=?");
  // Both forms share parameters 1 to 4; 5 and 6 exist only with the charges, hence the second test
  // before binding them.
  ComandoDireto registrar(c, comEncargos
                                 ? "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, "
                                   "PagoEm, Multa, Juros, Forma) VALUES (?,?,?,?,?,?,'Dinheiro')"
                                 : "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, "
                                   "PagoEm) VALUES (?,?,?,?)");
  DesfazerPagamento desfazer(c);
  for (auto _ : state) {
    // Takes the write lock before the read, so no other connection can change Pagou between the
    // check and the update.
    c.executar("BEGIN IMMEDIATE");
    ler.ligar(1, parcela);
    if (!ler.passo() || ler.inteiro(3) != 0) {
      state.SkipWithError("a parcela não está em aberto");
      break;
    }
    const std::int64_t cliente = ler.inteiro(0);
    // Copied because SQLite's column text does not outlive the reset below.
    const std::string vencimento(ler.texto(1));
    const double valor = sqlite3_column_double(ler.get(), 2);
    // Left on its row, the statement would keep a read open past the COMMIT.
    ler.reiniciar();
    pagar.ligar(1, parcela);
    pagar.executarAteOFim();
    registrar.ligar(1, cliente);
    registrar.ligar(2, vencimento);
    registrar.ligar(3, valor);
    registrar.ligar(4, dados::textoDoInstante(relogio::agora()));
    if (comEncargos) {
      // A valor of 100 gives a Multa of 2 and Juros of 1.
      registrar.ligar(5, valor * 0.02);
      registrar.ligar(6, valor * 0.01);
    }
    registrar.executarAteOFim();
    c.executar("COMMIT");
    state.PauseTiming();
    desfazer(parcela);
    state.ResumeTiming();
  }
}

}  // namespace bancada
