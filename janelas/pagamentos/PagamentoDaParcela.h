#pragma once

namespace engine {
class Database;
class Recordset;
}  // namespace engine

namespace janelas {

enum class ResultadoDoPagamento {
  Registrado,
  JaPagaOuExcluida,        // another copy of the program got there first
  AlteradaPorOutroUsuario  // its due date, amount or client are no longer what was shown
};

// Sets Pagou on the current row of `parcelas` (open on `banco`) and records the payment at the
// program's clock, both in one transaction committed durably. The row is read again under the
// store's write lock, so a payment is never recorded twice, and one that changed since it was
// shown is left alone for the user to look at again.
ResultadoDoPagamento pagarParcelaAtual(engine::Database& banco, engine::Recordset& parcelas);

}  // namespace janelas
