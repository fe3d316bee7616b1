#pragma once

#include <filesystem>
#include <string>

// One terminal of the load run: a copy of the program on the server named by the
// "zelmora.servidor" in `pasta`, its windows open offscreen and driven as a clerk would for
// `segundos`: searches by name, clients opened with their status, new clients with a plan,
// payments of the hot set's instalments (which every terminal shares, so that they collide),
// undos of its own payments and the debtors' report now and then. Each action is written to
// `saida` once it ended, with its time and outcome: "acao NOME MICROSSEGUNDOS RESULTADO [...]".
namespace bancada::terminais {

int executarTerminal(const std::filesystem::path& pasta, const std::filesystem::path& saida,
                     int numero, double segundos);

}  // namespace bancada::terminais
