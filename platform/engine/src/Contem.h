#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::detalhe {

// Our case-folding "contains": letters folded by Unicode's rules (the C library's, under
// C.UTF-8, whatever the process's locale), bytes that are no UTF-8 matching only themselves.

// A needle folded and prepared once, to be asked of many texts.
struct Agulha;
struct ApagaAgulha {
  void operator()(Agulha* a) const;
};
using AgulhaPreparada = std::unique_ptr<Agulha, ApagaAgulha>;
AgulhaPreparada novaAgulha(const unsigned char* agulha, std::size_t bytes);
// True when `palheiro` holds the needle.
bool contem(Agulha& agulha, const unsigned char* palheiro, std::size_t bytes);
// Builds the folding table now (it takes a moment), so that no search waits for it.
void prepararDobras();

// The same test for one pair of texts: true when `palheiro` holds `agulha`.
bool contemSemCaixa(std::string_view palheiro, std::string_view agulha);

// For each character of `agulha`, every code point that folds as it does (itself among them):
// a text of valid UTF-8 holds `agulha` exactly when it holds, one after another, a character of
// each list, since every character folds to one. Nullopt when `agulha` has a byte that is no
// UTF-8 or a NUL, which no such text holds.
std::optional<std::vector<std::vector<std::uint32_t>>> formasDasLetras(std::string_view agulha);

}  // namespace engine::detalhe
