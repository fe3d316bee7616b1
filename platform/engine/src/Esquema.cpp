/*
 * Compares and quotes the names of tables and fields, maps declared column types to field kinds,
 * and prepares the SELECT texts kept with each table. Case folding touches ASCII letters only, so
 * the bytes of UTF-8 names pass through unchanged and the locale plays no part.
 */
#include "Esquema.h"

#include <algorithm>

namespace engine::detalhe {

std::string maiusculasAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

std::string entreAspas(std::string_view nome) {
  std::string s = "\"";
  for (char c : nome) {
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
  return s;
}

bool iguaisSemCaixaAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto baixa = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return baixa(x) == baixa(y);
         });
}

// The order of the tests decides when several substrings match: "FLOATING POINT" is Integer, since
// INT is tried before FLOA. A type that matches nothing, or an empty one, is Text.
FieldKind tipoDeclarado(std::string_view declarado) {
  const std::string t = maiusculasAscii(declarado);
  const auto tem = [&t](const char* parte) { return t.find(parte) != std::string::npos; };
  if (tem("DATE") || tem("TIME")) return FieldKind::Date;
  if (tem("CURRENCY") || tem("MONEY") || tem("DECIMAL") || tem("NUMERIC")) {
    return FieldKind::Currency;
  }
  if (tem("BOOL") || tem("YESNO") || tem("BIT")) return FieldKind::Boolean;
  if (tem("INT")) return FieldKind::Integer;
  if (tem("REAL") || tem("FLOA") || tem("DOUB")) return FieldKind::Real;
  return FieldKind::Text;
}

// Needs nome, campos and colunaRowid filled in first, and must run again if they change.
void montarLeituras(Tabela& t) {
  std::string campos;
  for (std::size_t i = 0; i < t.campos.size(); ++i) {
    if (i) campos += ", ";
    campos += entreAspas(t.campos[i].nome);
  }
  const std::string tabela = entreAspas(t.nome);
  t.leituras.linhaPorChave =
      "SELECT " + campos + " FROM " + tabela + " WHERE " + t.colunaRowid + " = ?1";
  // The rowid comes first here, so field i is column i + 1, whereas in linhaPorChave it is column
  // i. The text ends at WHERE and is not valid SQL until a condition is added.
  t.leituras.consulta = "SELECT " + t.colunaRowid + ", " + campos + " FROM " + tabela + " WHERE ";
}

int indiceDoCampo(const std::vector<Campo>& campos, std::string_view nome) {
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (iguaisSemCaixaAscii(campos[i].nome, nome)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine::detalhe
