#pragma once

#include <cstdint>
#include <string>

// Damage as a disk can leave it, made on a real data file for the checks that must find it.
namespace apoio {

// Fills `tabela` of the data file at `caminho` with `linhas` rows of about a hundred bytes
// (`insercao` is the INSERT's head, given the values of row n as "SELECT ... FROM n"), then
// takes `celulas` cells out of the middle of the table's root page, an interior page of its
// tree: the children they pointed to are no longer reached, every key left is still in order,
// and reading the table shows fewer rows with no error. The file must be a file, not a
// server's database, with no other connection open. Returns how many rows are no longer read.
std::int64_t tirarCelulasDaPaginaInterior(const std::string& caminho, const std::string& tabela,
                                          const std::string& insercao, int linhas, int celulas);

// 5,000 clients ("Cliente 00001 ..."), then the interior page's cells of one leaf taken out;
// returns how many clients are no longer read.
std::int64_t esconderClientes(const std::string& caminho);

}  // namespace apoio
