#pragma once

#include <string>

#include "dados/Esquema.h"

// The tables on a PostgreSQL server, with the same names as in the data file (quoted, so the
// server keeps their case). Client and payment codes come from identity columns, which never
// give a number twice. The instalments have no key of their own: the hidden "rowid" column is
// the engine's row key there, as SQLite's rowid is in the file, and is never shown as a field.
// The schema version, the file's PRAGMA user_version, is the one row of zelmora_versao.
namespace dados {

// kEsquemaServidorSql makes version 1; the steps of Esquema.h (passosDeAtualizacao, their
// sqlServidor) bring it to the newest, as they bring a file.
inline constexpr int kVersaoDoEsquemaServidor = 1;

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
CREATE TABLE "tblPagamentos" (
  "Código"          bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  "CodCliente"      bigint NOT NULL,
  "dtVencimento"    date,
  "Valor"           numeric(19,4),
  "PagoEm"          text NOT NULL,
  "EstornadoEm"     text,
  "MotivoDoEstorno" text
);
CREATE INDEX "ixPagamentosCliente" ON "tblPagamentos" ("CodCliente");
CREATE INDEX "ixPagamentosPagoEm" ON "tblPagamentos" ("PagoEm");
CREATE INDEX "ixVencimentosPagouVencimento" ON "tblVencimentos" ("Pagou", "dtVencimento", "CodCliente");
CREATE INDEX "ixVencimentosEmAbertoPorCliente"
  ON "tblVencimentos" ("CodCliente", "dtVencimento", "Valor", "Pagou")
  WHERE "Pagou" = false;
CREATE TABLE zelmora_versao (versao integer NOT NULL);
INSERT INTO zelmora_versao VALUES (1);
)sql";

// The whole schema of the newest version: version 1, every later step, the version recorded.
std::string esquemaServidorCompletoSql();
// The steps from version `versao` (exclusive) to the newest, and the version recorded.
std::string passosDoServidorSql(int versao);

// The tables the program's tools create; a database holding any of them is not empty.
inline constexpr const char* kTabelasDoPrograma[] = {"tblClientes", "tblVencimentos",
                                                     "tblPagamentos", "zelmora_versao"};

}  // namespace dados
