#include "Contem.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detalhe {
namespace {

// Every code point of the Basic Multilingual Plane mapped to its folded form, built once from
// the C library's Unicode tables. The C.UTF-8 locale is asked for by name, so the folding is
// the same whatever locale the process runs under (the "C" locale would fold ASCII only).
class TabelaDeCaixa {
 public:
  TabelaDeCaixa() {
    locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (unicode == static_cast<locale_t>(0)) {
      unicode = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
    }
    locale_ = unicode;
    for (std::uint32_t c = 0; c < tabela_.size(); ++c) {
      tabela_[c] = static_cast<char16_t>(dobrarSemLocale(c));
    }
    if (locale_ != static_cast<locale_t>(0)) {
      for (std::uint32_t c = 0x80; c < tabela_.size(); ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::uint32_t dobrado = dobrarPeloLocale(c);
        if (dobrado <= 0xFFFF) tabela_[c] = static_cast<char16_t>(dobrado);
      }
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

  // The alphabets our clients' names are written in, for a system without the C.UTF-8
  // locale: Latin-1, Latin Extended-A, Greek and Cyrillic capitals.
  static std::uint32_t dobrarSemLocale(std::uint32_t c) {
    const auto entre = [c](std::uint32_t a, std::uint32_t b) { return c >= a && c <= b; };
    if (entre('A', 'Z') || (entre(0xC0, 0xDE) && c != 0xD7)) return c + 0x20;
    if (entre(0x100, 0x137) || entre(0x14A, 0x177)) return c | 1u;
    if ((entre(0x139, 0x148) || entre(0x179, 0x17E)) && (c & 1u)) return c + 1;
    if (c == 0x178) return 0xFF;
    if (c == 0x17F) return 's';
    if ((entre(0x391, 0x3A9) && c != 0x3A2)) return c + 0x20;
    if (c == 0x3C2) return 0x3C3;
    if (c == 0x386) return 0x3AC;
    if (entre(0x388, 0x38A)) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (entre(0x38E, 0x38F)) return c + 0x3F;
    if (entre(0x410, 0x42F)) return c + 0x20;
    if (entre(0x400, 0x40F)) return c + 0x50;
    return c;
  }

  locale_t locale_ = static_cast<locale_t>(0);
  std::array<char16_t, 0x10000> tabela_{};
};

const TabelaDeCaixa& tabelaDeCaixa() {
  static const TabelaDeCaixa tabela;
  return tabela;
}

// Bytes that do not form valid UTF-8 are kept apart from every real character (in the lone
// surrogate range), so that they only ever match themselves.
constexpr std::uint32_t kByteInvalido = 0xDC00;

// Decodes and folds `texto` into `saida`; the vector keeps its capacity between rows.
void dobrarTexto(const unsigned char* p, const unsigned char* fim, const TabelaDeCaixa& tabela,
                 std::vector<std::uint32_t>& saida) {
  saida.clear();
  while (p < fim) {
    const unsigned char b = *p;
    if (b < 0x80) {
      saida.push_back(b >= 'A' && b <= 'Z' ? b + 32u : b);
      ++p;
      continue;
    }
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
      saida.push_back(kByteInvalido + b);
      ++p;
      continue;
    }
    bool valido = fim - p > continuacoes;
    for (int i = 1; valido && i <= continuacoes; ++i) {
      if ((p[i] & 0xC0) != 0x80)
        valido = false;
      else
        c = (c << 6) | (p[i] & 0x3Fu);
    }
    if (!valido || c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      saida.push_back(kByteInvalido + b);
      ++p;
      continue;
    }
    saida.push_back(tabela.dobrar(c));
    p += continuacoes + 1;
  }
}

// The needle, folded once per statement and kept by SQLite beside the bound parameter, with
// a buffer for each row's folded haystack.
struct Agulha {
  std::vector<std::uint32_t> dobrada;
  std::vector<std::uint32_t> palheiro;
};

bool contemDobrado(const Agulha& a) {
  const auto& h = a.palheiro;
  const auto& n = a.dobrada;
  if (n.empty()) return true;
  if (n.size() > h.size()) return false;
  return std::search(h.begin(), h.end(), n.begin(), n.end()) != h.end();
}

// When every byte of the needle and of the haystack is ASCII there is nothing to decode:
// compare bytes, folding A-Z on the fly.
bool contemAscii(const unsigned char* h, int nh, const std::vector<std::uint32_t>& agulha) {
  const int na = static_cast<int>(agulha.size());
  if (na == 0) return true;
  const unsigned char primeira = static_cast<unsigned char>(agulha[0]);
  for (int i = 0; i + na <= nh; ++i) {
    unsigned char c = h[i];
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c != primeira) continue;
    int j = 1;
    for (; j < na; ++j) {
      unsigned char d = h[i + j];
      if (d >= 'A' && d <= 'Z') d += 32;
      if (d != agulha[static_cast<std::size_t>(j)]) break;
    }
    if (j == na) return true;
  }
  return false;
}

bool todoAscii(const unsigned char* p, int n) {
  for (int i = 0; i < n; ++i) {
    if (p[i] >= 0x80) return false;
  }
  return true;
}

bool agulhaAscii(const std::vector<std::uint32_t>& a) {
  return std::all_of(a.begin(), a.end(), [](std::uint32_t c) { return c < 0x80; });
}

bool contemCom(Agulha& agulha, const unsigned char* h, int nh) {
  if (agulhaAscii(agulha.dobrada) && todoAscii(h, nh)) return contemAscii(h, nh, agulha.dobrada);
  dobrarTexto(h, h + nh, tabelaDeCaixa(), agulha.palheiro);
  return contemDobrado(agulha);
}

void apagarAgulha(void* p) { delete static_cast<Agulha*>(p); }

void funcaoContem(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  auto* guardada = static_cast<Agulha*>(sqlite3_get_auxdata(ctx, 1));
  std::unique_ptr<Agulha> nova;
  Agulha* agulha = guardada;
  if (agulha == nullptr) {
    nova = std::make_unique<Agulha>();
    const auto* n = sqlite3_value_text(argv[1]);
    const int nn = sqlite3_value_bytes(argv[1]);
    if (n == nullptr) {
      sqlite3_result_error_nomem(ctx);
      return;
    }
    dobrarTexto(n, n + nn, tabelaDeCaixa(), nova->dobrada);
    agulha = nova.get();
  }
  const auto* h = sqlite3_value_text(argv[0]);
  const int nh = sqlite3_value_bytes(argv[0]);
  if (h == nullptr) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  sqlite3_result_int(ctx, contemCom(*agulha, h, nh) ? 1 : 0);
  // Last: SQLite may free the needle inside this very call.
  if (nova) sqlite3_set_auxdata(ctx, 1, nova.release(), apagarAgulha);
}

}  // namespace

int registrarContem(sqlite3* db) {
  tabelaDeCaixa();  // built before the first row, not inside a query
  return sqlite3_create_function_v2(db, kFuncaoContem, 2,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    funcaoContem, nullptr, nullptr, nullptr);
}

}  // namespace engine::detalhe
