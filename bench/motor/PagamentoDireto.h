#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

#include "SqliteDireto.h"

namespace bancada {

// A client that has open instalments, and one of them.
std::pair<std::int64_t, std::int64_t> parcelaEmAberto();

// The client the plan benchmarks add their instalments to: never parcelaEmAberto's, whose open
// instalments the payment and receiving benchmarks read, so thousands of plans added while
// they are interleaved do not grow what those read.
std::int64_t clienteDosPlanos();

// Between iterations (untimed), a payment made by a benchmark undone on bare SQLite: the
// instalment open again and the payment just recorded removed. Left in place, thousands of
// iterations would give the client thousands of payments, which the receiving list reads.
class DesfazerPagamento {
 public:
  explicit DesfazerPagamento(const ConexaoDireta& conexao);
  void operator()(std::int64_t parcela);

 private:
  ComandoDireto reabrir_, apagar_;
};

// One instalment paid on bare SQLite, the baseline of the payment and receiving windows: read
// under the write lock, set paid, the payment inserted (with the charges and the form when
// `comEncargos`), committed; opened again untimed between iterations.
void pagarDireto(benchmark::State& state, bool comEncargos);

}  // namespace bancada
