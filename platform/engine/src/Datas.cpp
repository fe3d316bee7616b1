/*
 * Reads days from stored text and writes them back in ISO or Brazilian form. Both readers go by
 * fixed positions: they check length, separators and digits first, then whether the day exists,
 * and give nullopt on any failure.
 */
#include "Datas.h"

#include <charconv>
#include <cstdio>

#include "Decimal.h"

namespace engine::detalhe {
namespace {

std::optional<int> numero(std::string_view texto) {
  int v = 0;
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  // Both tests are needed: ec catches no digits or overflow, and ptr catches a tail, as in "12a",
  // where parsing stops at the "a".
  if (r.ec != std::errc{} || r.ptr != texto.data() + texto.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<Day> diaDeIso(std::string_view texto) {
  texto = semBrancos(texto);
  // A time after the day is dropped unread: "2024-12-10 08:30" becomes "2024-12-10".
  if (texto.size() > 10 && (texto[10] == ' ' || texto[10] == 'T')) texto = texto.substr(0, 10);
  if (texto.size() != 10 || texto[4] != '-' || texto[7] != '-') return std::nullopt;
  // from_chars takes a minus sign, so without this check "-024-12-10" would pass as year -24.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (texto[i] < '0' || texto[i] > '9') return std::nullopt;
  }
  const auto ano = numero(texto.substr(0, 4));
  const auto mes = numero(texto.substr(5, 2));
  const auto dia = numero(texto.substr(8, 2));
  if (!ano || !mes || !dia) return std::nullopt;
  const Day d{std::chrono::year{*ano}, std::chrono::month{static_cast<unsigned>(*mes)},
              std::chrono::day{static_cast<unsigned>(*dia)}};
  // "2023-02-30" has the right shape but is no day of the calendar.
  if (!d.ok()) return std::nullopt;
  return d;
}

std::optional<Day> diaGuardado(std::string_view texto) {
  // The order decides nothing between the two forms: ISO needs a digit where the other has its
  // first slash.
  if (auto iso = diaDeIso(texto)) return iso;
  texto = semBrancos(texto);
  // Exactly ten characters, so unlike the ISO form no time may follow. "10/12/2024" is 10
  // December.
  if (texto.size() != 10 || texto[2] != '/' || texto[5] != '/') return std::nullopt;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
    if (texto[i] < '0' || texto[i] > '9') return std::nullopt;
  }
  const auto dia = numero(texto.substr(0, 2));
  const auto mes = numero(texto.substr(3, 2));
  const auto ano = numero(texto.substr(6, 4));
  if (!ano || !mes || !dia) return std::nullopt;
  const Day d{std::chrono::year{*ano}, std::chrono::month{static_cast<unsigned>(*mes)},
              std::chrono::day{static_cast<unsigned>(*dia)}};
  if (!d.ok()) return std::nullopt;
  return d;
}

}  // namespace engine::detalhe

namespace engine {

// Zero padding makes the texts sort as the days do, for years 0 to 9999.
std::string isoDate(Day dia) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(dia.year()),
                static_cast<unsigned>(dia.month()), static_cast<unsigned>(dia.day()));
  return texto;
}

std::string brazilianDate(Day dia) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02u/%02u/%04d", static_cast<unsigned>(dia.day()),
                static_cast<unsigned>(dia.month()), static_cast<int>(dia.year()));
  return texto;
}

}  // namespace engine
