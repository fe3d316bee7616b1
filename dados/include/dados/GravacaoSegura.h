#pragma once

// The data layer's files (the CSV export) are written whole or not at all by platform/arquivos.
#include "arquivos/GravacaoSegura.h"

namespace dados {
using arquivos::GravacaoSegura;
using arquivos::mensagemDeFalhaNaGravacao;
}  // namespace dados
