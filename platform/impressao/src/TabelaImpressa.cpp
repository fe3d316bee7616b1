#include "impressao/TabelaImpressa.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace impressao {
namespace {
constexpr double kCorpoPt = 8.0;
constexpr double kFolgaMm = 1.2;  // between a cell's text and its column's edge
}  // namespace

TabelaImpressa::TabelaImpressa(QString titulo, std::vector<ColunaImpressa> colunas, long linhas,
                               Celula celula, QStringList resumo)
    : titulo_(std::move(titulo)),
      colunas_(std::move(colunas)),
      linhas_(std::max(0L, linhas)),
      celula_(std::move(celula)),
      resumo_(std::move(resumo)) {}

std::vector<double> TabelaImpressa::larguras(const Pagina& pg) const {
  double soma = 0;
  for (const ColunaImpressa& c : colunas_) soma += c.peso;
  std::vector<double> l;
  for (const ColunaImpressa& c : colunas_) l.push_back(pg.corpo.width() * c.peso / soma);
  return l;
}

int TabelaImpressa::paginar(QPainter& p, const Pagina& pg) {
  p.setFont(fonteImpressa(kCorpoPt));
  alturaDaLinha_ = QFontMetricsF(p.font(), p.device()).height() * 1.35;
  // The headings' row and one free line off the body.
  linhasPorPagina_ = std::max(1L, static_cast<long>(pg.corpo.height() / alturaDaLinha_) - 2);
  // The summary follows the last row after a blank line, on a page of its own if need be.
  const long total = linhas_ + (resumo_.isEmpty() ? 0L : static_cast<long>(resumo_.size()) + 1);
  return static_cast<int>(std::max(1L, (total + linhasPorPagina_ - 1) / linhasPorPagina_));
}

void TabelaImpressa::pintarTitulos(QPainter& p, const Pagina& pg, double y) const {
  p.setFont(fonteImpressa(kCorpoPt, true));
  const std::vector<double> l = larguras(pg);
  double x = pg.corpo.left();
  for (std::size_t c = 0; c < colunas_.size(); ++c) {
    const QRectF celula(x + kFolgaMm * pg.mm, y, l[c] - 2 * kFolgaMm * pg.mm, 2 * alturaDaLinha_);
    p.drawText(celula, colunas_[c].alinhamento | Qt::AlignBottom | Qt::TextWordWrap,
               colunas_[c].titulo);
    x += l[c];
  }
  p.setPen(QPen(Qt::black, 0.2 * pg.mm));
  p.drawLine(QPointF(pg.corpo.left(), y + 2 * alturaDaLinha_),
             QPointF(pg.corpo.right(), y + 2 * alturaDaLinha_));
}

void TabelaImpressa::pintarPagina(QPainter& p, const Pagina& pg, int indice) {
  // The lines of the whole list: the rows, a blank line, the summary's lines.
  const long primeira = static_cast<long>(indice) * linhasPorPagina_;
  const long fim =
      std::min(primeira + linhasPorPagina_,
               linhas_ + (resumo_.isEmpty() ? 0L : static_cast<long>(resumo_.size()) + 1));
  double y = pg.corpo.top();
  if (primeira < linhas_ || (linhas_ == 0 && indice == 0)) {
    pintarTitulos(p, pg, y);
    y += 2 * alturaDaLinha_;
  }
  const QFont normal = fonteImpressa(kCorpoPt), negrito = fonteImpressa(kCorpoPt, true);
  const std::vector<double> l = larguras(pg);
  for (long i = primeira; i < fim; ++i, y += alturaDaLinha_) {
    if (i < linhas_) {
      p.setFont(normal);
      double x = pg.corpo.left();
      for (std::size_t c = 0; c < colunas_.size(); ++c) {
        const QRectF celula(x + kFolgaMm * pg.mm, y, l[c] - 2 * kFolgaMm * pg.mm, alturaDaLinha_);
        p.drawText(celula, colunas_[c].alinhamento | Qt::AlignVCenter | Qt::TextSingleLine,
                   elidir(p, celula_(i, static_cast<int>(c)), celula.width()));
        x += l[c];
      }
    } else if (i > linhas_) {
      p.setFont(negrito);
      const QRectF texto(pg.corpo.left() + kFolgaMm * pg.mm, y,
                         pg.corpo.width() - 2 * kFolgaMm * pg.mm, alturaDaLinha_);
      p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                 elidir(p, resumo_[static_cast<int>(i - linhas_ - 1)], texto.width()));
    }
  }
}

}  // namespace impressao
