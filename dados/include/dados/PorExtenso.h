#pragma once

#include <string>

#include "engine/Money.h"

namespace dados {

// An amount in words, as a receipt writes it, rounded to the centavo: "mil e duzentos reais",
// "um real e um centavo", "um milhão de reais", "cinquenta centavos", "zero real" never
// ("zero reais"). Good for every amount the store can hold.
std::string valorPorExtenso(engine::Money valor);

}  // namespace dados
