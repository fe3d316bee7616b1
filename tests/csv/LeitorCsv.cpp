/*
 * Splits CSV text into rows in a single pass, one character at a time. A quote state decides
 * whether separators are data, and a flag remembers that a row has begun even when its fields are
 * empty.
 */
#include "LeitorCsv.h"

#include <stdexcept>

namespace apoio {

LinhasCsv lerCsv(const std::string& texto) {
  LinhasCsv linhas;
  std::vector<std::string> linha;
  std::string campo;
  bool citado = false, algo = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (citado) {
      if (c == '"' && i + 1 < texto.size() && texto[i + 1] == '"') {
        campo += '"';
        ++i;
      } else if (c == '"') {
        citado = false;
      } else {
        campo += c;
      }
      continue;
    }
    // A quote opens a quoted field only while the field is empty; later it is plain text.
    if (c == '"' && campo.empty()) {
      citado = algo = true;
    } else if (c == ';') {
      linha.push_back(std::move(campo));
      campo.clear();
      algo = true;
    } else if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
      continue;
    } else if (c == '\n') {
      linha.push_back(std::move(campo));
      campo.clear();
      linhas.push_back(std::move(linha));
      linha.clear();
      algo = false;
    } else {
      campo += c;
      algo = true;
    }
  }
  if (citado) throw std::runtime_error("aspas sem fim no CSV");
  // Keeps a last row without a line break: "a;" gives "a" and "".
  if (algo || !campo.empty()) {
    linha.push_back(std::move(campo));
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

}  // namespace apoio
