#pragma once

#include <string>

#include "Conexao.h"
#include "engine/Resumo.h"

namespace engine::detalhe {

// PedidoDeResumo as one SQLite statement: the filtered rows aggregated per group in a
// subquery (which an index on the group field, the date and the amount reads in group order,
// without a sort) by zel_faixas, then each group's row of the group table found by its key.
bool resumir(Conexao& conexao, const PedidoDeResumo& pedido, const ReceptorDeResumo& receptor,
             const Continuar& continuar);

// The statement's text, for the benchmark that runs the same query on bare SQLite (with
// registrarFaixas on it); its parameter ?1 is the ranges (ligarFaixas), and, when the filter's
// value is not a literal, ?2 that value.
std::string sqlDoResumo(const Conexao& conexao, const PedidoDeResumo& pedido);

}  // namespace engine::detalhe
