#pragma once

#include <functional>
#include <string>

namespace dados {

// Told the pages copied so far and the total, after each step of a copy.
using ProgressoDaCopia = std::function<void(int copiadas, int total)>;

// A consistent copy of the data file `origem` at `destino`, made with SQLite's online backup
// a few pages at a time (writers of `origem` wait only for one step, never for the whole
// copy). The copy is written beside `destino` under another name, readable and writable by
// its owner only, checked with integrity_check, synced and only then renamed to `destino`
// (replacing what was there): `destino` is either the complete copy or as it was.
// std::runtime_error, with the reason in Portuguese, when anything fails.
void copiarBanco(const std::string& origem, const std::string& destino,
                 const ProgressoDaCopia& progresso = {});

}  // namespace dados
