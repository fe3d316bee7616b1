/*
 * Makes up one client at a time from fixed lists of Brazilian names, streets and cities.
 * sortearCliente fills the record it is given, and its choice of city settles the state, the
 * postal code prefix and the area code together so that they agree. The choices come from the
 * caller's Sorteio, which the helpers take by reference so that they share one sequence of draws.
 * Reordering draws, or changing the length or order of a list, therefore changes the clients that
 * a given seed produces.
 */
#include "GeradorDados.h"

#include <array>
#include <string_view>

namespace ferramentas::gerador {
namespace {

// Names as a shop's register holds them: accents, apostrophes, a few typed all in capitals.
constexpr auto kPrenomes = std::to_array<std::string_view>(
    {"Maria",   "José",    "Ana",     "João",      "Antônio",   "Francisca", "Carlos",   "Paulo",
     "Lúcia",   "Luís",    "Márcia",  "Sebastião", "Conceição", "Raimundo",  "Fátima",   "Inês",
     "Jéssica", "André",   "Cláudio", "Mônica",    "Célia",     "Simão",     "Benedito", "Luíza",
     "Vitória", "Joaquim", "Íris",    "Otávio",    "Débora",    "Hélio",     "Ângela",   "Érica",
     "Natália", "Rogério", "Sérgio",  "Tânia",     "Vânia",     "Zélia",     "Irene",    "Pedro",
     "JOÃO",    "MARIA",   "JOSÉ",    "Thaís",     "Caio",      "Letícia",   "Ágata",    "Úrsula"});

constexpr auto kSobrenomes = std::to_array<std::string_view>(
    {"Silva",     "Santos",  "Oliveira",   "Souza",     "Conceição", "Pereira",  "Lima",
     "Gonçalves", "Araújo",  "Ribeiro",    "Magalhães", "D'Ávila",   "D'Angelo", "Sant'Anna",
     "Assunção",  "Brandão", "Falcão",     "Guimarães", "Simões",    "Calçada",  "Damião",
     "Estêvão",   "Fontes",  "Gusmão",     "Hipólito",  "Ícaro",     "Jordão",   "Leão",
     "Monção",    "Nóbrega", "Paixão",     "Quintão",   "Romão",     "Sá",       "Tavares",
     "Uchôa",     "Valadão", "Xavier",     "Zanetti",   "Aragão",    "Bragança", "Cardoso",
     "Dias",      "Évora",   "D'Oliveira", "SILVA",     "SOUZA",     "Mendonça"});

constexpr auto kLigacoes = std::to_array<std::string_view>({"da", "de", "dos", "das", "do", "e"});

constexpr auto kLogradouros =
    std::to_array<std::string_view>({"Rua", "Avenida", "Travessa", "Praça", "Alameda", "Estrada"});

// Some entries bring their own preposition, so that "Rua" and "das Flores" join with a single
// space.
constexpr auto kRuas =
    std::to_array<std::string_view>({"das Flores",           "São João",
                                     "Marechal Deodoro",     "Sete de Setembro",
                                     "Dom Pedro II",         "da Conceição",
                                     "Tiradentes",           "XV de Novembro",
                                     "Padre Antônio Vieira", "Barão do Rio Branco",
                                     "D'Ávila Magalhães",    "Getúlio Vargas",
                                     "Joaquim Nabuco",       "Santo Antônio",
                                     "da Liberdade",         "do Comércio",
                                     "Afonso Pena",          "Castro Alves",
                                     "Olavo Bilac",          "Rui Barbosa",
                                     "Presidente Juscelino", "Nossa Senhora Aparecida",
                                     "Vinte e Um de Abril",  "São Sebastião"});

struct Cidade {
  std::string_view nome, uf, ddd;
  int cepInicial;  // the first two digits of the state's postal codes
};

constexpr auto kCidades = std::to_array<Cidade>({
    {"São Paulo", "SP", "11", 1},
    {"Rio de Janeiro", "RJ", "21", 20},
    {"Belo Horizonte", "MG", "31", 30},
    {"Salvador", "BA", "71", 40},
    {"Fortaleza", "CE", "85", 60},
    {"Recife", "PE", "81", 50},
    {"Porto Alegre", "RS", "51", 90},
    {"Curitiba", "PR", "41", 80},
    {"Goiânia", "GO", "62", 74},
    {"Belém", "PA", "91", 66},
    {"São Luís", "MA", "98", 65},
    {"Maceió", "AL", "82", 57},
    {"João Pessoa", "PB", "83", 58},
    {"Florianópolis", "SC", "48", 88},
    {"Cuiabá", "MT", "65", 78},
    {"Vitória", "ES", "27", 29},
    {"Olho d'Água das Flores", "AL", "82", 57},
    {"Santa Bárbara d'Oeste", "SP", "19", 13},
    {"Ribeirão Preto", "SP", "16", 14},
    {"São João d'Aliança", "GO", "61", 73},
});

// The bound of the draw comes from the list's own type, so adding entries needs no change here.
template <std::size_t N>
std::string_view umDe(Sorteio& s, const std::array<std::string_view, N>& lista) {
  return lista[s.ate(N)];
}

// Pads with zeros on the left and keeps only the lowest digits: 42 in four digits gives "0042",
// 12345 in four gives "2345". digitos may not exceed the 16 places of buffer.
void acrescentarDigitos(std::string& texto, std::uint32_t valor, int digitos) {
  char buffer[16];
  for (int i = digitos - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + valor % 10);
    valor /= 10;
  }
  texto.append(buffer, static_cast<std::size_t>(digitos));
}

// One or two given names and one or two surnames, each surname with its own chance of a particle,
// as in "Maria José da Silva Lima". The two given names are drawn independently and may be equal.
void sortearNome(Sorteio& s, std::string& nome) {
  nome.assign(umDe(s, kPrenomes));
  if (s.chance(40)) {
    nome += ' ';
    nome += umDe(s, kPrenomes);
  }
  const int sobrenomes = 1 + static_cast<int>(s.ate(2));
  for (int i = 0; i < sobrenomes; ++i) {
    nome += ' ';
    if (s.chance(30)) {
      nome += umDe(s, kLigacoes);
      nome += ' ';
    }
    nome += umDe(s, kSobrenomes);
  }
}

void sortearEndereco(Sorteio& s, std::string& endereco) {
  endereco.assign(umDe(s, kLogradouros));
  endereco += ' ';
  endereco += umDe(s, kRuas);
  endereco += ", ";
  // House numbers run from 1 to 3000 and flats from 11 to 200, as in "Rua das Flores, 120 apto.
  // 45".
  endereco += std::to_string(1 + s.ate(3000));
  if (s.chance(20)) {
    endereco += " apto. ";
    endereco += std::to_string(11 + s.ate(190));
  }
}

}  // namespace

void sortearCliente(Sorteio& s, FichaDoCliente& ficha) {
  sortearNome(s, ficha.nome);
  sortearEndereco(s, ficha.endereco);

  const Cidade& cidade = kCidades[s.ate(kCidades.size())];
  ficha.cidade.assign(cidade.nome);
  ficha.estado.assign(cidade.uf);

  // Clearing drops the previous client's text but usually keeps the string's memory, which helps
  // when one record is reused for a million clients.
  ficha.cep.clear();
  // São Paulo's 1 with a draw of 426 gives 1426, written "01426"; the multiplication by 1000
  // leaves the last three digits to the draw.
  acrescentarDigitos(ficha.cep, static_cast<std::uint32_t>(cidade.cepInicial) * 1000 + s.ate(1000),
                     5);
  ficha.cep += '-';
  acrescentarDigitos(ficha.cep, s.ate(1000), 3);

  ficha.telefone.clear();
  ficha.telefone += '(';
  ficha.telefone.append(cidade.ddd.data(), cidade.ddd.size());
  // The fixed 9 opens a nine-digit number: with draws of 42 and 7 a São Paulo phone is "(11)
  // 90042-0007".
  ficha.telefone.append(") 9", 3);
  acrescentarDigitos(ficha.telefone, s.ate(10000), 4);
  ficha.telefone += '-';
  acrescentarDigitos(ficha.telefone, s.ate(10000), 4);
}

}  // namespace ferramentas::gerador
