/*
 * Marks one instalment as paid and records its payment, provided the row is still what the user
 * saw. The row is copied first, then put in Edit inside a transaction, tested for being already
 * paid or altered, updated, and recorded with the time of the clock. Other outcomes return or
 * throw before the commit is reached.
 */
#include "PagamentoDaParcela.h"

#include <vector>

#include "dados/Pagamentos.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "engine/Recordset.h"
#include "engine/Transaction.h"
#include "engine/Value.h"
#include "relogio/Relogio.h"

namespace janelas {
namespace {

// The pending row is dropped however the payment ends, so the result set is never left in
// Edit with a row nobody will save.
class EdicaoDaParcela {
 public:
  explicit EdicaoDaParcela(engine::Recordset& parcelas) : parcelas_(parcelas) {}
  ~EdicaoDaParcela() {
    if (parcelas_.editMode() != engine::Recordset::EditMode::None) parcelas_.CancelUpdate();
  }
  EdicaoDaParcela(const EdicaoDaParcela&) = delete;
  EdicaoDaParcela& operator=(const EdicaoDaParcela&) = delete;

 private:
  engine::Recordset& parcelas_;
};

std::vector<engine::Value> linhaAtual(const engine::Recordset& parcelas) {
  std::vector<engine::Value> linha;
  linha.reserve(parcelas.fieldCount());
  for (int i = 0; i < parcelas.fieldCount(); ++i) linha.push_back(parcelas.Field(i));
  return linha;
}

}  // namespace

ResultadoDoPagamento pagarParcelaAtual(engine::Database& banco, engine::Recordset& parcelas) {
  // Must come before Edit(), which reads the row again: a copy taken later would be compared with
  // itself and no change would be noticed.
  const std::vector<engine::Value> mostrada = linhaAtual(parcelas);
  engine::Transaction transacao(banco);
  // Declared after the transaction, so it is destroyed first and drops a pending edit while the
  // transaction object still exists.
  EdicaoDaParcela edicao(parcelas);
  try {
    parcelas.Edit();
  } catch (const engine::EngineError& erro) {
    if (erro.code() == engine::EngineError::kRowDeleted)
      return ResultadoDoPagamento::JaPagaOuExcluida;
    throw;
  }
  // Tested before the comparison, since a row paid by someone else also differs from the copy and
  // would be reported as altered. A Pagou without a boolean value counts as unpaid.
  if (parcelas.Field(dados::tblVencimentos::Pagou).toBool().value_or(false))
    return ResultadoDoPagamento::JaPagaOuExcluida;
  if (linhaAtual(parcelas) != mostrada) return ResultadoDoPagamento::AlteradaPorOutroUsuario;

  namespace venc = dados::tblVencimentos;
  parcelas.SetField(venc::Pagou, engine::Value(true));
  try {
    parcelas.Update();  // checks the row again, under the same lock
  } catch (const engine::EngineError& erro) {
    if (erro.code() == engine::EngineError::kRowChanged)
      return ResultadoDoPagamento::AlteradaPorOutroUsuario;
    if (erro.code() == engine::EngineError::kRowDeleted)
      return ResultadoDoPagamento::JaPagaOuExcluida;
    throw;
  }
  dados::registrarPagamento(banco, parcelas.Field(venc::CodCliente),
                            parcelas.Field(venc::dtVencimento), parcelas.Field(venc::Valor),
                            relogio::agora());
  transacao.commit();
  return ResultadoDoPagamento::Registrado;
}

}  // namespace janelas
