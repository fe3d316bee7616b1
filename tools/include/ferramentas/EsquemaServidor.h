#pragma once

#include "dados/Esquema.h"

// The tables on a PostgreSQL server, with the same names as in the data file (quoted, so the
// server keeps their case). Client and payment codes come from identity columns, which never
// give a number twice. The instalments have no key of their own: the hidden "rowid" column is
// the engine's row key there, as SQLite's rowid is in the file, and is never shown as a field.
// The schema version, the file's PRAGMA user_version, is the one row of zelmora_versao.
namespace ferramentas {

inline constexpr int kVersaoDoEsquemaServidor = 1;
static_assert(kVersaoDoEsquemaServidor == dados::kVersaoDoEsquema,
              "the server's schema must follow every new version of the file's");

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

// The tables the program's tools create; a database holding any of them is not empty.
inline constexpr const char* kTabelasDoPrograma[] = {"tblClientes", "tblVencimentos",
                                                     "tblPagamentos", "zelmora_versao"};

}  // namespace ferramentas
