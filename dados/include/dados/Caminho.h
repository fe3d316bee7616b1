#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dados {

inline constexpr std::string_view kNomeDoArquivo = "zelmora.mdb";
// Beside the data file, it names a PostgreSQL server to use instead of the file: one libpq
// connection string (lines starting with '#' are comments), never a password.
inline constexpr std::string_view kNomeDoArquivoDoServidor = "zelmora.servidor";
// The package's shared folder, relative to the folder above the executable's `bin`.
inline constexpr std::string_view kPastaDoPacote = "share/zelmora-financeiro";
// The data folder's name under $XDG_DATA_HOME in an installed copy.
inline constexpr std::string_view kPastaDosDadosDoUsuario = "zelmora-financeiro";

// The store the program opens (engine::OpenDatabase's name): the server of
// "zelmora.servidor" when that file lies in the data folder, otherwise the data file there.
// Never the current directory.
std::string caminhoDoBanco();
// The server's name from that file's text (blank when it holds no connection string).
std::string servidorDoArquivo(const std::string& caminhoDoArquivoDoServidor);
// The data file in a given folder; a trailing separator is not doubled.
std::string caminhoDoBanco(std::string_view pasta);
// "zelmora.servidor" in the data folder (it may not exist).
std::string caminhoDoArquivoDoServidor();

// The folder of the running executable; tests point it at a folder of their own.
std::string pastaDoPrograma();
void fixarPastaDoPrograma(std::string pasta);  // "" gives the real one back

// An installed copy is one with the package's shared folder beside its `bin`, wherever it was
// unpacked; a build or a copy on a pen drive has none and is portable. Decided by the folder
// alone, never by what can be written: root can write anywhere.
std::string pastaDoPacote(const std::filesystem::path& pastaDoExecutavel);  // "" when portable
std::string pastaDoPacote();
bool instalado();

// Where the data lives: the executable's folder in a portable copy; in an installed one
// $XDG_DATA_HOME/zelmora-financeiro, $HOME/.local/share/zelmora-financeiro when the variable
// is unset, empty or not absolute (as the XDG base directory rules say).
std::string pastaDosDados(const std::filesystem::path& pastaDoExecutavel, const char* xdgDataHome,
                          const char* home);
std::string pastaDosDados();

// Makes the installed copy's data folder, owner-only, when it is missing (its parents as
// usual). A portable copy's folder is the program's own and is left as it is. Throws
// std::runtime_error with a message for the user.
void prepararPastaDosDados();

// The empty data file the package ships ("" when this copy has none: portable).
std::string arquivoVazioDoPacote();
// Copies the package's empty data file to `destino`, owner-only from its first byte; refuses
// a `destino` that exists. Throws std::runtime_error with a message for the user.
void copiarArquivoVazio(const std::string& origem, const std::string& destino);

}  // namespace dados
