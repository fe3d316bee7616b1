#pragma once

#include <QString>
#include <vector>

#include "dados/Pagamentos.h"
#include "impressao/DadosDaLoja.h"
#include "impressao/Impresso.h"

namespace janelas {

// The receipt of one payment, on the upper half of an A4 page: the shop, "RECIBO", the amount
// in figures and in words, who paid it and for which instalment, when, and a line to sign.
// A receipt of several payments made together, or of one with late charges or a form of
// payment, also lists each instalment's amount, fine, interest and total, and the form.
class ReciboDePagamento : public impressao::Impresso {
 public:
  ReciboDePagamento(impressao::DadosDaLoja loja, dados::Pagamento pagamento, QString nomeDoCliente);
  // Payments of one client made at the same moment (one receipt at the counter).
  ReciboDePagamento(impressao::DadosDaLoja loja, std::vector<dados::Pagamento> pagamentos,
                    QString nomeDoCliente);

  QString titulo() const override { return QStringLiteral("RECIBO"); }
  int paginar(QPainter&, const impressao::Pagina&) override { return 1; }
  void pintarPagina(QPainter& painter, const impressao::Pagina& pagina, int indice) override;
  // The shop heads the receipt's body; the sheet's lower half is cut away.
  bool lojaNoCabecalho() const override { return false; }
  bool numeroDaPagina() const override { return false; }

  // The receipt's sentence: "Recebemos de ... a quantia de ... referente à parcela com
  // vencimento em dd/mm/yyyy.", or "... sem data de vencimento válida", and for a payment kept
  // without an amount "... o pagamento da parcela ..., sem valor registrado."
  QString declaracao() const;
  // "R$ 1.234,56", or "não registrado"; with details, charges included
  QString valorEmAlgarismos() const;
  // Whether the receipt lists its instalments with their charges.
  bool comDetalhes() const;
  engine::Money total() const;  // amounts and charges of every payment

 private:
  impressao::DadosDaLoja loja_;
  dados::Pagamento pagamento_;  // the first
  std::vector<dados::Pagamento> pagamentos_;
  QString nomeDoCliente_;
};

}  // namespace janelas
