#include "dados/Pagamentos.h"

#include <algorithm>
#include <cstdio>

#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/Day.h"
#include "engine/EngineError.h"
#include "engine/Recordset.h"
#include "engine/Transaction.h"

namespace dados {
namespace {

namespace pag = tblPagamentos;
namespace venc = tblVencimentos;
using namespace std::chrono;

std::string s(std::string_view v) { return std::string(v); }

Pagamento lerPagamento(const engine::Recordset& rs) {
  Pagamento p;
  p.codigo = rs.Field(pag::Codigo).toInt().value_or(0);
  p.codCliente = rs.Field(pag::CodCliente).toInt().value_or(0);
  p.dtVencimento = rs.Field(pag::dtVencimento);
  p.valor = rs.Field(pag::Valor);
  p.pagoEm = rs.Field(pag::PagoEm).toText();
  p.estornadoEm = rs.Field(pag::EstornadoEm).toText();
  p.motivoDoEstorno = rs.Field(pag::MotivoDoEstorno).toText();
  p.multa = rs.Field(pag::Multa).toMoney().value_or(engine::Money{});
  p.juros = rs.Field(pag::Juros).toMoney().value_or(engine::Money{});
  p.forma = rs.Field(pag::Forma).toText();
  return p;
}

std::vector<Pagamento> lerTodos(engine::Database& banco, engine::Condition condicao) {
  auto rs = banco.OpenRecordset(engine::Query(pag::tabela, std::move(condicao)));
  std::vector<Pagamento> lidos;
  for (; !rs->isEOF(); rs->MoveNext()) lidos.push_back(lerPagamento(*rs));
  return lidos;
}

// Same day and same amount, however each file spells them (a hand-made file may keep text). A
// payment kept without a day, or without an amount, was of an instalment whose due date is no
// date, or whose amount is no amount.
bool mesmaParcela(const engine::Recordset& parcela, const Pagamento& p) {
  const auto dia = parcela.Field(venc::dtVencimento).toDate();
  const auto valor = parcela.Field(venc::Valor).toMoney();
  return dia == p.dtVencimento.toDate() && valor == p.valor.toMoney();
}

}  // namespace

std::string textoDoInstante(relogio::Instante instante) {
  const auto dia = floor<days>(instante);
  const hh_mm_ss hora{instante - dia};
  char texto[32];
  std::snprintf(texto, sizeof texto, "%s %02d:%02d:%02d",
                engine::isoDate(year_month_day{dia}).c_str(), int(hora.hours().count()),
                int(hora.minutes().count()), int(hora.seconds().count()));
  return texto;
}

std::optional<relogio::Instante> instanteDoTexto(std::string_view texto) {
  int a, m, d, h, min, seg;
  char resto;
  const std::string t(texto);
  if (t.size() != 19 ||
      std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &a, &m, &d, &h, &min, &seg, &resto) != 6)
    return std::nullopt;
  const year_month_day dia{year{a}, month(unsigned(m)), day(unsigned(d))};
  if (!dia.ok() || h > 23 || min > 59 || seg > 59 || h < 0 || min < 0 || seg < 0)
    return std::nullopt;
  return local_days{dia} + hours{h} + minutes{min} + seconds{seg};
}

namespace {

// The fields every payment has; the charges and the form are left to the caller (their
// defaults, 0 and "", when it sets none).
std::unique_ptr<engine::Recordset> novoPagamento(engine::Database& banco,
                                                 const engine::Value& codCliente,
                                                 const engine::Value& dtVencimento,
                                                 const engine::Value& valor,
                                                 relogio::Instante quando) {
  // The client is read in the payment's transaction, which holds it until the end (the file's
  // write lock, a row lock on a server): one deleted meanwhile by another terminal is refused,
  // one deleted later waits for the payment.
  if (codCliente.toInt()) {
    const auto cliente = banco.OpenRecordset(engine::Query(
        tblClientes::tabela,
        engine::Condition::equals(s(tblClientes::Codigo), engine::Value(*codCliente.toInt()))));
    if (cliente->isEOF()) {
      throw engine::EngineError("O cliente desta parcela foi excluído por outro usuário",
                                engine::EngineError::kRowDeleted);
    }
  }
  // An empty query to add to: opening the whole table would read every payment's key.
  auto rs = banco.OpenRecordset(engine::Query(pag::tabela, engine::Condition::never()));
  rs->AddNew();
  rs->SetField(pag::CodCliente, codCliente);
  // A due date that is no date ("ontem" in a hand-made file) is not one to keep as a day.
  rs->SetField(pag::dtVencimento, dtVencimento.toDate() ? dtVencimento : engine::Value());
  // Nor an amount that is no amount ("abc"): the payment is kept without one.
  rs->SetField(pag::Valor, valor.toMoney() ? valor : engine::Value());
  rs->SetField(pag::PagoEm, engine::Value(textoDoInstante(quando)));
  return rs;
}

}  // namespace

void registrarPagamento(engine::Database& banco, const engine::Value& codCliente,
                        const engine::Value& dtVencimento, const engine::Value& valor,
                        relogio::Instante quando) {
  novoPagamento(banco, codCliente, dtVencimento, valor, quando)->Update();
}

void registrarPagamento(engine::Database& banco, const engine::Value& codCliente,
                        const engine::Value& dtVencimento, const engine::Value& valor,
                        relogio::Instante quando, engine::Money multa, engine::Money juros,
                        const std::string& forma) {
  auto rs = novoPagamento(banco, codCliente, dtVencimento, valor, quando);
  rs->SetField(pag::Multa, engine::Value(multa));
  rs->SetField(pag::Juros, engine::Value(juros));
  rs->SetField(pag::Forma, engine::Value(forma));
  rs->Update();
}

std::vector<Pagamento> pagamentosDoCliente(engine::Database& banco, std::int64_t codCliente) {
  std::vector<Pagamento> lidos =
      lerTodos(banco, engine::Condition::equals(s(pag::CodCliente), engine::Value(codCliente)));
  std::sort(lidos.begin(), lidos.end(), [](const Pagamento& a, const Pagamento& b) {
    return a.pagoEm != b.pagoEm ? a.pagoEm > b.pagoEm : a.codigo > b.codigo;
  });
  return lidos;
}

namespace {

// The records whose time `campo` falls from the start of `de` to the end of `ate`, in that
// time's order.
std::vector<Pagamento> registrosEntre(engine::Database& banco, std::string_view campo,
                                      year_month_day de, year_month_day ate) {
  const std::string depois = engine::isoDate(year_month_day{sys_days{ate} + days{1}});
  std::vector<Pagamento> lidos =
      lerTodos(banco, engine::Condition::atLeast(s(campo), engine::Value(engine::isoDate(de))) &&
                          engine::Condition::below(s(campo), engine::Value(depois)));
  const bool porEstorno = campo == pag::EstornadoEm;
  std::sort(lidos.begin(), lidos.end(), [porEstorno](const Pagamento& a, const Pagamento& b) {
    const std::string& ta = porEstorno ? a.estornadoEm : a.pagoEm;
    const std::string& tb = porEstorno ? b.estornadoEm : b.pagoEm;
    return ta != tb ? ta < tb : a.codigo < b.codigo;
  });
  return lidos;
}

}  // namespace

std::vector<Pagamento> pagamentosEntre(engine::Database& banco, year_month_day de,
                                       year_month_day ate) {
  return registrosEntre(banco, pag::PagoEm, de, ate);
}

std::vector<Pagamento> estornosEntre(engine::Database& banco, year_month_day de,
                                     year_month_day ate) {
  return registrosEntre(banco, pag::EstornadoEm, de, ate);
}

std::vector<TotalDaForma> totaisPorForma(const std::vector<Pagamento>& pagamentos) {
  std::vector<TotalDaForma> totais;
  for (const char* forma : kFormasDePagamento) totais.push_back({forma, 0, {}, {}, {}});
  totais.push_back({});
  const auto mais = [](engine::Money a, engine::Money b) {
    return engine::Money::fromTenThousandths(a.tenThousandths() + b.tenThousandths());
  };
  for (const Pagamento& p : pagamentos) {
    auto it = std::find_if(totais.begin(), totais.end() - 1,
                           [&](const TotalDaForma& t) { return t.forma == p.forma; });
    TotalDaForma& t = *it;  // an unknown form counts with those without one
    ++t.pagamentos;
    t.valor = mais(t.valor, p.valor.toMoney().value_or(engine::Money{}));
    t.multa = mais(t.multa, p.multa);
    t.juros = mais(t.juros, p.juros);
  }
  std::erase_if(totais, [](const TotalDaForma& t) { return t.pagamentos == 0; });
  return totais;
}

ResultadoDoEstorno estornarPagamento(engine::Database& banco, const Pagamento& lido,
                                     const std::string& motivo, relogio::Instante quando) {
  engine::Transaction transacao(banco);
  auto pagamento = banco.OpenRecordset(engine::Query(
      pag::tabela, engine::Condition::equals(s(pag::Codigo), engine::Value(lido.codigo))));
  if (pagamento->isEOF() || lido.estornado()) return ResultadoDoEstorno::JaEstornadoOuAlterado;
  // The payment is held first (a row lock on a server, the file's write lock already held):
  // another terminal undoing it at the same moment waits here, then finds it undone.
  try {
    pagamento->Edit();
  } catch (const engine::EngineError& erro) {
    if (erro.code() == engine::EngineError::kRowDeleted)
      return ResultadoDoEstorno::JaEstornadoOuAlterado;
    throw;
  }
  if (!(lerPagamento(*pagamento) == lido)) {
    pagamento->CancelUpdate();
    return ResultadoDoEstorno::JaEstornadoOuAlterado;
  }

  // Two identical paid instalments of one client cannot be told apart; reopening either is
  // the same to the client and to every list.
  auto parcelas = banco.OpenRecordset(engine::Query(
      venc::tabela,
      engine::Condition::equals(s(venc::CodCliente), engine::Value(lido.codCliente)) &&
          engine::Condition::equals(s(venc::Pagou), engine::Value(true))));
  while (!parcelas->isEOF() && !mesmaParcela(*parcelas, lido)) parcelas->MoveNext();
  if (parcelas->isEOF()) return ResultadoDoEstorno::ParcelaNaoEncontrada;

  try {
    parcelas->Edit();
    parcelas->SetField(venc::Pagou, engine::Value(false));
    parcelas->Update();
  } catch (const engine::EngineError& erro) {
    if (erro.code() == engine::EngineError::kRowDeleted) {
      parcelas->CancelUpdate();
      return ResultadoDoEstorno::ParcelaNaoEncontrada;
    }
    throw;
  }
  pagamento->SetField(pag::EstornadoEm, engine::Value(textoDoInstante(quando)));
  pagamento->SetField(pag::MotivoDoEstorno, engine::Value(motivo));
  pagamento->Update();
  transacao.commit();
  return ResultadoDoEstorno::Estornado;
}

}  // namespace dados
