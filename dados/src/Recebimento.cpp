/*
 * Receives money at the counter for open instalments of one client. parcelasAReceber lists them
 * with their charges as of a day, conferirRecebimento judges the amount without touching the
 * database, and receber repeats that check before writing. Within one transaction receber then
 * compares each chosen row with what was listed, marks it paid, splits it if the payment is
 * partial, and records the payment. The commit comes only after every chosen row has gone through,
 * so a refusal midway returns without it.
 */
#include "dados/Recebimento.h"

#include <algorithm>
#include <map>
#include <span>

#include "dados/Pagamentos.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "engine/Transaction.h"

namespace dados {
namespace {

namespace venc = tblVencimentos;
using engine::Money;

// The pending row is dropped however the receipt ends.
class Edicao {
 public:
  explicit Edicao(engine::Recordset& rs) : rs_(rs) {}
  // Lets receber return or throw from the middle of an edit. The object is declared after the
  // recordset and the transaction, so it is destroyed before either of them.
  ~Edicao() {
    if (rs_.editMode() != engine::Recordset::EditMode::None) rs_.CancelUpdate();
  }
  Edicao(const Edicao&) = delete;
  Edicao& operator=(const Edicao&) = delete;

 private:
  engine::Recordset& rs_;
};

// Compares what the list was built from with what the row holds now; a difference means the
// charges shown may no longer fit the row.
bool mesmaLinha(const engine::Recordset& rs, const ParcelaAReceber& p) {
  return rs.Field(venc::CodCliente) == p.codCliente &&
         rs.Field(venc::dtVencimento) == p.dtVencimento && rs.Field(venc::Valor) == p.valor;
}

// Recebido here means only that nothing stands against the amount. qual tells the caller which
// instalment has no valid amount, and is 0 for the refusals that concern the whole receipt.
SituacaoDoRecebimento recusaDoValor(const std::vector<ParcelaAReceber>& escolhidas, Money recebido,
                                    std::size_t& qual) {
  if (escolhidas.empty()) return SituacaoDoRecebimento::NenhumaParcela;
  // Comes before the total, which would count an unreadable amount as zero.
  for (qual = 0; qual < escolhidas.size(); ++qual)
    if (!escolhidas[qual].valorValido) return SituacaoDoRecebimento::SemValorValido;
  qual = 0;
  const Money total = totalDevido(escolhidas);
  if (recebido <= Money{}) return SituacaoDoRecebimento::ValorZero;
  if (recebido > total) return SituacaoDoRecebimento::MaiorQueOTotal;
  if (recebido < total && escolhidas.size() > 1) return SituacaoDoRecebimento::ParcialEmVarias;
  // A partial payment must exceed the charges, or nothing would be left for the instalment itself:
  // with charges of 5.00 in a total of 105.00, 5.00 is refused and 5.01 accepted.
  if (recebido < total && recebido <= escolhidas.front().devido.encargos())
    return SituacaoDoRecebimento::ParcialSemValor;
  return SituacaoDoRecebimento::Recebido;
}

}  // namespace

ResultadoDoRecebimento conferirRecebimento(const std::vector<ParcelaAReceber>& escolhidas,
                                           Money recebido) {
  ResultadoDoRecebimento r;
  r.situacao = recusaDoValor(escolhidas, recebido, r.parcela);
  return r;
}

Money totalDevido(const std::vector<ParcelaAReceber>& escolhidas) {
  std::int64_t soma = 0;
  for (const ParcelaAReceber& p : escolhidas) soma += p.devido.aCobrar().tenThousandths();
  return Money::fromTenThousandths(soma);
}

std::vector<ParcelaAReceber> parcelasAReceber(engine::Database& banco, std::int64_t codCliente,
                                              std::chrono::year_month_day dia,
                                              const RegraDeEncargos& regra) {
  // Parts paid before, by due date: only a receipt at the counter (one with a form) pays part
  // of an instalment. The record names the client and the due date of what it paid, not the
  // row: two instalments of one client due the same day count as one here.
  std::map<std::chrono::year_month_day, std::vector<std::chrono::year_month_day>> partesPagas;
  // These come newest first, so each due date's list of days does too.
  for (const Pagamento& pago : pagamentosDoCliente(banco, codCliente)) {
    const auto vencimento = pago.dtVencimento.toDate();
    const auto em = instanteDoTexto(pago.pagoEm);
    // Undone payments do not count, nor those whose due date or time of payment cannot be read.
    if (pago.estornado() || pago.forma.empty() || !vencimento || !em) continue;
    partesPagas[*vencimento].push_back(
        std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(*em)});
  }
  std::vector<ParcelaAReceber> lista;
  auto rs = banco.OpenRecordset(consultaParcelasEmAberto(codCliente));
  for (; !rs->isEOF(); rs->MoveNext()) {
    ParcelaAReceber p;
    p.chave = rs->bookmark().value_or(0);
    p.codCliente = rs->Field(venc::CodCliente);
    p.dtVencimento = rs->Field(venc::dtVencimento);
    p.valor = rs->Field(venc::Valor);
    const std::optional<Money> valor = p.valor.toMoney();
    // The row is still listed, with charges worked out on zero, but recusaDoValor refuses any
    // receipt that includes it.
    p.valorValido = valor.has_value();
    auto vencimento = p.dtVencimento.toDate();
    // A date outside the calendar is treated as no date, here and in the sort below.
    if (vencimento && !vencimento->ok()) vencimento.reset();
    const auto partes = vencimento ? partesPagas.find(*vencimento) : partesPagas.end();
    p.devido = encargosDoAtraso(valor.value_or(Money{}), vencimento, dia, regra,
                                partes == partesPagas.end()
                                    ? std::span<const std::chrono::year_month_day>{}
                                    : std::span<const std::chrono::year_month_day>{partes->second});
    lista.push_back(std::move(p));
  }
  // Keys break ties, so two rows of one day keep the order they were made in.
  std::stable_sort(lista.begin(), lista.end(),
                   [](const ParcelaAReceber& a, const ParcelaAReceber& b) {
                     auto da = a.dtVencimento.toDate(), db = b.dtVencimento.toDate();
                     if (da && !da->ok()) da.reset();
                     if (db && !db->ok()) db.reset();
                     // Rows without a usable date come first, then the oldest due date.
                     return da != db && (!da || (db && *da < *db));
                   });
  return lista;
}

ResultadoDoRecebimento receber(engine::Database& banco,
                               const std::vector<ParcelaAReceber>& escolhidas, Money recebido,
                               const std::string& forma, relogio::Instante quando) {
  ResultadoDoRecebimento r = conferirRecebimento(escolhidas, recebido);
  if (r.situacao != SituacaoDoRecebimento::Recebido) return r;
  // True only with a single instalment chosen, since a partial amount for several was refused
  // above.
  const bool parcial = recebido < totalDevido(escolhidas);

  engine::Transaction transacao(banco);
  // Read again under the write lock: a row another copy paid is no longer among the open ones.
  auto rs = banco.OpenRecordset(
      consultaParcelasEmAberto(escolhidas.front().codCliente.toInt().value_or(0)));
  Edicao edicao(*rs);
  // Starts from a fresh result, so a refusal at the third row does not report the first two as
  // received.
  const auto recusar = [&](SituacaoDoRecebimento s, std::size_t i) {
    ResultadoDoRecebimento recusa;
    recusa.situacao = s;
    recusa.parcela = i;
    return recusa;
  };
  for (std::size_t i = 0; i < escolhidas.size(); ++i) {
    const ParcelaAReceber& p = escolhidas[i];
    const Reparticao parte =
        parcial ? repartir(p.devido, recebido)
                : Reparticao{p.devido.multa, p.devido.juros, p.devido.valor, Money{}};
    try {
      // A row that is gone shows up here as kRowDeleted and becomes a refusal; any other error
      // goes to the caller.
      rs->setBookmark(p.chave);
      rs->Edit();
    } catch (const engine::EngineError& erro) {
      if (erro.code() == engine::EngineError::kRowDeleted)
        return recusar(SituacaoDoRecebimento::JaPagaOuExcluida, i);
      throw;
    }
    // Asked before mesmaLinha: a part paid elsewhere both marks the row paid and changes its
    // amount, and it should be reported as paid, not as altered.
    if (rs->Field(venc::Pagou).toBool().value_or(false))
      return recusar(SituacaoDoRecebimento::JaPagaOuExcluida, i);
    if (!mesmaLinha(*rs, p)) return recusar(SituacaoDoRecebimento::AlteradaPorOutroUsuario, i);
    rs->SetField(venc::Pagou, engine::Value(true));
    // The paid row keeps only the part of the amount that was paid; the rest goes to a new row
    // below.
    if (parcial) rs->SetField(venc::Valor, engine::Value(parte.doValor));
    try {
      rs->Update();  // checks the row again, under the same lock
    } catch (const engine::EngineError& erro) {
      if (erro.code() == engine::EngineError::kRowChanged)
        return recusar(SituacaoDoRecebimento::AlteradaPorOutroUsuario, i);
      if (erro.code() == engine::EngineError::kRowDeleted)
        return recusar(SituacaoDoRecebimento::JaPagaOuExcluida, i);
      throw;
    }
    if (parcial) {
      // The rest stays open as a row of its own, so that every reading of the file, the
      // register's status included, sees one open instalment of that day.
      rs->AddNew();
      // Keeping the same due date lets parcelasAReceber match the part just paid to what remains.
      rs->SetField(venc::CodCliente, p.codCliente);
      rs->SetField(venc::dtVencimento, p.dtVencimento);
      rs->SetField(venc::Valor, engine::Value(parte.resta));
      rs->SetField(venc::Pagou, engine::Value(false));
      rs->Update();
    }
    // Must equal the amount now in the paid row, because estornarPagamento finds the instalment to
    // reopen by client, day and amount.
    const engine::Value valorPago = parcial ? engine::Value(parte.doValor) : p.valor;
    // Runs inside this transaction. If the client was deleted meanwhile it throws, and the error
    // leaves receber before the commit.
    registrarPagamento(banco, p.codCliente, p.dtVencimento, valorPago, quando, parte.multa,
                       parte.juros, forma);
    r.recebidas.push_back({p.dtVencimento, parte.doValor, parte.multa, parte.juros, parte.resta});
  }
  transacao.commit();
  return r;
}

}  // namespace dados
