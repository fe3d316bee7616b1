#include "Contem.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::detalhe {
namespace {

// Every code point of the Basic Multilingual Plane mapped to its folded form, built once from
// the C library's Unicode tables. The C.UTF-8 locale (which Debian's libc always ships) is asked
// for by name, so the folding is the same whatever locale the process runs under: the "C"
// locale would fold ASCII only.
class TabelaDeCaixa {
 public:
  TabelaDeCaixa() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {
    for (std::uint32_t c = 0; c < tabela_.size(); ++c) {
      tabela_[c] = static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    }
    if (locale_ == static_cast<locale_t>(0)) return;
    for (std::uint32_t c = 0x80; c < tabela_.size(); ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const std::uint32_t dobrado = dobrarPeloLocale(c);
      if (dobrado <= 0xFFFF) tabela_[c] = static_cast<char16_t>(dobrado);
    }
  }
  ~TabelaDeCaixa() {
    if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
  }

  std::uint32_t dobrar(std::uint32_t c) const {
    if (c < tabela_.size()) return tabela_[c];
    if (locale_ == static_cast<locale_t>(0)) return c;
    return dobrarPeloLocale(c);
  }

 private:
  // Lower of upper: so that variant forms with one capital fold together (ς and σ, ſ and s,
  // the title-case digraphs), as Unicode's case folding does.
  std::uint32_t dobrarPeloLocale(std::uint32_t c) const {
    const wint_t maiuscula = towupper_l(static_cast<wint_t>(c), locale_);
    return static_cast<std::uint32_t>(towlower_l(maiuscula, locale_));
  }

  locale_t locale_;
  std::array<char16_t, 0x10000> tabela_{};
};

const TabelaDeCaixa& tabelaDeCaixa() {
  static const TabelaDeCaixa tabela;
  return tabela;
}

// Bytes that do not form valid UTF-8 are kept apart from every real character (in the lone
// surrogate range), so that they only ever match themselves.
constexpr std::uint32_t kByteInvalido = 0xDC00;

struct Caractere {
  std::uint32_t dobrado;
  int bytes;
};

// The folded character that begins at `p`, before `fim`.
Caractere lerCaractere(const unsigned char* p, const unsigned char* fim,
                       const TabelaDeCaixa& tabela) {
  const unsigned char b = *p;
  if (b < 0x80) return {b >= 'A' && b <= 'Z' ? b + 32u : b, 1};
  std::uint32_t c = 0;
  int continuacoes = 0;
  std::uint32_t minimo = 0;
  if ((b & 0xE0) == 0xC0) {
    c = b & 0x1F, continuacoes = 1, minimo = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    c = b & 0x0F, continuacoes = 2, minimo = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    c = b & 0x07, continuacoes = 3, minimo = 0x10000;
  } else {
    return {kByteInvalido + b, 1};
  }
  if (fim - p <= continuacoes) return {kByteInvalido + b, 1};
  for (int i = 1; i <= continuacoes; ++i) {
    if ((p[i] & 0xC0) != 0x80) return {kByteInvalido + b, 1};
    c = (c << 6) | (p[i] & 0x3Fu);
  }
  if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {kByteInvalido + b, 1};
  return {tabela.dobrar(c), continuacoes + 1};
}

// Decodes and folds `texto` into `saida`.
void dobrarTexto(const unsigned char* p, const unsigned char* fim, const TabelaDeCaixa& tabela,
                 std::vector<std::uint32_t>& saida) {
  saida.clear();
  while (p < fim) {
    const Caractere c = lerCaractere(p, fim, tabela);
    saida.push_back(c.dobrado);
    p += c.bytes;
  }
}

}  // namespace

// The needle, folded once and asked of many texts.
//
// A match can only begin on a byte that begins a character folding to the needle's first
// character: one of a few ASCII letters or UTF-8 first bytes ("ç" and "Ç" both begin with 0xC3;
// "k" also begins KELVIN SIGN's 0xE2). Those bytes, and for a first byte of two the second
// bytes that may follow it (0x87 and 0xA7 after 0xC3, not the 0xA3 of "ã"), are marked once per
// needle, so each row is passed over byte by byte with one look-up and no branch taken, and
// decoded only where a match may begin. Every byte that is ASCII or 0xC0 and above begins a
// character however the bytes before it decode, so no match is missed by starting there.
struct Agulha {
  std::vector<std::uint32_t> dobrada;
  // By byte: which low six bits of the byte after it may follow, when a match may begin there.
  std::array<std::uint64_t, 256> podeComecar{};
  // A needle that begins with a stray continuation byte can match one only where the bytes
  // before it decode to something whole: each row is then decoded from its start, here.
  bool decodificarTudo = false;
  std::vector<std::uint32_t> palheiro;
  // The fewest bytes a match can take: a match cannot begin closer than that to the end.
  std::size_t bytesMinimos = 0;
};

namespace {

// An ASCII character, or a stray byte, matches only one byte; every other folded character is
// matched by characters of two bytes or more, since ASCII folds only to ASCII.
std::size_t bytesMinimosDe(const std::vector<std::uint32_t>& dobrada) {
  std::size_t bytes = 0;
  for (const std::uint32_t c : dobrada) {
    const bool byteSolto = c >= kByteInvalido && c <= kByteInvalido + 0xFF;
    bytes += c < 0x80 || byteSolto ? 1 : 2;
  }
  return bytes;
}

void prepararAgulha(Agulha& a, const TabelaDeCaixa& tabela) {
  if (a.dobrada.empty()) return;
  a.bytesMinimos = bytesMinimosDe(a.dobrada);
  const std::uint32_t primeira = a.dobrada.front();
  if (primeira >= kByteInvalido + 0x80 && primeira <= kByteInvalido + 0xBF) {
    a.decodificarTudo = true;
    return;
  }
  constexpr std::uint64_t kQualquer = ~std::uint64_t{0};
  // A byte of broken UTF-8 matches only itself, whatever follows it.
  if (primeira >= kByteInvalido && primeira <= kByteInvalido + 0xFF) {
    a.podeComecar[primeira - kByteInvalido] = kQualquer;
  }
  for (std::uint32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (tabela.dobrar(c) != primeira) continue;
    if (c < 0x80) {
      a.podeComecar[c] = kQualquer;
    } else if (c < 0x800) {
      a.podeComecar[0xC0 | (c >> 6)] |= std::uint64_t{1} << (c & 0x3F);
    } else {
      a.podeComecar[0xE0 | (c >> 12)] = kQualquer;
    }
  }
  // Past the Basic Multilingual Plane the C library folds one character at a time: any of
  // them may begin a match.
  for (unsigned b = 0xF0; b <= 0xF4; ++b) a.podeComecar[b] = kQualquer;
}

bool contemCom(Agulha& a, const unsigned char* h, int nh) {
  const std::size_t na = a.dobrada.size();
  if (na == 0) return true;
  const TabelaDeCaixa& tabela = tabelaDeCaixa();
  if (a.decodificarTudo) {
    dobrarTexto(h, h + nh, tabela, a.palheiro);
    return std::search(a.palheiro.begin(), a.palheiro.end(), a.dobrada.begin(), a.dobrada.end()) !=
           a.palheiro.end();
  }
  if (static_cast<std::size_t>(nh) < a.bytesMinimos) return false;
  const unsigned char* fim = h + nh;
  const unsigned char* ultimoInicio = fim - a.bytesMinimos;
  for (const unsigned char* inicio = h; inicio <= ultimoInicio; ++inicio) {
    const std::uint64_t seguintes = a.podeComecar[*inicio];
    if (seguintes == 0) continue;
    const unsigned seguinte = inicio + 1 < fim ? inicio[1] & 0x3Fu : 0u;
    if (!((seguintes >> seguinte) & 1u)) continue;
    const unsigned char* p = inicio;
    std::size_t k = 0;
    while (k < na && p < fim) {
      const Caractere c = lerCaractere(p, fim, tabela);
      if (c.dobrado != a.dobrada[k]) break;
      p += c.bytes;
      ++k;
    }
    if (k == na) return true;
  }
  return false;
}

// Which code points fold to each folded character, where more than the character itself do
// ("k": "K" and KELVIN SIGN), or where it does not fold to itself. Past the first two planes
// no character has a case.
class FormasDobradas {
 public:
  static constexpr std::uint32_t kAte = 0x20000;

  explicit FormasDobradas(const TabelaDeCaixa& tabela) : tabela_(tabela) {
    for (std::uint32_t c = 1; c < kAte; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const std::uint32_t dobrado = tabela.dobrar(c);
      if (dobrado != c) outras_[dobrado].push_back(c);
    }
  }

  std::vector<std::uint32_t> de(std::uint32_t dobrado) const {
    std::vector<std::uint32_t> formas;
    if (tabela_.dobrar(dobrado) == dobrado) formas.push_back(dobrado);
    if (const auto it = outras_.find(dobrado); it != outras_.end())
      formas.insert(formas.end(), it->second.begin(), it->second.end());
    return formas;
  }

 private:
  const TabelaDeCaixa& tabela_;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> outras_;
};

}  // namespace

void ApagaAgulha::operator()(Agulha* a) const { delete a; }

AgulhaPreparada novaAgulha(const unsigned char* agulha, std::size_t bytes) {
  AgulhaPreparada a(new Agulha);
  dobrarTexto(agulha, agulha + bytes, tabelaDeCaixa(), a->dobrada);
  prepararAgulha(*a, tabelaDeCaixa());
  return a;
}

bool contem(Agulha& agulha, const unsigned char* palheiro, std::size_t bytes) {
  return contemCom(agulha, palheiro, static_cast<int>(bytes));
}

void prepararDobras() { tabelaDeCaixa(); }

bool contemSemCaixa(std::string_view palheiro, std::string_view agulha) {
  // A search asks the same needle of every row, and preparing it passes over every character
  // of the Basic Multilingual Plane: it is prepared once, for as long as the needle stays.
  thread_local std::string ultima;
  thread_local std::optional<Agulha> preparada;
  if (!preparada || ultima != agulha) {
    preparada.reset();
    Agulha a;
    const auto* n = reinterpret_cast<const unsigned char*>(agulha.data());
    dobrarTexto(n, n + agulha.size(), tabelaDeCaixa(), a.dobrada);
    prepararAgulha(a, tabelaDeCaixa());
    ultima.assign(agulha);
    preparada = std::move(a);
  }
  const auto* h = reinterpret_cast<const unsigned char*>(palheiro.data());
  return contemCom(*preparada, h, static_cast<int>(palheiro.size()));
}

std::optional<std::vector<std::vector<std::uint32_t>>> formasDasLetras(std::string_view agulha) {
  const TabelaDeCaixa& tabela = tabelaDeCaixa();
  static const FormasDobradas formas(tabela);
  std::vector<std::vector<std::uint32_t>> letras;
  const auto* p = reinterpret_cast<const unsigned char*>(agulha.data());
  const auto* fim = p + agulha.size();
  while (p < fim) {
    const Caractere c = lerCaractere(p, fim, tabela);
    if (c.dobrado == 0 || (c.dobrado >= kByteInvalido && c.dobrado <= kByteInvalido + 0xFF))
      return std::nullopt;
    letras.push_back(formas.de(c.dobrado));
    p += c.bytes;
  }
  return letras;
}

}  // namespace engine::detalhe
