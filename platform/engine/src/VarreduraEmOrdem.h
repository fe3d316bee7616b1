#pragma once

#include <cstdint>

namespace engine::detalhe {

// A search that reads a whole table in key order and finds nothing can vouch for what it
// read: a table's B-tree gives its rows in strictly ascending keys, and the cells of a damaged
// page read back as rows whose keys go back (zeroed cells have key 0). The search's contains,
// given each row's key as a third argument (zel_contem(Nome, ?, rowid)), counts the rows here.
struct VarreduraEmOrdem {
  std::int64_t linhas = 0;
  std::int64_t ultima = 0;  // the last key seen, once linhas > 0
  bool recuou = false;

  void recomecar() { *this = VarreduraEmOrdem{}; }
  void ver(std::int64_t chave) {
    if (linhas > 0 && chave <= ultima) recuou = true;
    ultima = chave;
    ++linhas;
  }
  // The scan read `esperadas` rows, every one of them counted and in ascending order.
  // `passos` is the statement's SQLITE_STMTSTATUS_FULLSCAN_STEP: moves of a whole-table scan
  // to its next row, one fewer than the rows it read.
  bool leuTudoEmOrdem(int passos, std::int64_t esperadas) const {
    return !recuou && linhas > 0 && linhas == passos + 1 && linhas == esperadas;
  }
};

}  // namespace engine::detalhe
