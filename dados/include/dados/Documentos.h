#pragma once

#include <string>
#include <string_view>

// The Receita Federal's numbers: CPF (11 digits) and CNPJ (14 places, the first 12 digits or,
// since July 2026, capital letters, the last two numeric check digits). Dots, dashes, slashes
// and spaces between the places are allowed; a CNPJ's letters may be typed in lower case.
//
//   dados::cnpjValido("12.ABC.345/01DE-35")   // true
//   dados::tipoDoDocumento("529.982.247-25")  // "CPF"
namespace dados {

// Right check digits, not one digit repeated (111.111.111-11 adds up, and is refused).
bool cpfValido(std::string_view texto);
bool cnpjValido(std::string_view texto);

// An empty (or blank) text, or a valid CPF or CNPJ.
bool documentoValido(std::string_view texto);

// "CPF" or "CNPJ" by the shape of the places (11 digits; 12 letters or digits and 2 digits);
// "" for neither.
std::string tipoDoDocumento(std::string_view texto);

// The places without separators, letters in upper case: "12ABC34501DE35". Empty when the text
// holds anything else.
std::string semSeparadores(std::string_view texto);

}  // namespace dados
