#pragma once

#include <string>
#include <vector>

#include "Conexao.h"
#include "engine/Resumo.h"

namespace engine::detalhe {

// PedidoDeResumo as one SQLite statement: the filtered rows aggregated per group in a
// subquery (which an index on the group field, the date and the amount reads in group order,
// without a sort), then each group's row of the group table found by its key.
bool resumir(Conexao& conexao, const PedidoDeResumo& pedido, const ReceptorDeResumo& receptor,
             const Continuar& continuar);

// The statement's text, for the benchmark that runs the same query on bare SQLite (with
// zel_dia registered); its parameters are limitesDoResumo, in order.
std::string sqlDoResumo(const Conexao& conexao, const PedidoDeResumo& pedido);
// Each range's first and last day, both included, as ISO texts.
std::vector<std::string> limitesDoResumo(const PedidoDeResumo& pedido);

}  // namespace engine::detalhe
