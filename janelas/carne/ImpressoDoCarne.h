#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Money.h"
#include "engine/Value.h"
#include "impressao/DadosDaLoja.h"
#include "impressao/Impresso.h"

namespace janelas {

// An instalment as the register reads it: a due date that is no date, or an amount that is no
// amount, is none here, and the coupon says so rather than leave the instalment out.
struct ParcelaDoCarne {
  std::optional<engine::Day> vencimento;
  std::optional<engine::Money> valor;
};

QString textoDoVencimento(const ParcelaDoCarne& parcela);  // "dd/mm/yyyy" or "sem data"
QString textoDoValor(const ParcelaDoCarne& parcela);       // "R$ 1.234,56" or "não informado"

// The payment booklet: three coupons a page with a dashed cut line between them. Each has a
// stub on the left (client, instalment, due date, amount) and on the right the part the client
// keeps: the shop, the client, "Parcela n de N", the due date, the amount, "Pago em" and a
// line to sign; when the shop has a PIX key, also the QR code of that instalment's amount and
// its "Pix Copia e Cola" text, on the right.
class ImpressoDoCarne : public impressao::Impresso {
 public:
  ImpressoDoCarne(std::int64_t codigo, QString nome, std::vector<ParcelaDoCarne> parcelas,
                  impressao::DadosDaLoja loja);

  QString titulo() const override { return QStringLiteral("Carnê de Pagamento"); }
  int paginar(QPainter& painter, const impressao::Pagina& pagina) override;
  void pintarPagina(QPainter& painter, const impressao::Pagina& pagina, int indice) override;

  static constexpr int kCuponsPorPagina = 3;

 private:
  void pintarCupom(QPainter& p, const impressao::Pagina& pg, const QRectF& area, int n) const;
  // The BR Code of coupon `n`; nullopt without a PIX key.
  std::optional<std::string> pixDoCupom(int n) const;

  std::int64_t codigo_;
  QString nome_;
  std::vector<ParcelaDoCarne> parcelas_;
  impressao::DadosDaLoja loja_;
};

}  // namespace janelas
