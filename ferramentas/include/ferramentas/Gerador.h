#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace ferramentas {

struct ResumoDaGeracao {
  std::int64_t clientes = 0;
  std::int64_t parcelas = 0;
  double segundos = 0;
};

// A new data file at `caminho` as the creation tool makes it, holding `clientes` clients with
// `parcelasPorCliente` instalments each on average: paid ones, overdue ones and ones due later
// than `hoje`. The same arguments always give the same rows. The file appears at `caminho` only
// once it is complete; std::runtime_error when `caminho` already exists (it is never replaced)
// or the arguments are out of range.
ResumoDaGeracao gerarBancoGrande(const std::string& caminho, std::int64_t clientes,
                                 int parcelasPorCliente, std::chrono::year_month_day hoje);
// The same around today's date.
ResumoDaGeracao gerarBancoGrande(const std::string& caminho, std::int64_t clientes,
                                 int parcelasPorCliente);

inline constexpr std::int64_t kMaximoDeClientes = 100'000'000;
inline constexpr int kMaximoDeParcelasPorCliente = 1'000;

}  // namespace ferramentas
