/*
 * Prints a client's payment booklet, one coupon per parcel and kCuponsPorPagina coupons to a page.
 * paginar gives the page count, pintarPagina cuts the page body into equal strips, and pintarCupom
 * fills each with the shop's stub and the client's part. pixDoCupom decides whether a coupon also
 * gets a PIX column. Text runs down a `y` cursor: linha draws one row and returns the top of the
 * next.
 */
#include "ImpressoDoCarne.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "dados/Documentos.h"
#include "dados/Pix.h"
#include "impressao/QrCode.h"
#include "impressao/TextoDoPix.h"
#include "janelas/PixDaLoja.h"
#include "ui/Formato.h"

namespace janelas {
namespace {

// One line of text at `y` in `largura`, elided; returns the next line's top.
double linha(QPainter& p, double x, double y, double largura, double altura, const QString& texto,
             Qt::Alignment alinhamento = Qt::AlignLeft) {
  // Font and pen are whatever the painter holds, so callers set them before each group of lines.
  p.drawText(QRectF(x, y, largura, altura), alinhamento | Qt::AlignVCenter | Qt::TextSingleLine,
             impressao::elidir(p, texto, largura));
  return y + altura;
}

// The QR code and, below it, the "Pix Copia e Cola" text, filling the column `area`.
void pintarPix(QPainter& p, const impressao::Pagina& pg, const QRectF& area,
               const std::string& pix) {
  const double alto = 4 * pg.mm;
  p.setFont(impressao::fonteImpressa(8, true));
  double y = linha(p, area.left(), area.top(), area.width(), alto, QStringLiteral("Pague com PIX"),
                   Qt::AlignHCenter);
  // Set before the text is broken up, because entrelinha is measured from the painter's current
  // font.
  p.setFont(impressao::fonteDoCodigo(5.5));
  const QStringList codigo =
      impressao::linhasDoCodigo(p, QString::fromStdString(pix), area.width());
  const double entrelinha = QFontMetricsF(p.font(), p.device()).lineSpacing();
  // The square takes the column's width or the height left after the caption and the code's lines,
  // whichever is smaller. With 40 mm of width, 60 mm of height, a 4 mm caption and 12 mm of code,
  // it is min(40, 44) = 40 mm.
  const double lado = std::min(area.width(), area.bottom() - y - alto - codigo.size() * entrelinha);
  impressao::pintarQr(p, QRectF(area.center().x() - lado / 2, y, lado, lado), pix);
  y += lado;
  p.setFont(impressao::fonteImpressa(6, true));
  y = linha(p, area.left(), y, area.width(), alto, QStringLiteral("Pix Copia e Cola"));
  // The caption changed the font; the pieces must be drawn in the one they were measured with.
  p.setFont(impressao::fonteDoCodigo(5.5));
  for (const QString& parte : codigo) {
    // Drawn without eliding, unlike linha: a code with a piece cut off could not be typed in and
    // paid.
    p.drawText(QRectF(area.left(), y, area.width(), entrelinha),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parte);
    y += entrelinha;
  }
}

}  // namespace

QString textoDoVencimento(const ParcelaDoCarne& parcela) {
  if (!parcela.vencimento) return QStringLiteral("sem data");
  return ui::textoDaData(*parcela.vencimento);
}

// A parcel without an amount still gets its coupon, only without the PIX column.
QString textoDoValor(const ParcelaDoCarne& parcela) {
  return parcela.valor ? ui::formatarMoeda(*parcela.valor) : QStringLiteral("não informado");
}

ImpressoDoCarne::ImpressoDoCarne(std::int64_t codigo, QString nome,
                                 std::vector<ParcelaDoCarne> parcelas, impressao::DadosDaLoja loja)
    : codigo_(codigo),
      nome_(std::move(nome)),
      parcelas_(std::move(parcelas)),
      loja_(std::move(loja)) {}

int ImpressoDoCarne::paginar(QPainter&, const impressao::Pagina&) {
  // Rounds up, so a last page may be partly filled: at 3 coupons a page, 7 parcels give (7 + 2) /
  // 3 = 3 pages, and no parcels give 0.
  return static_cast<int>((parcelas_.size() + kCuponsPorPagina - 1) / kCuponsPorPagina);
}

void ImpressoDoCarne::pintarPagina(QPainter& p, const impressao::Pagina& pg, int indice) {
  const double altura = pg.corpo.height() / kCuponsPorPagina;
  for (int i = 0; i < kCuponsPorPagina; ++i) {
    // Pages and positions count from 0: at 3 a page, position 2 of page 1 is parcel 5, the sixth.
    const std::size_t n = static_cast<std::size_t>(indice) * kCuponsPorPagina + std::size_t(i);
    if (n >= parcelas_.size()) break;
    const QRectF area(pg.corpo.left(), pg.corpo.top() + i * altura, pg.corpo.width(), altura);
    if (i > 0) {
      // Where the scissors go: a dashed line across the page, between two coupons.
      p.save();
      p.setPen(QPen(Qt::black, 0.25 * pg.mm, Qt::DashLine));
      p.drawLine(QPointF(area.left(), area.top()), QPointF(area.right(), area.top()));
      p.restore();
    }
    pintarCupom(p, pg, area.adjusted(0, 4 * pg.mm, 0, -4 * pg.mm), int(n));
  }
}

// The lower limit, 50 ten-thousandths, is half a cent: 49 gives no code, 50 does, and a negative
// amount never does.
std::optional<std::string> ImpressoDoCarne::pixDoCupom(int n) const {
  const ParcelaDoCarne& parcela = parcelas_[std::size_t(n)];
  // No amount, or none to charge (a QR code without one lets the payer type any); no due date,
  // no day in the charge's id.
  if (!parcela.valor || parcela.valor->tenThousandths() < 50) return std::nullopt;
  // Eight characters either way: 7 March 2025 gives 20250307.
  const QString dia = parcela.vencimento
                          ? ui::paraQDate(*parcela.vencimento).toString(QStringLiteral("yyyyMMdd"))
                          : QStringLiteral("00000000");
  return pixDaLoja(loja_, *parcela.valor, dados::txidDaParcela(codigo_, dia.toStdString()));
}

void ImpressoDoCarne::pintarCupom(QPainter& p, const impressao::Pagina& pg, const QRectF& area,
                                  int n) const {
  const ParcelaDoCarne& parcela = parcelas_[std::size_t(n)];
  // `n` counts from 0, so the first of twelve parcels prints as 1 de 12.
  const QString parcelaDe = QStringLiteral("Parcela %1 de %2").arg(n + 1).arg(parcelas_.size());
  const QString vencimento = QStringLiteral("Vencimento ") + textoDoVencimento(parcela);
  const QString valor = QStringLiteral("Valor ") + textoDoValor(parcela);
  const double folga = 3 * pg.mm, alto = 6 * pg.mm;

  p.setPen(QPen(Qt::black, 0.3 * pg.mm));
  p.drawRect(area);
  const double larguraDoCanhoto = area.width() * 0.28;
  const QRectF canhoto(area.left(), area.top(), larguraDoCanhoto, area.height());
  const QRectF cliente(canhoto.right(), area.top(), area.width() - larguraDoCanhoto, area.height());
  p.setPen(QPen(Qt::black, 0.25 * pg.mm, Qt::DashLine));
  p.drawLine(canhoto.topRight(), canhoto.bottomRight());
  // Back to a solid pen, which the signature line at the end also relies on.
  p.setPen(Qt::black);

  // The stub, kept by the shop.
  double x = canhoto.left() + folga, w = canhoto.width() - 2 * folga;
  double y = canhoto.top() + folga;
  p.setFont(impressao::fonteImpressa(9, true));
  y = linha(p, x, y, w, alto, QStringLiteral("Canhoto"));
  p.setFont(impressao::fonteImpressa(9));
  y = linha(p, x, y, w, alto, QStringLiteral("Cliente %1").arg(codigo_));
  y = linha(p, x, y, w, alto, parcelaDe);
  y = linha(p, x, y, w, alto, vencimento);
  y = linha(p, x, y, w, alto, valor);
  y += alto;
  linha(p, x, y, w, alto, QStringLiteral("Pago em ____/____/______"));

  // The client's part, its right-hand column for PIX.
  x = cliente.left() + folga;
  w = cliente.width() - 2 * folga;
  // Comes before the client's text because it narrows `w`: every later row, the name's cut and the
  // signature line then stay clear of the column. Without a code the text keeps the full width.
  if (const std::optional<std::string> pix = pixDoCupom(n)) {
    // A share of the width caps the column on narrow paper: 130 mm gives 40 mm, 80 mm gives 32 mm.
    const double coluna = std::min(40 * pg.mm, w * 0.4);
    pintarPix(p, pg,
              QRectF(x + w - coluna, cliente.top() + folga, coluna, cliente.height() - 2 * folga),
              *pix);
    w -= coluna + folga;
  }
  y = cliente.top() + folga;
  p.setFont(impressao::fonteImpressa(11, true));
  y = linha(p, x, y, w, alto + pg.mm, loja_.nome.isEmpty() ? QStringLiteral(" ") : loja_.nome);
  p.setFont(impressao::fonteImpressa(8));
  // With no document or telephone the row is left blank but still takes its height, so the rows
  // below keep their places on every coupon.
  QStringList daLoja;
  if (!loja_.documento.isEmpty())
    daLoja << QString::fromStdString(dados::tipoDoDocumento(loja_.documento.toStdString())) +
                  QStringLiteral(" ") + loja_.documento;
  if (!loja_.telefone.isEmpty()) daLoja << QStringLiteral("Telefone ") + loja_.telefone;
  y = linha(p, x, y, w, alto - pg.mm, daLoja.join(QStringLiteral("   ")));
  QStringList endereco;
  if (!loja_.endereco.isEmpty()) endereco << loja_.endereco;
  if (const QString c = impressao::cidadeEEstado(loja_); !c.isEmpty()) endereco << c;
  y = linha(p, x, y, w, alto - pg.mm, endereco.join(QStringLiteral(" - ")));
  y += pg.mm;
  p.setFont(impressao::fonteImpressa(10));
  {
    // A long name is cut, never the code after it.
    const QString codigo = QStringLiteral(" (código %1)").arg(codigo_);
    const QFontMetricsF medida(p.font(), p.device());
    // Capped at `w` so that the width left for the name cannot go negative.
    const double larguraDoCodigo = std::min(w, medida.horizontalAdvance(codigo));
    const QString nome =
        impressao::elidir(p, QStringLiteral("Cliente ") + nome_, w - larguraDoCodigo);
    linha(p, x, y, w - larguraDoCodigo, alto, nome);
    // The code follows the name as drawn, not a fixed column. With 100 mm of width and a 20 mm
    // code, a 45 mm name puts it at 45; a longer name is cut to fit 80, which leaves the code its
    // 20.
    const double depoisDoNome = x + medida.horizontalAdvance(nome);
    y = linha(p, depoisDoNome, y, x + w - depoisDoNome, alto, codigo);
  }
  p.setFont(impressao::fonteImpressa(11, true));
  // The returned top is ignored, so the amount lands on the same row, at the right.
  linha(p, x, y, w / 2, alto, parcelaDe);
  y = linha(p, x + w / 2, y, w / 2, alto, valor, Qt::AlignRight);
  y = linha(p, x, y, w, alto, vencimento);
  p.setFont(impressao::fonteImpressa(10));
  y += alto / 2;
  linha(p, x, y, w, alto, QStringLiteral("Pago em ____/____/______"));

  // The signature line at the foot of the coupon.
  const double base = cliente.bottom() - folga - alto;
  // Starting at 45% leaves the left of the foot free for the payment date. The line is placed from
  // the coupon's bottom, not from `y`, with one row kept under it for its label.
  const double inicio = x + w * 0.45;
  p.drawLine(QPointF(inicio, base), QPointF(x + w, base));
  p.setFont(impressao::fonteImpressa(8));
  linha(p, inicio, base, x + w - inicio, alto, QStringLiteral("Assinatura"), Qt::AlignHCenter);
}

}  // namespace janelas
