/*
 * Turns a payment's amount, due date and recorded moment into display text, falling back to the
 * stored text when it cannot be read as an amount or a moment.
 */
#include "janelas/TextosDoPagamento.h"

#include "ui/Formato.h"

namespace janelas {

QString textoDoValorPago(const dados::Pagamento& p) {
  const auto valor = p.valor.toMoney();
  return valor ? ui::formatarMoeda(*valor) : ui::textoDoValor(p.valor);
}

QString textoDoVencimento(const dados::Pagamento& p) { return ui::textoDoValor(p.dtVencimento); }

QString textoDoMomento(const std::string& registrado) {
  const QString t = QString::fromStdString(registrado);
  if (!dados::instanteDoTexto(registrado)) return t;
  // Cuts by fixed positions, which the check above makes possible: "2026-02-15 14:30:05" gives
  // "15/02/2026 14:30".
  return textoDoDia(registrado) + QLatin1Char(' ') + t.mid(11, 5);
}

QString textoDoDia(const std::string& registrado) {
  const QString t = QString::fromStdString(registrado);
  if (!dados::instanteDoTexto(registrado)) return t;
  return t.mid(8, 2) + QLatin1Char('/') + t.mid(5, 2) + QLatin1Char('/') + t.left(4);
}

}  // namespace janelas
