#pragma once

#include <cstdint>
#include <vector>

namespace bancada {

// Client codes spread over the whole table, the same sequence for ours and for the baseline,
// so neither is measured on a cache the other warmed.
inline std::vector<std::int64_t> codigosSorteados(std::int64_t maior, std::size_t quantos = 4096) {
  std::vector<std::int64_t> codigos;
  std::uint64_t x = 88172645463325252ULL;
  for (std::size_t i = 0; i < quantos; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    codigos.push_back(1 + static_cast<std::int64_t>(x % static_cast<std::uint64_t>(maior)));
  }
  return codigos;
}

}  // namespace bancada
