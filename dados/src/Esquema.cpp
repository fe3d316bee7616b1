#include "dados/Esquema.h"

#include <array>

namespace dados {
namespace {

// Declared types tell the engine each field's kind: DATE (ISO yyyy-mm-dd text), CURRENCY (REAL
// reais, 4 places), BOOLEAN (0/1). "CURRENCY" alone would give the column SQLite's NUMERIC
// affinity, which turns a whole amount such as 250.0 into the INTEGER 250; "REAL" in the type
// name keeps every amount a REAL.
//
// AUTOINCREMENT: a client's code is never given again, not even after the highest is deleted,
// because a deleted client's instalments stay behind and would pass to the new client.
constexpr const char* kVersaoZero = R"sql(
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

// The payments as they were made: the instalment's due date and amount are copied, not
// referred to, because tblVencimentos has no key of its own and its rows may change later.
// Times are "yyyy-mm-dd hh:mm:ss" text (declared TEXT: the engine's DATE holds a day only), so
// that they sort and compare as text. A code is never given again, as for clients.
// The open-instalments index by due date serves the listings of overdue instalments. The one
// by client holds only open instalments, with everything the debtors' report sums: the report
// reads it alone, in client order, without a sort ("IF NOT EXISTS": an older file that somebody
// gave it by hand is still brought up to date).
constexpr const char* kVersaoUm = R"sql(
CREATE TABLE tblPagamentos (
  "Código"        INTEGER PRIMARY KEY AUTOINCREMENT,
  CodCliente      INTEGER NOT NULL,
  dtVencimento    DATE,
  Valor           CURRENCY REAL,
  PagoEm          TEXT NOT NULL,
  EstornadoEm     TEXT,
  MotivoDoEstorno TEXT
);
CREATE INDEX ixPagamentosCliente ON tblPagamentos (CodCliente);
CREATE INDEX ixPagamentosPagoEm ON tblPagamentos (PagoEm);
CREATE INDEX ixVencimentosPagouVencimento ON tblVencimentos (Pagou, dtVencimento, CodCliente);
CREATE INDEX IF NOT EXISTS ixVencimentosEmAbertoPorCliente
  ON tblVencimentos (CodCliente, dtVencimento, Valor, Pagou)
  WHERE Pagou = 0;
)sql";

// The charges and the form of each payment. Payments recorded before, and those of the
// payment window, which takes neither, have 0 charges and an empty form.
constexpr const char* kVersaoDois = R"sql(
ALTER TABLE tblPagamentos ADD COLUMN Multa CURRENCY REAL NOT NULL DEFAULT 0;
ALTER TABLE tblPagamentos ADD COLUMN Juros CURRENCY REAL NOT NULL DEFAULT 0;
ALTER TABLE tblPagamentos ADD COLUMN Forma TEXT NOT NULL DEFAULT '';
)sql";
constexpr const char* kVersaoDoisServidor = R"sql(
ALTER TABLE "tblPagamentos" ADD COLUMN "Multa" numeric(19,4) NOT NULL DEFAULT 0;
ALTER TABLE "tblPagamentos" ADD COLUMN "Juros" numeric(19,4) NOT NULL DEFAULT 0;
ALTER TABLE "tblPagamentos" ADD COLUMN "Forma" text NOT NULL DEFAULT '';
)sql";

constexpr std::array<PassoDeAtualizacao, 2> kPassos{
    {{1, kVersaoUm, nullptr}, {2, kVersaoDois, kVersaoDoisServidor}}};
static_assert(kPassos.back().paraVersao == kVersaoDoEsquema);

}  // namespace

std::span<const PassoDeAtualizacao> passosDeAtualizacao() { return kPassos; }

std::string esquemaCompletoSql() {
  std::string sql = kVersaoZero;
  for (const PassoDeAtualizacao& passo : kPassos) sql += passo.sql;
  sql += "PRAGMA user_version = " + std::to_string(kVersaoDoEsquema) + ";\n";
  return sql;
}

}  // namespace dados
