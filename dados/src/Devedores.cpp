#include "dados/Devedores.h"

#include "dados/Parcelas.h"
#include "dados/Tabelas.h"

namespace dados {
namespace {

using engine::Dia;
using std::chrono::days;
using std::chrono::sys_days;

Dia menos(Dia dia, int n) { return Dia{sys_days{dia} - days{n}}; }

// The request's ranges, in this order.
enum Faixa { kVencidas, kAVencer, kAtraso0 };

// Upper ends of the days-late ranges: 0-30, 31-60, 61-90, 91-180, above.
constexpr std::array<int, 4> kAteDias = {30, 60, 90, 180};

}  // namespace

engine::PedidoDeResumo pedidoDeDevedores(Dia ultimoDiaVencido, Dia hoje) {
  engine::PedidoDeResumo p;
  p.tabela = tblVencimentos::tabela;
  p.campoDoFiltro = tblVencimentos::Pagou;
  p.valorDoFiltro = engine::Value(false);
  p.campoDoGrupo = tblVencimentos::CodCliente;
  p.campoDaData = tblVencimentos::dtVencimento;
  p.campoDoValor = tblVencimentos::Valor;
  p.somarEmCentavos = true;
  // A due date nobody can read counts as overdue, as in the register.
  p.faixas.push_back({std::nullopt, ultimoDiaVencido, true, true});
  p.faixas.push_back({Dia{sys_days{ultimoDiaVencido} + days{1}}, std::nullopt, false});
  // Days late count from today; the first range ends with the last overdue day.
  int de = 0;
  for (int ate : kAteDias) {
    p.faixas.push_back({menos(hoje, ate), de == 0 ? ultimoDiaVencido : menos(hoje, de), false});
    de = ate + 1;
  }
  p.faixas.push_back({std::nullopt, menos(hoje, de), false});
  p.faixaExigida = kVencidas;
  p.tabelaDoGrupo = tblClientes::tabela;
  p.chaveDoGrupo = tblClientes::Codigo;
  p.camposDoGrupo = {std::string(tblClientes::Nome), std::string(tblClientes::Telefone),
                     std::string(tblClientes::Cidade)};
  return p;
}

std::optional<RelatorioDeDevedores> calcularDevedores(engine::Database& banco,
                                                      relogio::Instante agora,
                                                      const engine::Continuar& continuar) {
  RelatorioDeDevedores r;
  r.hoje = Dia{std::chrono::floor<days>(agora)};
  // The last due day that is overdue now, by the register's own rule.
  const Dia ultimoDiaVencido =
      estaVencida(engine::Value(r.hoje), agora) ? r.hoje : menos(r.hoje, 1);

  // Sums kept in ten-thousandths until the end.
  std::int64_t totalVencido = 0, totalAVencer = 0, vencidoSemData = 0;
  std::array<std::int64_t, kFaixasDeAtraso.size()> porAtraso{};
  const bool completo = banco.summarize(
      pedidoDeDevedores(ultimoDiaVencido, r.hoje),
      [&](engine::LinhaDeResumo& l) {
        Devedor d;
        d.codigo = l.chave.toInt().value_or(0);
        const engine::TotalDaFaixa& vencidas = l.faixas[kVencidas];
        d.parcelasVencidas = static_cast<std::int32_t>(vencidas.quantidade);
        d.valorVencido = vencidas.soma;
        if (vencidas.menorDia)
          d.diasDeAtraso =
              static_cast<std::int32_t>((sys_days{r.hoje} - sys_days{*vencidas.menorDia}).count());
        d.aVencer = l.faixas[kAVencer].soma;
        d.parcelasSemValor = static_cast<std::int32_t>(vencidas.semValor);
        r.parcelasSemValor += vencidas.semValor;
        totalVencido += d.valorVencido.dezMilesimos();
        totalAVencer += d.aVencer.dezMilesimos();
        // The days-late ranges hold every overdue instalment that has a date; the rest has none.
        std::int64_t semData = vencidas.quantidade;
        std::int64_t valorSemData = vencidas.soma.dezMilesimos();
        for (std::size_t i = 0; i < porAtraso.size(); ++i) {
          const engine::TotalDaFaixa& faixa = l.faixas[kAtraso0 + i];
          porAtraso[i] += faixa.soma.dezMilesimos();
          semData -= faixa.quantidade;
          valorSemData -= faixa.soma.dezMilesimos();
        }
        // Sums in reais are rounded per range: without such an instalment there is nothing left.
        d.parcelasSemData = static_cast<std::int32_t>(semData);
        if (semData > 0) vencidoSemData += valorSemData;
        r.devedores.acrescentar(d, std::move(l.campos[0]).toText(), std::move(l.campos[1]).toText(),
                                std::move(l.campos[2]).toText());
        return true;
      },
      continuar);
  if (!completo) return std::nullopt;
  r.totalVencido = engine::Moeda::deDezMilesimos(totalVencido);
  r.totalAVencer = engine::Moeda::deDezMilesimos(totalAVencer);
  r.vencidoSemData = engine::Moeda::deDezMilesimos(vencidoSemData);
  for (std::size_t i = 0; i < porAtraso.size(); ++i)
    r.vencidoPorAtraso[i] = engine::Moeda::deDezMilesimos(porAtraso[i]);
  r.devedores.ordenarPorVencido();
  return r;
}

}  // namespace dados
