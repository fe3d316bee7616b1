#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dados/ListaDeDevedores.h"
#include "engine/Database.h"
#include "engine/Money.h"
#include "relogio/Relogio.h"

namespace dados {

// The overdue amount split by days late, each instalment in its own range.
inline constexpr std::array<const char*, 5> kFaixasDeAtraso = {
    "0 a 30 dias", "31 a 60 dias", "61 a 90 dias", "91 a 180 dias", "Mais de 180 dias"};

struct RelatorioDeDevedores {
  engine::Day hoje;
  ListaDeDevedores devedores;  // largest overdue amount first (ties by code)
  engine::Money totalVencido, totalAVencer;
  std::array<engine::Money, kFaixasDeAtraso.size()> vencidoPorAtraso{};
  engine::Money vencidoSemData;       // overdue with no date, so in none of the ranges
  std::int64_t parcelasSemValor = 0;  // overdue instalments whose amount is no amount
};

// The debtors of the file, in one aggregate query over the open instalments
// (dados::consultaDeDevedores). Every amount is
// read as the register reads it ("1.234,56" is that amount; "abc" or nothing is none and is
// counted apart) and counts rounded to the centavo, as it is shown: each row, range and total
// is the exact sum of the amounts shown, so a list adds up to its totals. Instalments of a
// client no longer in tblClientes are left out. `continuar` is asked now and then (see
// engine::KeepGoing); nullopt when it stopped the work.
std::optional<RelatorioDeDevedores> calcularDevedores(engine::Database& banco,
                                                      relogio::Instante agora,
                                                      const engine::KeepGoing& continuar = {});

}  // namespace dados
