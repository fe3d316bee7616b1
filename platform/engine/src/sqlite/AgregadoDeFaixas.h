#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <vector>

#include "engine/Resumo.h"

namespace engine::detalhe {

// The ranges of days of a summary in one aggregate: zel_faixas(data, valor, ?) gives, for
// each range bound to ? with ligarFaixas, how many rows of the group have their date field in
// it (read as a result set reads a date field: "14/03/2025" is that day, "ontem" none), the exact
// sum of `valor` (read as a result set reads a currency field: "1.234,56" is that amount), how
// many have no amount, and the earliest day. One call per row does every
// range, where a FILTER per range would read the date again for each.
inline constexpr const char* kAgregadoDeFaixas = "zel_faixas";
// zel_tem_na_faixa(faixas, k): 1 when range k of zel_faixas' result has a row.
inline constexpr const char* kTemNaFaixa = "zel_tem_na_faixa";

struct FaixaEmDias {
  std::int32_t de, ate;  // days since 1970-01-01, both included
  bool semDia;
};
struct FaixasEmDias : std::vector<FaixaEmDias> {
  bool emCentavos = false;  // each amount rounded to the centavo before it is added
};

FaixasEmDias faixasEmDias(const PedidoDeResumo& pedido);

// Registers both functions on a connection; SQLite's result code.
int registrarFaixas(sqlite3* db);
// Binds the ranges (which must outlive the statement's steps) to parameter `indice`.
int ligarFaixas(sqlite3_stmt* comando, int indice, const FaixasEmDias& faixas);
// The totals of each range (as many as `totais` holds) from zel_faixas' result in `coluna`.
void lerFaixas(sqlite3_stmt* comando, int coluna, std::vector<TotalDaFaixa>& totais);

}  // namespace engine::detalhe
