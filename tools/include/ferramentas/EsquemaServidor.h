#pragma once

// The tables on a PostgreSQL server, with the same names as in the data file (quoted, so the
// server keeps their case). Client codes come from an identity column, which never gives a
// number twice. The instalments have no key of their own: the hidden "rowid" column is the
// engine's row key there, as SQLite's rowid is in the file, and is never shown as a field.
namespace ferramentas {

inline constexpr const char* kEsquemaServidorSql = R"sql(
CREATE TABLE "tblClientes" (
  "Código"   bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  "Nome"     text,
  "Endereço" text,
  "Cidade"   text,
  "Estado"   text,
  "CEP"      text,
  "Telefone" text
);
CREATE TABLE "tblVencimentos" (
  "CodCliente"   bigint,
  "dtVencimento" date,
  "Valor"        numeric(19,4),
  "Pagou"        boolean NOT NULL DEFAULT false,
  rowid          bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY
);
CREATE INDEX "ixVencimentosClientePagou" ON "tblVencimentos" ("CodCliente", "Pagou");
)sql";

// The tables the program's tools create; a database holding any of them is not empty.
inline constexpr const char* kTabelasDoPrograma[] = {"tblClientes", "tblVencimentos"};

}  // namespace ferramentas
