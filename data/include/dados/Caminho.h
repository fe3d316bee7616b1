#pragma once

#include <string>
#include <string_view>

namespace dados {

inline constexpr std::string_view kNomeDoArquivo = "zelmora.mdb";

// The data file always lies in the program's own folder: never the current directory.
std::string caminhoDoBanco();
// The same rule for a given folder; a trailing separator is not doubled.
std::string caminhoDoBanco(std::string_view pasta);

// The folder of the running executable; tests point it at a folder of their own.
std::string pastaDoPrograma();
void fixarPastaDoPrograma(std::string pasta);  // "" gives the real one back

}  // namespace dados
