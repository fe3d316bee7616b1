#pragma once

#include <string>
#include <string_view>

namespace dados {

inline constexpr std::string_view kNomeDoArquivo = "zelmora.mdb";
// Beside the program, it names a PostgreSQL server to use instead of the data file: one libpq
// connection string (lines starting with '#' are comments), never a password.
inline constexpr std::string_view kNomeDoArquivoDoServidor = "zelmora.servidor";

// The store the program opens (engine::OpenDatabase's name): the server of
// "zelmora.servidor" when that file lies in the program's own folder, otherwise the data file
// there. Never the current directory.
std::string caminhoDoBanco();
// The server's name from that file's text (blank when it holds no connection string).
std::string servidorDoArquivo(const std::string& caminhoDoArquivoDoServidor);
// The data file in a given folder; a trailing separator is not doubled.
std::string caminhoDoBanco(std::string_view pasta);

// The folder of the running executable; tests point it at a folder of their own.
std::string pastaDoPrograma();
void fixarPastaDoPrograma(std::string pasta);  // "" gives the real one back

}  // namespace dados
