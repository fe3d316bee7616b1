#pragma once

#include <QStringView>
#include <optional>
#include <string>

// The one grammar of numbers typed the Brazilian way, shared by the readers of Formato.
namespace ui::leitura {

struct NumeroLido {
  bool negativo = false;
  std::string inteiro;  // digits only, grouping dots removed; may be empty (",5")
  std::string fracao;   // digits after the comma
};

enum class Forma {
  Inteiro,  // [sign] digits, dots grouping by three
  Decimal,  // also a comma and decimals, and an "R$" before the digits
};

// Refuses anything else: "1,234.56", "1.2.3", exponents, letters, an empty text.
std::optional<NumeroLido> decompor(QStringView texto, Forma forma);

// "Sim"/"Não" as bound controls show yes/no, and the other spellings people type.
std::optional<bool> lerSimNao(QStringView texto);

}  // namespace ui::leitura
