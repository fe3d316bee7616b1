#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dados/Encargos.h"
#include "engine/Recordset.h"
#include "engine/Value.h"
#include "relogio/Relogio.h"

namespace engine {
class Database;
}

// Receiving instalments at the counter: with their late charges, a form of payment, and a
// part payment of one instalment, which splits it in two rows (the part paid, the rest open).
//
//   auto lista = dados::parcelasAReceber(banco, 7, hoje, regra);
//   auto r = dados::receber(banco, {lista[0]}, valorRecebido, "PIX", relogio::agora());
//   if (r.situacao == dados::SituacaoDoRecebimento::Recebido) ... r.recebidas (the receipt)
namespace dados {

// An open instalment as it was listed, with what it owes on the day of the listing.
struct ParcelaAReceber {
  engine::Bookmark chave = 0;
  engine::Value codCliente, dtVencimento, valor;  // as stored
  Encargos devido;                                // valor 0 when the amount is no amount
  bool valorValido = true;
};

// The client's open instalments in due-date order (those whose due date is no date first:
// they count as overdue), with their charges on `dia`, less what the standing part payments
// of the same due date already paid (see encargosDoAtraso with partesPagas).
std::vector<ParcelaAReceber> parcelasAReceber(engine::Database& banco, std::int64_t codCliente,
                                              std::chrono::year_month_day dia,
                                              const RegraDeEncargos& regra);

// What each instalment received: for the receipt.
struct ParcelaRecebida {
  engine::Value dtVencimento;
  engine::Money valor;  // of the instalment's amount
  engine::Money multa;
  engine::Money juros;
  engine::Money resta;  // of the amount, left open (a part payment)
  engine::Money total() const {
    return engine::Money::fromTenThousandths(valor.tenThousandths() + multa.tenThousandths() +
                                             juros.tenThousandths());
  }
};

enum class SituacaoDoRecebimento {
  Recebido,
  // Refused before anything was read or written:
  NenhumaParcela,
  ValorZero,        // nothing received
  MaiorQueOTotal,   // "O valor recebido é maior que o total devido."
  ParcialEmVarias,  // a part payment covers one instalment only
  ParcialSemValor,  // a part payment must cover the charges and some of the amount
  SemValorValido,   // an instalment whose amount is no amount (received in "Pagamentos")
  // Found under the write lock; nothing was written:
  JaPagaOuExcluida,        // another copy paid or deleted it
  AlteradaPorOutroUsuario  // its due date, amount or client are no longer what was listed
};

struct ResultadoDoRecebimento {
  SituacaoDoRecebimento situacao = SituacaoDoRecebimento::Recebido;
  std::size_t parcela = 0;  // which of the chosen the refusal is about
  std::vector<ParcelaRecebida> recebidas;
};

// Receives `recebido` for the chosen instalments (as listed) in one write transaction: each is
// read again under the lock and checked as the payment window checks it, marked paid, and its
// payment recorded with the charges paid and `forma`. A part payment (below the total, one
// instalment) pays the charges first and then the amount (Código Civil, art. 354): the row keeps
// the part paid, marked paid, and a new row of the same client and due date holds the rest,
// open. Every refusal leaves the store as it was.
ResultadoDoRecebimento receber(engine::Database& banco,
                               const std::vector<ParcelaAReceber>& escolhidas,
                               engine::Money recebido, const std::string& forma,
                               relogio::Instante quando);

// The refusals that need no store (no instalment, 0, more than the total, a part payment over
// several or not above the charges): situacao Recebido when there is none.
ResultadoDoRecebimento conferirRecebimento(const std::vector<ParcelaAReceber>& escolhidas,
                                           engine::Money recebido);

// The sum of the chosen instalments' totals, each to the centavo: what the client pays.
engine::Money totalDevido(const std::vector<ParcelaAReceber>& escolhidas);

}  // namespace dados
