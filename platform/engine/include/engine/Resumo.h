#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Moeda.h"
#include "engine/Value.h"

namespace engine {

// A read-only summary that the store works out itself, in one statement over one table: the
// rows where `campoDoFiltro` equals `valorDoFiltro`, grouped by `campoDoGrupo`; for each group
// and each range of days of `campoDaData`, how many rows fall in it, the sum of `campoDoValor`
// and (when asked) the earliest day. Only groups whose key is a row of `tabelaDoGrupo` (by its
// field `chaveDoGrupo`) are given, with that row's `camposDoGrupo`. The date field is read as
// a result set reads a date field (a "dd/mm/yyyy" text is that day). Every name is checked
// against the tables and every value bound: nothing in it is SQL.
//
//   PedidoDeResumo p{.tabela = "tblVencimentos", .campoDoGrupo = "CodCliente", ...};
//   db.summarize(p, [&](const LinhaDeResumo& l) { guardar(l); return true; });
struct FaixaDeDias {
  std::optional<Dia> de;   // from this day on; none: from the earliest
  std::optional<Dia> ate;  // up to this day, inclusive; none: to the latest
  bool comMenorDia = false;
  // Also the rows whose field holds no day at all (missing, a word, an impossible day).
  bool semDia = false;
};

struct PedidoDeResumo {
  std::string tabela;
  std::string campoDoFiltro;
  Value valorDoFiltro;
  std::string campoDoGrupo;
  std::string campoDaData;
  std::string campoDoValor;
  std::vector<FaixaDeDias> faixas;
  // Each row's amount rounded to the centavo before it is added, so that every sum is the sum
  // of the amounts as they are shown.
  bool somarEmCentavos = false;
  // Groups with no row in this range are left out; -1 keeps every group.
  int faixaExigida = -1;
  std::string tabelaDoGrupo;
  std::string chaveDoGrupo;
  std::vector<std::string> camposDoGrupo;
};

struct TotalDaFaixa {
  std::int64_t quantidade = 0;
  Moeda soma;
  // Rows counted in `quantidade` whose amount is no amount (missing, a word): not in `soma`.
  // The amount is read as a result set reads a currency field ("1.234,56" is that amount).
  std::int64_t semValor = 0;
  std::optional<Dia> menorDia;  // only for a range asked comMenorDia, and with a row in it
};

struct LinhaDeResumo {
  Value chave;
  std::vector<Value> campos;  // camposDoGrupo, in their order
  std::vector<TotalDaFaixa> faixas;
};

// Called for each group, in key order; false stops the summary. The receiver may take the
// row's values (its texts moved out): the next group is read into it afresh.
using ReceptorDeResumo = std::function<bool(LinhaDeResumo&)>;
// Called now and then while the store works (on the calling thread), also before the first
// group comes; false stops the summary.
using Continuar = std::function<bool()>;

}  // namespace engine
