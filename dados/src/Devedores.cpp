/*
 * Builds the debtors' report from one query that returns a row per client with overdue
 * instalments. It first settles the last overdue day, which consultaDeDevedores turns into the
 * query's range limits, then copies each row into the list while adding up the report's totals,
 * and sorts the list at the end. A run that is stopped yields no report at all, so partial totals
 * never get out.
 */
#include "dados/Devedores.h"

#include "dados/ConsultaDeDevedores.h"
#include "dados/Parcelas.h"

namespace dados {
namespace {

using engine::Day;
using std::chrono::days;
using std::chrono::sys_days;

Day menos(Day dia, int n) { return Day{sys_days{dia} - days{n}}; }

}  // namespace

std::optional<RelatorioDeDevedores> calcularDevedores(engine::Database& banco,
                                                      relogio::Instante agora,
                                                      const engine::KeepGoing& continuar) {
  RelatorioDeDevedores r;
  r.hoje = Day{std::chrono::floor<days>(agora)};
  // The last due day that is overdue now, by the register's own rule.
  const Day ultimoDiaVencido =
      estaVencida(engine::Value(r.hoje), agora) ? r.hoje : menos(r.hoje, 1);

  // Sums kept in ten-thousandths until the end.
  std::int64_t totalVencido = 0, totalAVencer = 0, vencidoSemData = 0;
  std::array<std::int64_t, kFaixasDeAtraso.size()> porAtraso{};
  const ConsultaDeDevedores consulta = consultaDeDevedores(banco, ultimoDiaVencido, r.hoje);
  // A sum over no instalments may come back null; it counts as zero.
  const auto valor = [](const engine::Value& v) { return v.toMoney().value_or(engine::Money{}); };
  const auto numero = [](const engine::Value& v) {
    return static_cast<std::int32_t>(v.toInt().value_or(0));
  };
  const bool completo = banco.query(
      consulta.sql, consulta.valores,
      [&](engine::Row& l) {
        Devedor d;
        d.codigo = l[kCodigo].toInt().value_or(0);
        d.parcelasVencidas = numero(l[kParcelasVencidas]);
        d.valorVencido = valor(l[kValorVencido]);
        // A client listed only for undated instalments may have no smallest day, or one not yet
        // overdue; the days late then keep their initial value. Otherwise, due on the 10th and
        // read on the 15th gives 5.
        if (const auto menor = l[kMenorDia].toDate(); menor && *menor <= ultimoDiaVencido)
          d.diasDeAtraso = static_cast<std::int32_t>((sys_days{r.hoje} - sys_days{*menor}).count());
        d.aVencer = valor(l[kAVencer]);
        d.parcelasSemValor = numero(l[kVencidasSemValor]);
        r.parcelasSemValor += d.parcelasSemValor;
        totalVencido += d.valorVencido.tenThousandths();
        totalAVencer += d.aVencer.tenThousandths();
        // The range columns are read by position: they must stay consecutive and in the order of
        // kFaixasDeAtraso, most recent first.
        for (std::size_t i = 0; i < porAtraso.size(); ++i)
          porAtraso[i] += valor(l[kVencidoAte30Dias + i]).tenThousandths();
        // The days-late ranges hold every overdue instalment that has a date; the rest has none.
        d.parcelasSemData = numero(l[kVencidoSemData]);
        if (d.parcelasSemData > 0)
          vencidoSemData += valor(l[kValorVencidoSemData]).tenThousandths();
        // The texts are moved out of the row, so these columns must not be read again after this.
        r.devedores.acrescentar(d, std::move(l[kNome]).toText(), std::move(l[kTelefone]).toText(),
                                std::move(l[kCidade]).toText());
        return true;
      },
      continuar);
  if (!completo) return std::nullopt;
  r.totalVencido = engine::Money::fromTenThousandths(totalVencido);
  r.totalAVencer = engine::Money::fromTenThousandths(totalAVencer);
  r.vencidoSemData = engine::Money::fromTenThousandths(vencidoSemData);
  for (std::size_t i = 0; i < porAtraso.size(); ++i)
    r.vencidoPorAtraso[i] = engine::Money::fromTenThousandths(porAtraso[i]);
  r.devedores.ordenarPorVencido();
  return r;
}

}  // namespace dados
