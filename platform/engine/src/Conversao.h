#pragma once

#include <optional>

#include "Esquema.h"
#include "engine/Value.h"

namespace engine::detalhe {

// `v` as the field's kind, or nullopt when the kind does not accept it. Blank text is null for
// every kind but text.
std::optional<Value> paraOCampo(const Campo& campo, const Value& v);

}  // namespace engine::detalhe
