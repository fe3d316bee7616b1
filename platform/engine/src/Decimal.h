#pragma once

#include <optional>
#include <string_view>

#include "engine/Money.h"

namespace engine::detalhe {

// "[+-]digits[.digits]" read exactly, rounded half away from zero at the fifth decimal; no
// binary floating point in between, so "1.00005" gives 1.0001 as a person would expect.
std::optional<Money> moedaDeDecimal(std::string_view texto);

// A currency field's stored text: the plain decimal above, or the Brazilian form this program
// shows and its users type ("1.234,56", "12,5", "R$ 1.234,56"): a comma makes the text
// Brazilian, and then dots may only group thousands. "1.234" (no comma) is one real and 234
// thousandths, as before. nullopt for anything else ("abc", "1,2,3", "1.23,4").
std::optional<Money> moedaGuardada(std::string_view texto);

// The shortest text that reads back as `v`, with a dot and never an exponent ("33.3333").
std::string_view textoDeDouble(double v, char (&buffer)[512]);

// Whole numbers in plain decimal text, surrounding blanks allowed.
std::optional<long long> inteiroDeTexto(std::string_view texto);
// A number in locale-free text ("12", "-0.5", "1e3"), surrounding blanks allowed.
std::optional<double> doubleDeTexto(std::string_view texto);

std::string_view semBrancos(std::string_view texto);

}  // namespace engine::detalhe
