#pragma once

#include <string>

// The few SQL expressions the fixtures' checks need that the data file (SQLite) and the server
// (PostgreSQL) spell differently. `banco` is what criarBancoVazio returned: a file's path or the
// server's name; the SQL is written for that store.
namespace apoio {

// The values of `expressao` over the rows, joined by `separador` (missing values left out);
// NULL when there is no row.
std::string juntados(const std::string& banco, const std::string& expressao,
                     const std::string& separador = ",");

// A number as text with `casas` decimals: 12.5 -> "12.5000".
std::string comCasas(const std::string& banco, const std::string& expressao, int casas);

// A value as SQLite's quote() writes it: a number as the file keeps it ("7.0", "33.3333"), a
// yes/no as 1 or 0, a text or date in quotes, a missing value as NULL.
std::string citado(const std::string& banco, const std::string& expressao);

// "INSERT INTO tabela (colunas)" for rows that bring their own code (tblClientes' "Código",
// tblVencimentos' rowid), which the server's identity columns take only when told to.
std::string inserirComCodigo(const std::string& banco, const std::string& tabelaEColunas);

// A trigger `nome` that refuses a write with `mensagem`: `quando` is "BEFORE INSERT ON tabela"
// (or UPDATE); `condicao`, an SQL condition that may read the table, limits it (empty: every
// row). semGatilho removes it.
std::string gatilhoQueRecusa(const std::string& banco, const std::string& nome,
                             const std::string& quando, const std::string& mensagem,
                             const std::string& condicao = "");
std::string semGatilho(const std::string& banco, const std::string& nome);

}  // namespace apoio
