#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Database.h"

// The data file's tables as CSV files a spreadsheet opens (dados::EscritorCsv).
namespace dados {

struct ArquivosDaExportacao {
  std::string clientes;    // "<pasta>/zelmora-clientes-2026-12-22.csv"
  std::string parcelas;    // "<pasta>/zelmora-parcelas-2026-12-22.csv"
  std::string pagamentos;  // "<pasta>/zelmora-pagamentos-2026-12-22.csv"
};
ArquivosDaExportacao arquivosDaExportacao(const std::string& pasta,
                                          std::chrono::year_month_day dia);

// Every row of `tabela` (tblClientes, tblVencimentos or tblPagamentos) in key order, every field in
// the file's order under a heading row, written whole to `caminho` or not at all. `andamento` is
// told the rows written so far; stopping it leaves `caminho` as it was. Returns the rows written;
// std::runtime_error (or EngineError) naming the file on failure.
std::int64_t exportarTabela(engine::Database& db, std::string_view tabela,
                            const std::string& caminho, const engine::Progress& andamento = {});

}  // namespace dados
