#pragma once

#include <cstdint>
#include <string>

namespace ferramentas::gerador {

// splitmix64, written out rather than taken from <random>: the standard distributions are not
// specified bit for bit, and the same seed must give the same file with any library.
class Sorteio {
 public:
  explicit Sorteio(std::uint64_t semente) : estado_(semente) {}

  std::uint64_t proximo() {
    std::uint64_t z = (estado_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // 0 to n - 1
  std::uint32_t ate(std::uint32_t n) {
    return static_cast<std::uint32_t>(((proximo() >> 32) * n) >> 32);
  }
  bool chance(int porCento) { return ate(100) < static_cast<std::uint32_t>(porCento); }

 private:
  std::uint64_t estado_;
};

// One client's fields; the strings keep their buffers from one client to the next, so a
// million clients cost no allocation each.
struct FichaDoCliente {
  std::string nome, endereco, cidade, estado, cep, telefone;
};

void sortearCliente(Sorteio& sorteio, FichaDoCliente& ficha);

}  // namespace ferramentas::gerador
