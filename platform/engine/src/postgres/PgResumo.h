#pragma once

#include "PgConexao.h"
#include "engine/Resumo.h"

namespace engine::detalhe {

// PedidoDeResumo as one server statement: the filtered rows aggregated per group in a
// subquery, then each group's row of the group table joined by its key, in key order. The
// day bounds and the filter's value are parameters.
bool resumirNoServidor(PgConexao& conexao, const PedidoDeResumo& pedido,
                       const ReceptorDeResumo& receptor, const Continuar& continuar);

}  // namespace engine::detalhe
