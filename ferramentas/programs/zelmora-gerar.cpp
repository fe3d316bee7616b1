// zelmora-gerar [--clientes N] [--parcelas-por-cliente K] CAMINHO
// A new data file full of made-up clients and instalments, for measuring the program at a
// large shop's scale.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "ferramentas/Gerador.h"

namespace {

// Turns the command line into one call to gerarBancoGrande and reports what it made and how fast.
// lerArgumentos gives either complete arguments or nothing, in which case main prints kUso on
// stderr and exits with 2. Upper limits and an existing path are left to the generator, whose
// exceptions become exit code 1.
constexpr const char* kUso =
    "uso: zelmora-gerar [--clientes N] [--parcelas-por-cliente K] CAMINHO\n"
    "  cria CAMINHO (que não pode existir) com N clientes (1000000) e, em média,\n"
    "  K parcelas por cliente (5): pagas, vencidas e a vencer.\n";

// The whole text must be a number: "12x" stops before the end, an empty text or one too large for
// Inteiro sets erro, and "-5" fails the sign test; each gives nullopt.
template <typename Inteiro>
std::optional<Inteiro> inteiro(std::string_view texto) {
  Inteiro valor{};
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc() || fim != texto.data() + texto.size() || valor < 0) return std::nullopt;
  return valor;
}

struct Argumentos {
  std::int64_t clientes = 1'000'000;
  int parcelasPorCliente = 5;
  std::string caminho;
};

std::optional<Argumentos> lerArgumentos(int argc, char** argv) {
  Argumentos a;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option in last place has no value to take, so it falls through to the branch for unknown
    // options and is refused.
    const bool temValor = i + 1 < argc;
    if (arg == "--clientes" && temValor) {
      const auto n = inteiro<std::int64_t>(argv[++i]);
      if (!n) return std::nullopt;
      a.clientes = *n;
    } else if (arg == "--parcelas-por-cliente" && temValor) {
      const auto k = inteiro<int>(argv[++i]);
      if (!k) return std::nullopt;
      a.parcelasPorCliente = *k;
    } else if (arg.starts_with("-") || !a.caminho.empty()) {
      return std::nullopt;
    } else {
      a.caminho = arg;
    }
  }
  if (a.caminho.empty()) return std::nullopt;
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Argumentos> a = lerArgumentos(argc, argv);
  if (!a) {
    std::fputs(kUso, stderr);
    return 2;
  }
  try {
    const ferramentas::ResumoDaGeracao r =
        ferramentas::gerarBancoGrande(a->caminho, a->clientes, a->parcelasPorCliente);
    const double linhas = static_cast<double>(r.clientes + r.parcelas);
    // A run too short to measure would divide by zero; the plain row count is shown then.
    std::printf("%s: %lld clientes e %lld parcelas em %.1f s (%.0f linhas por segundo)\n",
                a->caminho.c_str(), static_cast<long long>(r.clientes),
                static_cast<long long>(r.parcelas), r.segundos,
                r.segundos > 0 ? linhas / r.segundos : linhas);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelmora-gerar: %s\n", e.what());
    return 1;
  }
}
