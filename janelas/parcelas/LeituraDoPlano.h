#pragma once

#include <QString>
#include <variant>

#include "engine/Money.h"

namespace janelas {

// A plan as typed: how many instalments and the amount of each one.
struct Plano {
  int prestacoes = 0;
  engine::Money valorDaParcela;
};

// Why the typed texts make no plan, and which box to correct.
struct ErroDoPlano {
  enum class Campo { ValorTotal, Prestacoes };
  Campo campo;
  QString mensagem;
};

// Reads "Valor Total" and "No. Prestações" as the user typed them (pt-BR numbers). Every
// instalment gets the total divided by the count, kept to the store's 4 places, with no
// remainder going to any of them. A count of 0 is a plan of no instalments.
std::variant<Plano, ErroDoPlano> lerPlano(const QString& valorTotal, const QString& prestacoes,
                                          int maximoDePrestacoes);

}  // namespace janelas
