/*
 * Lets Field and SetField take a field name: indiceOuFalha turns the name into an index or throws
 * kNoSuchField, then the overload by index does the reading or writing.
 */
#include "engine/Recordset.h"

#include "engine/EngineError.h"

namespace engine {
namespace {

int indiceOuFalha(const Recordset& rs, std::string_view nome) {
  const int i = rs.fieldIndex(nome);
  if (i < 0) {
    throw EngineError(
        "O campo \"" + std::string(nome) + "\" não existe neste conjunto de registros",
        EngineError::kNoSuchField);
  }
  return i;
}

}  // namespace

Value Recordset::Field(std::string_view name) const { return Field(indiceOuFalha(*this, name)); }

void Recordset::SetField(std::string_view name, Value value) {
  SetField(indiceOuFalha(*this, name), std::move(value));
}

}  // namespace engine
