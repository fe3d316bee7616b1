/*
 * Paints a payment receipt on the upper half of a sheet: store, amount, declaration, date and
 * signature line. It has two forms, chosen by comDetalhes(): a short one for a single plain
 * payment, and one with a table of instalments, fines and interest. The amount in figures, the
 * declaration and the table all follow that choice, so they agree with each other. The first
 * payment speaks for the whole receipt where client, form of payment and moment are concerned.
 */
#include "ReciboDePagamento.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "dados/Documentos.h"
#include "dados/PorExtenso.h"
#include "janelas/TextosDoPagamento.h"
#include "ui/Formato.h"

namespace janelas {

namespace {

// Adds whole ten-thousandths, so nothing is rounded: 100,00 + 2,00 + 1,50 is 1000000 + 20000 +
// 15000 = 1035000, or 103,50.
engine::Money soma(std::initializer_list<engine::Money> partes) {
  std::int64_t total = 0;
  for (engine::Money m : partes) total += m.tenThousandths();
  return engine::Money::fromTenThousandths(total);
}

// An instalment whose amount is no amount counts as zero; its fine and interest are still added.
engine::Money totalDe(const dados::Pagamento& p) {
  return soma({p.valor.toMoney().value_or(engine::Money{}), p.multa, p.juros});
}

}  // namespace

ReciboDePagamento::ReciboDePagamento(impressao::DadosDaLoja loja, dados::Pagamento pagamento,
                                     QString nomeDoCliente)
    : ReciboDePagamento(std::move(loja), std::vector<dados::Pagamento>{std::move(pagamento)},
                        std::move(nomeDoCliente)) {}

// pagamento_ copies the first payment before the vector is moved away. Members are initialised in
// the order the class declares them, so pagamento_ has to be declared ahead of pagamentos_. An
// empty vector gives a default payment.
ReciboDePagamento::ReciboDePagamento(impressao::DadosDaLoja loja,
                                     std::vector<dados::Pagamento> pagamentos,
                                     QString nomeDoCliente)
    : loja_(std::move(loja)),
      pagamento_(pagamentos.empty() ? dados::Pagamento{} : pagamentos.front()),
      pagamentos_(std::move(pagamentos)),
      nomeDoCliente_(std::move(nomeDoCliente)) {}

// True for several payments, or for one that has a fine, interest or a form of payment.
bool ReciboDePagamento::comDetalhes() const {
  return pagamentos_.size() > 1 ||
         std::any_of(pagamentos_.begin(), pagamentos_.end(), [](const dados::Pagamento& p) {
           return p.multa != engine::Money{} || p.juros != engine::Money{} || !p.forma.empty();
         });
}

engine::Money ReciboDePagamento::total() const {
  std::int64_t t = 0;
  for (const dados::Pagamento& p : pagamentos_) t += totalDe(p).tenThousandths();
  return engine::Money::fromTenThousandths(t);
}

// With details this is the sum of all payments with their charges; without them, the payment's own
// amount, or "não registrado" when it has none.
QString ReciboDePagamento::valorEmAlgarismos() const {
  if (comDetalhes()) return ui::formatarMoeda(total());
  return pagamento_.valor.toMoney() ? textoDoValorPago(pagamento_)
                                    : QStringLiteral("não registrado");
}

QString ReciboDePagamento::declaracao() const {
  if (comDetalhes()) {
    // A store without a name speaks as one person, "Recebi"; a named one says "Recebemos".
    const QString quem =
        loja_.nome.isEmpty() ? QStringLiteral("Recebi") : QStringLiteral("Recebemos");
    // All texts go into one arg() call, which fills the markers in a single pass. In chained
    // calls, a client's name containing "%3" would be taken for a marker.
    return QStringLiteral(
               "%1 de %2 (código %3) a quantia de %4 (%5), referente %6, com os "
               "encargos de atraso discriminados abaixo.")
        .arg(quem, nomeDoCliente_, QString::number(pagamento_.codCliente), valorEmAlgarismos(),
             QString::fromStdString(dados::valorPorExtenso(total())),
             pagamentos_.size() > 1 ? QStringLiteral("às parcelas abaixo")
                                    : QStringLiteral("à parcela abaixo"));
  }
  const QString quem =
      loja_.nome.isEmpty() ? QStringLiteral("Recebi") : QStringLiteral("Recebemos");
  // Begins with the article "a" on purpose: "d%2" joins it into "da parcela", while "à%4" takes
  // the text from its second character on and gives "à parcela".
  const QString parcela =
      pagamento_.dtVencimento.toDate()
          ? QStringLiteral("a parcela com vencimento em ") + textoDoVencimento(pagamento_)
          : QStringLiteral("a parcela sem data de vencimento válida");
  const QString cliente = QStringLiteral("%1 de %2 (código %3)")
                              .arg(quem, nomeDoCliente_, QString::number(pagamento_.codCliente));
  const auto valor = pagamento_.valor.toMoney();
  if (!valor)
    return QStringLiteral("%1 o pagamento d%2, sem valor registrado.").arg(cliente, parcela);
  return QStringLiteral("%1 a quantia de %2 (%3), referente à%4.")
      .arg(cliente, valorEmAlgarismos(), QString::fromStdString(dados::valorPorExtenso(*valor)),
           parcela.mid(1));
}

// Everything fits on the upper half of the page, so that the sheet can be cut in two.
void ReciboDePagamento::pintarPagina(QPainter& p, const impressao::Pagina& pg, int) {
  // The middle of the whole sheet, not of the printable body, because that is where the paper is
  // cut. The text area runs from the top of the body to this height.
  const double meio = pg.folha.top() + pg.folha.height() / 2;
  const QRectF area(pg.corpo.left(), pg.corpo.top(), pg.corpo.width(), meio - pg.corpo.top());
  double y = area.top();
  // Writes a wrapped text at `y` and moves `y` down by the height it took plus 1.5 mm. An empty
  // text takes no space, so missing store data leaves no gap.
  const auto linha = [&](const QString& texto, const QFont& fonte, Qt::Alignment alinhamento) {
    if (texto.isEmpty()) return;
    p.setFont(fonte);
    const QRectF caixa(area.left(), y, area.width(), area.bottom() - y);
    const QRectF usada = p.boundingRect(caixa, int(alinhamento) | Qt::TextWordWrap, texto);
    p.drawText(caixa, int(alinhamento) | Qt::TextWordWrap, texto);
    y += usada.height() + pg.mm * 1.5;
  };
  const QFont normal = impressao::fonteImpressa(11);

  linha(loja_.nome, impressao::fonteImpressa(14, true), Qt::AlignLeft);
  if (!loja_.documento.isEmpty())
    linha(QString::fromStdString(dados::tipoDoDocumento(loja_.documento.toStdString())) +
              QStringLiteral(": ") + loja_.documento,
          normal, Qt::AlignLeft);
  linha(loja_.endereco, normal, Qt::AlignLeft);
  linha(impressao::cidadeEEstado(loja_), normal, Qt::AlignLeft);
  if (!loja_.telefone.isEmpty())
    linha(QStringLiteral("Telefone: ") + loja_.telefone, normal, Qt::AlignLeft);

  y += pg.mm * 4;
  linha(QStringLiteral("Valor: ") + valorEmAlgarismos(), impressao::fonteImpressa(14, true),
        Qt::AlignRight);
  y += pg.mm * 4;
  linha(declaracao(), impressao::fonteImpressa(12), Qt::AlignLeft | Qt::AlignJustify);
  y += pg.mm * 2;
  if (comDetalhes()) {
    // Vencimento, Valor, Multa, Juros, Total: amounts right-aligned in equal columns.
    p.setFont(normal);
    const double alto = p.fontMetrics().height() * 1.3;
    // Five equal columns, with 2 mm of each left free as a gap: an area 170 mm wide gives columns
    // of 34 mm and boxes of 32 mm.
    const double coluna = area.width() / 5;
    const auto fileira = [&](const QStringList& textos, bool negrito) {
      p.setFont(impressao::fonteImpressa(10, negrito));
      for (int i = 0; i < textos.size(); ++i) {
        const QRectF caixa(area.left() + coluna * i, y, coluna - pg.mm * 2, alto);
        p.drawText(caixa, int(i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                   textos[i]);
      }
      y += alto;
    };
    fileira({QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Multa"),
             QStringLiteral("Juros"), QStringLiteral("Total")},
            true);
    // One row per payment; its last column is the total that total() adds up, so the rows agree
    // with the amount at the top.
    for (const dados::Pagamento& pago : pagamentos_) {
      fileira({textoDoVencimento(pago), textoDoValorPago(pago), ui::formatarMoeda(pago.multa),
               ui::formatarMoeda(pago.juros), ui::formatarMoeda(totalDe(pago))},
              false);
    }
    y += pg.mm * 2;
    if (!pagamento_.forma.empty())
      linha(QStringLiteral("Forma de pagamento: %1.").arg(QString::fromStdString(pagamento_.forma)),
            normal, Qt::AlignLeft);
  }
  linha(QStringLiteral("Pagamento feito em %1.").arg(textoDoMomento(pagamento_.pagoEm)), normal,
        Qt::AlignLeft);
  // Without a city the line has the date alone, with no stray comma before it.
  const QString cidade = loja_.cidade.isEmpty() ? QString() : loja_.cidade + QStringLiteral(", ");
  linha(cidade + textoDoDia(pagamento_.pagoEm) + QStringLiteral("."), normal, Qt::AlignRight);

  // The signature line, then the cut line at the middle of the sheet.
  const double assinatura = std::max(y + pg.mm * 18, meio - pg.mm * 22);
  const double largura = area.width() * 0.5;
  // Centres the signature line, which is half as wide as the text area.
  const double esquerda = area.left() + (area.width() - largura) / 2;
  p.setPen(QPen(Qt::black, pg.mm * 0.3));
  // Normally 22 mm above the cut, but at least 18 mm below the text to leave room for signing. On
  // A4 the cut is at 148.5 mm and the line at 126.5 mm, until the text reaches past 108.5 mm.
  p.drawLine(QPointF(esquerda, assinatura), QPointF(esquerda + largura, assinatura));
  y = assinatura + pg.mm * 1.5;
  linha(QStringLiteral("Assinatura"), normal, Qt::AlignHCenter);
  p.setPen(QPen(Qt::gray, pg.mm * 0.2, Qt::DashLine));
  // Runs across the whole sheet, margins included, as the cut does.
  p.drawLine(QPointF(pg.folha.left(), meio), QPointF(pg.folha.right(), meio));
}

}  // namespace janelas
