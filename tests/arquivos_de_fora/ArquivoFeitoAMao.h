#pragma once

#include <cstdint>
#include <string>

#include "Fixture.h"

// Data files made by hand in the sqlite3 shell or by another program, not by our tool.
namespace apoio {

// Both tables as a user would write them: the dates as TEXT, amounts as REAL, the paid flag as
// INTEGER, and the client's code as INTEGER PRIMARY KEY without AUTOINCREMENT.
inline constexpr const char* kTabelasFeitasAMao = R"sql(
CREATE TABLE tblClientes ("Código" INTEGER PRIMARY KEY, Nome TEXT, "Endereço" TEXT,
                          Cidade TEXT, Estado TEXT, CEP TEXT, Telefone TEXT);
CREATE TABLE tblVencimentos (CodCliente INTEGER, dtVencimento TEXT, Valor REAL,
                             Pagou INTEGER, Obs TEXT);
)sql";

// A new "zelmora.mdb" in `pasta` made of `sql` alone; returns its path.
std::string criarBancoFeitoAMao(const PastaTemporaria& pasta, const std::string& sql);

// Adds 300 clients to the file of our tool at `caminho` and zeroes the cells of one leaf page of
// tblClientes past the first, as a disk error may: the keys still read, yet those clients can no
// longer be found by their code. Returns the code of the first client lost.
std::int64_t danificarClientes(const std::string& caminho);

// Adds 300 clients to the file of our tool at `caminho`, "Cliente 001" to "Cliente 300", the
// 150th with a name long enough to run over onto pages of its own, and breaks the chain of
// those pages as a disk error may: its key is listed like any other, and whatever reads its
// fields meets the damage. Returns that client's code.
std::int64_t danificarUmCliente(const std::string& caminho);

}  // namespace apoio
