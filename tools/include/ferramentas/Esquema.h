#pragma once

// The data file's tables as this program's tools create them. Declared types tell the engine
// each field's kind: DATE (ISO yyyy-mm-dd text), CURRENCY (REAL reais, 4 places), BOOLEAN (0/1).
// "CURRENCY" alone would give the column SQLite's NUMERIC affinity, which turns a whole amount
// such as 250.0 into the INTEGER 250; "REAL" in the type name keeps every amount a REAL.
namespace ferramentas {

// AUTOINCREMENT: a client's code is never given again, not even after the highest is deleted,
// because a deleted client's instalments stay behind and would pass to the new client.
inline constexpr const char* kEsquemaSql = R"sql(
CREATE TABLE tblClientes (
  "Código"   INTEGER PRIMARY KEY AUTOINCREMENT,
  Nome       TEXT,
  "Endereço" TEXT,
  Cidade     TEXT,
  Estado     TEXT,
  CEP        TEXT,
  Telefone   TEXT
);
CREATE TABLE tblVencimentos (
  CodCliente   INTEGER,
  dtVencimento DATE,
  Valor        CURRENCY REAL,
  Pagou        BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX ixVencimentosClientePagou ON tblVencimentos (CodCliente, Pagou);
)sql";

}  // namespace ferramentas
