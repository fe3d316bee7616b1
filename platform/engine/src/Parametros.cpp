/*
 * Takes the plain whole numbers out of an SQL condition and puts numbered parameters in their
 * place, so conditions that differ only in those numbers share one text. "a = 5 AND b >= 10"
 * becomes "a = ?1 AND b >= ?2" with numbers 5 and 10; parameter ?N belongs to numeros[N - 1].
 * tirarNumeros scans once from left to right, copying quoted pieces, comments and names whole so
 * that digits inside them are left alone.
 */
#include "Parametros.h"

#include <charconv>

namespace engine::detalhe {
namespace {

bool digito(char c) { return c >= '0' && c <= '9'; }
bool letraDeNome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool continuaNumero(char c) { return letraDeNome(c) || digito(c) || c == '.'; }

// Where the quoted piece that opens at `i` ends (one past its closing quote).
std::size_t fimDasAspas(std::string_view t, std::size_t i) {
  const char fecha = t[i] == '[' ? ']' : t[i];
  for (std::size_t k = i + 1; k < t.size(); ++k) {
    if (t[k] != fecha) continue;
    if (fecha != ']' && k + 1 < t.size() && t[k + 1] == fecha) {
      ++k;  // a doubled quote stands for itself
      continue;
    }
    return k + 1;
  }
  // An unclosed quote runs to the end of the text, which also ends the callers' loops.
  return t.size();
}

bool temParametrosProprios(std::string_view t) {
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      i = fimDasAspas(t, i);
    } else if (c == '?' || c == ':' || c == '@' ||
               (c == '$' && (i == 0 || !letraDeNome(t[i - 1])))) {
      return true;
    } else {
      ++i;
    }
  }
  return false;
}

}  // namespace

CondicaoComParametros tirarNumeros(std::string_view t) {
  CondicaoComParametros r;
  // Parameters already in the text could clash with the numbering made here, so such a condition
  // is returned unchanged with no numbers.
  if (temParametrosProprios(t)) {
    r.sql = std::string(t);
    return r;
  }
  r.sql.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const std::size_t fim = fimDasAspas(t, i);
      r.sql.append(t.substr(i, fim - i));
      i = fim;
    } else if (t.substr(i, 2) == "--" || t.substr(i, 2) == "/*") {
      const std::size_t fecho = c == '-' ? t.find('\n', i) : t.find("*/", i + 2);
      const std::size_t fim =
          fecho == std::string_view::npos ? t.size() : fecho + (c == '-' ? 1 : 2);
      r.sql.append(t.substr(i, fim - i));
      i = fim;
    } else if (letraDeNome(c)) {
      // Names are taken whole, which keeps the 2 of "campo2" from being read as a number.
      std::size_t fim = i;
      while (fim < t.size() && (letraDeNome(t[fim]) || digito(t[fim]))) ++fim;
      r.sql.append(t.substr(i, fim - i));
      i = fim;
    } else if (digito(c)) {
      std::size_t fim = i;
      while (fim < t.size() && digito(t[fim])) ++fim;
      std::int64_t valor = 0;
      const auto lido = std::from_chars(t.data() + i, t.data() + fim, valor);
      // The dot before is checked too, because in ".5" the scan reaches the 5 on its own.
      const bool inteiro =
          (fim == t.size() || !continuaNumero(t[fim])) && (i == 0 || t[i - 1] != '.');
      // A lone 0 is replaced, but 007 is not. A minus sign is copied separately, so "-5" becomes
      // "-?1" with the number 5.
      if (inteiro && lido.ec == std::errc{} && !(c == '0' && fim - i > 1)) {
        r.numeros.push_back(valor);
        r.sql += '?';
        r.sql += std::to_string(r.numeros.size());
      } else {
        // 1.5, 1e3, 0x1F, 007 and numbers too large keep their own spelling
        while (fim < t.size() &&
               (continuaNumero(t[fim]) ||
                ((t[fim] == '+' || t[fim] == '-') && (t[fim - 1] == 'e' || t[fim - 1] == 'E')))) {
          ++fim;
        }
        r.sql.append(t.substr(i, fim - i));
      }
      i = fim;
    } else {
      r.sql += c;
      ++i;
    }
  }
  return r;
}

}  // namespace engine::detalhe
