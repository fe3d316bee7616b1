#pragma once

#include <chrono>
#include <string>

// Temporaries of the program's whole-or-nothing writes, left behind when the program was
// killed midway: "relatório.csv.parcial-Ab12Cd", "zelmora.mdb.antes-da-versao-1.parcial-4242"
// (with its "-journal"), and "relatório.csv.Ab12Cd" of earlier versions of the program.
namespace arquivos {

// A write still in progress keeps its temporary younger than this.
inline constexpr std::chrono::hours kIdadeDasSobras{1};

// The temporary under which this process writes `destino`: "<destino>.parcial-<pid>".
std::string temporarioDe(const std::string& destino);

// Whether `nome` (a file name, no folder) is one of those temporaries.
bool ehSobra(const std::string& nome);

// Removes from `pasta` those temporaries of this user older than kIdadeDasSobras. Quiet: a
// folder that cannot be read or a file that cannot go is left as it is.
void removerSobras(const std::string& pasta);

}  // namespace arquivos
