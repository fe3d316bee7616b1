#pragma once

#include <string>
#include <string_view>

namespace arquivos {

// A path or a name as the program's messages show it: between double quotes.
inline std::string citado(std::string_view nome) {
  std::string texto;
  texto.reserve(nome.size() + 2);
  texto += '"';
  texto += nome;
  texto += '"';
  return texto;
}

}  // namespace arquivos
