#include "Parametros.h"

#include <charconv>

#include "Esquema.h"

namespace engine::detalhe {
namespace {

bool digito(char c) { return c >= '0' && c <= '9'; }
bool letraDeNome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}
// The word t[i, fim) has a dot before or after it, blanks aside: part of a qualified name.
bool juntoDePonto(std::string_view t, std::size_t i, std::size_t fim) {
  while (i > 0 && (t[i - 1] == ' ' || t[i - 1] == '\t' || t[i - 1] == '\n' || t[i - 1] == '\r'))
    --i;
  while (fim < t.size() && (t[fim] == ' ' || t[fim] == '\t' || t[fim] == '\n' || t[fim] == '\r'))
    ++fim;
  return (i > 0 && t[i - 1] == '.') || (fim < t.size() && t[fim] == '.');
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

CondicaoComParametros tirarNumeros(std::string_view t, bool logicosComoNumeros) {
  CondicaoComParametros r;
  if (temParametrosProprios(t)) {
    r.sql = std::string(t);
    return r;
  }
  r.sql.reserve(t.size() + 8);
  // Text is copied in runs, up to each piece that is written otherwise.
  std::size_t copiadoAte = 0;
  std::string_view anterior, antesDaAnterior;  // the last two words met
  const auto trocar = [&](std::size_t de, std::size_t ate, std::string_view por) {
    r.sql.append(t.substr(copiadoAte, de - copiadoAte));
    r.sql.append(por);
    copiadoAte = ate;
  };
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      i = fimDasAspas(t, i);
    } else if (t.substr(i, 2) == "--" || t.substr(i, 2) == "/*") {
      const std::size_t fecho = c == '-' ? t.find('\n', i) : t.find("*/", i + 2);
      i = fecho == std::string_view::npos ? t.size() : fecho + (c == '-' ? 1 : 2);
    } else if (letraDeNome(c)) {
      std::size_t fim = i;
      while (fim < t.size() && (letraDeNome(t[fim]) || digito(t[fim]))) ++fim;
      const std::string_view palavra = t.substr(i, fim - i);
      // "x IS TRUE" tests truth (2 IS TRUE holds, 2 IS 1 does not), and t.False names a field.
      const bool trocavel =
          logicosComoNumeros && !iguaisSemCaixaAscii(anterior, "IS") &&
          !(iguaisSemCaixaAscii(anterior, "NOT") && iguaisSemCaixaAscii(antesDaAnterior, "IS")) &&
          !juntoDePonto(t, i, fim);
      if (trocavel && iguaisSemCaixaAscii(palavra, "TRUE")) {
        trocar(i, fim, "1");
      } else if (trocavel && iguaisSemCaixaAscii(palavra, "FALSE")) {
        trocar(i, fim, "0");
      }
      antesDaAnterior = anterior;
      anterior = palavra;
      i = fim;
    } else if (digito(c)) {
      std::size_t fim = i;
      while (fim < t.size() && digito(t[fim])) ++fim;
      std::int64_t valor = 0;
      const auto lido = std::from_chars(t.data() + i, t.data() + fim, valor);
      const bool inteiro =
          (fim == t.size() || !continuaNumero(t[fim])) && (i == 0 || t[i - 1] != '.');
      if (inteiro && lido.ec == std::errc{} && !(c == '0' && fim - i > 1)) {
        r.numeros.push_back(valor);
        char parametro[24] = {'?'};
        const auto escrito =
            std::to_chars(parametro + 1, parametro + sizeof parametro, r.numeros.size());
        trocar(i, fim,
               std::string_view(parametro, static_cast<std::size_t>(escrito.ptr - parametro)));
      } else {
        // 1.5, 1e3, 0x1F, 007 and numbers too large keep their own spelling
        while (fim < t.size() &&
               (continuaNumero(t[fim]) ||
                ((t[fim] == '+' || t[fim] == '-') && (t[fim - 1] == 'e' || t[fim - 1] == 'E')))) {
          ++fim;
        }
      }
      i = fim;
    } else {
      ++i;
    }
  }
  r.sql.append(t.substr(copiadoAte));
  return r;
}

}  // namespace engine::detalhe
