#include "dados/PorExtenso.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dados {
namespace {

constexpr std::array<const char*, 20> kUnidades{
    "",        "um",     "dois",      "três",      "quatro",  "cinco",   "seis",
    "sete",    "oito",   "nove",      "dez",       "onze",    "doze",    "treze",
    "catorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
constexpr std::array<const char*, 10> kDezenas{"",         "",          "vinte",    "trinta",
                                               "quarenta", "cinquenta", "sessenta", "setenta",
                                               "oitenta",  "noventa"};
constexpr std::array<const char*, 10> kCentenas{
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
std::string ateMil(int n) {
  if (n == 100) return "cem";
  std::vector<std::string> partes;
  if (n >= 100) partes.push_back(kCentenas[n / 100]);
  const int resto = n % 100;
  if (resto >= 20) {
    partes.push_back(kDezenas[resto / 10]);
    if (resto % 10) partes.push_back(kUnidades[resto % 10]);
  } else if (resto > 0) {
    partes.push_back(kUnidades[resto]);
  }
  std::string texto;
  for (const std::string& parte : partes) texto += (texto.empty() ? "" : " e ") + parte;
  return texto;
}

struct Escala {
  const char* singular;
  const char* plural;
};
// Index 1 is the thousands, then each power of a thousand above it.
constexpr std::array<Escala, 5> kEscalas{{{"", ""},
                                          {"mil", "mil"},
                                          {"milhão", "milhões"},
                                          {"bilhão", "bilhões"},
                                          {"trilhão", "trilhões"}}};

// 1 and up. The last group takes "e" when it is under a hundred or a whole number of hundreds
// ("mil e duzentos", "mil e um", but "mil duzentos e trinta e quatro").
std::string porExtenso(std::int64_t n) {
  std::vector<int> grupos;  // units first
  for (; n > 0; n /= 1000) grupos.push_back(int(n % 1000));
  std::string texto;
  int ultimoNaoNulo = 0;
  while (grupos[ultimoNaoNulo] == 0) ++ultimoNaoNulo;
  for (int i = int(grupos.size()) - 1; i >= 0; --i) {
    const int g = grupos[i];
    if (g == 0) continue;
    std::string parte;
    if (i == 1 && g == 1)
      parte = "mil";  // never "um mil"
    else if (i == 0)
      parte = ateMil(g);
    else
      parte = ateMil(g) + " " + (g == 1 ? kEscalas[i].singular : kEscalas[i].plural);
    if (!texto.empty()) {
      const bool comE = i == ultimoNaoNulo && (g < 100 || g % 100 == 0);
      texto += comE ? " e " : " ";
    }
    texto += parte;
  }
  return texto;
}

}  // namespace

std::string valorPorExtenso(engine::Money valor) {
  const std::int64_t bruto = valor.tenThousandths();
  const std::string sinal = bruto < 0 ? "menos " : "";
  // Unsigned: the most negative amount has no positive twin in int64.
  const std::uint64_t v = bruto < 0 ? std::uint64_t(-(bruto + 1)) + 1 : std::uint64_t(bruto);
  // Half a centavo and up rounds up; done this way the largest amount does not overflow.
  const auto centavosTotais = std::int64_t(v / 100 + (v % 100 >= 50 ? 1 : 0));
  const std::int64_t reais = centavosTotais / 100;
  const int centavos = int(centavosTotais % 100);

  if (reais == 0 && centavos == 0) return "zero reais";
  std::string texto;
  if (reais > 0) {
    texto = porExtenso(reais);
    // "um milhão de reais", but "um milhão e quinhentos mil reais".
    const bool fromReais = reais >= 1'000'000 && reais % 1'000'000 == 0;
    texto += reais == 1 ? " real" : (fromReais ? " de reais" : " reais");
  }
  if (centavos > 0) {
    if (!texto.empty()) texto += " e ";
    texto += porExtenso(centavos) + (centavos == 1 ? " centavo" : " centavos");
  }
  return sinal + texto;
}

}  // namespace dados
