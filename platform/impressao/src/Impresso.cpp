/*
 * Paints a printout page by page on a paged device. pintar sets up the A4 page, works out its
 * areas, lets the printout count its pages, then for each one draws heading, foot and body. Fonts
 * and text cutting are shared with the printouts, so measuring and painting use the same face.
 */
#include "impressao/Impresso.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "impressao/DadosDaLoja.h"

namespace impressao {
namespace {

constexpr double kMargemMm = 15.0;
constexpr double kCabecalhoMm = 16.0;
constexpr double kRodapeMm = 8.0;

QString familiaImpressa() {
  // The installed families are searched once, at the first call, and the choice is kept for the
  // rest of the run.
  static const QString familia = [] {
    const QStringList instaladas = QFontDatabase::families();
    for (const QString& candidata :
         {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
      if (instaladas.contains(candidata)) return candidata;
    return QStringLiteral("Sans Serif");
  }();
  return familia;
}

void pintarCabecalho(QPainter& p, const Pagina& pg, const QString& titulo, const QString& loja,
                     const QString& momento) {
  const QRectF topo(pg.folha.left(), pg.folha.top(), pg.folha.width(), kCabecalhoMm * pg.mm);
  p.setFont(fonteImpressa(8));
  const QString feito = QStringLiteral("Emitido em ") + momento;
  // Measured with the painter's device, as screen metrics would give a wrong width at a printer's
  // resolution. The date comes first because the title gets what it leaves, less a 4 mm gap.
  const double larguraDoMomento = QFontMetricsF(p.font(), p.device()).horizontalAdvance(feito);
  p.drawText(topo, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, feito);

  const double larguraDoTitulo = topo.width() - larguraDoMomento - 4 * pg.mm;
  p.setFont(fonteImpressa(14, true));
  p.drawText(QRectF(topo.left(), topo.top(), larguraDoTitulo, topo.height()),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, elidir(p, titulo, larguraDoTitulo));
  if (!loja.isEmpty()) {
    p.setFont(fonteImpressa(9));
    const QRectF linha(topo.left(), topo.top() + 7.5 * pg.mm, topo.width(), 5 * pg.mm);
    p.drawText(linha, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               elidir(p, loja, linha.width()));
  }
  p.setPen(QPen(Qt::black, 0.3 * pg.mm));
  // The rule lies 14 mm down the 16 mm heading, leaving 2 mm before the body.
  p.drawLine(QPointF(topo.left(), topo.bottom() - 2 * pg.mm),
             QPointF(topo.right(), topo.bottom() - 2 * pg.mm));
}

void pintarRodape(QPainter& p, const Pagina& pg, int pagina, int paginas) {
  p.setFont(fonteImpressa(8));
  const QRectF pe(pg.folha.left(), pg.folha.bottom() - kRodapeMm * pg.mm, pg.folha.width(),
                  kRodapeMm * pg.mm);
  p.drawText(pe, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
             QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas));
}

}  // namespace

QFont fonteImpressa(double pontos, bool negrito) {
  QFont fonte(familiaImpressa());
  fonte.setPointSizeF(pontos);
  fonte.setBold(negrito);
  return fonte;
}

QString elidir(const QPainter& painter, const QString& texto, double largura) {
  // A line break in a stored text would start a second line over the next row.
  QString linha = texto;
  // A line break becomes a space, one for each character, so "\r\n" leaves two.
  linha.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  return QFontMetricsF(painter.font(), painter.device())
      .elidedText(linha, Qt::ElideRight, std::max(0.0, largura));
}

QString textoDoMomento(const QDateTime& momento) {
  // The quotes keep the "s" of "às" from being read as seconds.
  return momento.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm"));
}

bool pintar(QPagedPaintDevice& dispositivo, Impresso& impresso, const QDateTime& feitoEm,
            const AntesDaPagina& antes) {
  dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(kMargemMm, kMargemMm, kMargemMm, kMargemMm),
                                        QPageLayout::Millimeter));
  QPainter p;
  if (!p.begin(&dispositivo)) return false;
  Pagina pg;
  pg.mm = dispositivo.logicalDpiY() / 25.4;
  const QRect area = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiY());
  pg.folha = QRectF(0, 0, area.width(), area.height());
  // The margins leave 267 mm of A4's 297 mm height. The body starts at 16 mm and is 267 - 26 = 241
  // mm high, so it ends at 257 mm, 2 mm above the foot.
  pg.corpo = QRectF(pg.folha.left(), pg.folha.top() + kCabecalhoMm * pg.mm, pg.folha.width(),
                    pg.folha.height() - (kCabecalhoMm + kRodapeMm + 2) * pg.mm);

  const DadosDaLoja loja = lerDadosDaLoja();
  const QString momento = textoDoMomento(feitoEm);
  // Counting needs the painter already begun, so that text is measured on the real device. A
  // printout that returns 0 still gets one page.
  const int paginas = std::max(1, impresso.paginar(p, pg));
  for (int i = 0; i < paginas; ++i) {
    // Asked before newPage, so stopping here leaves no blank page behind; the pages already
    // painted are closed normally by the final end().
    if (antes && !antes(i + 1, paginas)) break;
    if (i > 0 && !dispositivo.newPage()) {
      p.end();
      return false;
    }
    // Heading and body each run between save and restore. Without it the body's clip would cut the
    // next page's heading, and a printout's pen or font would carry over.
    p.save();
    pintarCabecalho(p, pg, impresso.titulo(), impresso.lojaNoCabecalho() ? loja.nome : QString(),
                    momento);
    if (impresso.numeroDaPagina()) pintarRodape(p, pg, i + 1, paginas);
    p.restore();
    p.save();
    // The clip reaches one device unit below the body, so a thin line on its lower edge can still
    // show.
    p.setClipRect(pg.corpo.adjusted(0, 0, 0, 1));
    impresso.pintarPagina(p, pg, i);
    p.restore();
  }
  return p.end();
}

}  // namespace impressao
