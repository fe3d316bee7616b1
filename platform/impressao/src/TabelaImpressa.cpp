#include "impressao/TabelaImpressa.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace impressao {
namespace {
constexpr double kCorpoPt = 8.0;
constexpr double kMenorPt = 5.5;        // the smallest a name is printed before it is cut
constexpr double kFolgaMm = 1.2;        // between a cell's text and its column's edge
constexpr double kNomeMinimoMm = 25.0;  // what a name column keeps before the table shrinks

// The narrowest a heading can be on its two lines: the best place to break it.
double larguraDoTitulo(const QFontMetricsF& medida, const QString& titulo) {
  const QStringList palavras = titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  double menor = medida.horizontalAdvance(titulo);
  for (qsizetype i = 1; i < palavras.size(); ++i) {
    const QString primeira = palavras.mid(0, i).join(QLatin1Char(' '));
    const QString segunda = palavras.mid(i).join(QLatin1Char(' '));
    menor = std::min(
        menor, std::max(medida.horizontalAdvance(primeira), medida.horizontalAdvance(segunda)));
  }
  return menor;
}
}  // namespace

TabelaImpressa::TabelaImpressa(QString titulo, std::vector<ColunaImpressa> colunas, long linhas,
                               Celula celula, QStringList resumo)
    : titulo_(std::move(titulo)),
      colunas_(std::move(colunas)),
      linhas_(std::max(0L, linhas)),
      celula_(std::move(celula)),
      resumo_(std::move(resumo)) {}

// The widest value of each whole column is found over every row, in the body's face; a text is
// measured only when it is about as long as the longest so far (figures have one width each).
void TabelaImpressa::medirColunas(QPainter& p, const Pagina& pg) {
  const std::size_t n = colunas_.size();
  std::vector<double> maior(n, 0.0);
  std::vector<qsizetype> maisLongo(n, 0);
  const QFontMetricsF corpo(fonteImpressa(kCorpoPt), p.device());
  const QFontMetricsF titulo(fonteImpressa(kCorpoPt, true), p.device());
  for (std::size_t c = 0; c < n; ++c) {
    if (!colunas_[c].inteira) continue;
    maior[c] = larguraDoTitulo(titulo, colunas_[c].titulo);
    if (!colunas_[c].maisLargos.isEmpty()) {
      for (const QString& texto : colunas_[c].maisLargos)
        maior[c] = std::max(maior[c], corpo.horizontalAdvance(texto));
      continue;
    }
    for (long l = 0; l < linhas_; ++l) {
      const QString texto = celula_(l, static_cast<int>(c));
      if (texto.size() + 1 < maisLongo[c]) continue;
      maisLongo[c] = std::max(maisLongo[c], texto.size());
      maior[c] = std::max(maior[c], corpo.horizontalAdvance(texto));
    }
  }
  const double folga = 2 * kFolgaMm * pg.mm + 1;
  double inteiras = 0, pesos = 0;
  for (std::size_t c = 0; c < n; ++c) {
    if (colunas_[c].inteira)
      inteiras += maior[c] + folga;
    else
      pesos += colunas_[c].peso;
  }
  // The whole columns take what they need, and the names keep a useful width; when the page
  // cannot give both, everything is printed smaller, so that no figure is ever cut.
  const double nomes = pesos > 0 ? kNomeMinimoMm * pg.mm : 0;
  const double escala = std::min(1.0, (pg.corpo.width() - nomes) / std::max(1.0, inteiras));
  pontos_ = kCorpoPt * escala;
  const double sobra = std::max(0.0, pg.corpo.width() - inteiras * escala);
  larguras_.assign(n, 0.0);
  for (std::size_t c = 0; c < n; ++c)
    larguras_[c] = colunas_[c].inteira ? (maior[c] + folga) * escala
                                       : (pesos > 0 ? sobra * colunas_[c].peso / pesos : 0);
  // Without a column to take it, what is left goes to the whole columns alike.
  if (pesos <= 0 && n > 0)
    for (double& l : larguras_) l += sobra / static_cast<double>(n);
}

int TabelaImpressa::paginar(QPainter& p, const Pagina& pg) {
  medirColunas(p, pg);
  p.setFont(fonteImpressa(pontos_));
  alturaDaLinha_ = QFontMetricsF(p.font(), p.device()).height() * 1.35;
  // The headings' row and one free line off the body.
  linhasPorPagina_ = std::max(1L, static_cast<long>(pg.corpo.height() / alturaDaLinha_) - 2);
  // The summary follows the last row after a blank line, on a page of its own if need be.
  const long total = linhas_ + (resumo_.isEmpty() ? 0L : static_cast<long>(resumo_.size()) + 1);
  return static_cast<int>(std::max(1L, (total + linhasPorPagina_ - 1) / linhasPorPagina_));
}

void TabelaImpressa::pintarTitulos(QPainter& p, const Pagina& pg, double y) const {
  p.setFont(fonteImpressa(pontos_, true));
  double x = pg.corpo.left();
  for (std::size_t c = 0; c < colunas_.size(); ++c) {
    const QRectF celula(x + kFolgaMm * pg.mm, y, larguras_[c] - 2 * kFolgaMm * pg.mm,
                        2 * alturaDaLinha_);
    p.drawText(celula, colunas_[c].alinhamento | Qt::AlignBottom | Qt::TextWordWrap,
               colunas_[c].titulo);
    x += larguras_[c];
  }
  p.setPen(QPen(Qt::black, 0.2 * pg.mm));
  p.drawLine(QPointF(pg.corpo.left(), y + 2 * alturaDaLinha_),
             QPointF(pg.corpo.right(), y + 2 * alturaDaLinha_));
}

void TabelaImpressa::pintarCelula(QPainter& p, const QRectF& celula, int coluna,
                                  const QString& guardado) const {
  // A line break in a stored text would start a second line over the next row.
  QString texto = guardado;
  texto.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  const int alinhamento =
      int(colunas_[std::size_t(coluna)].alinhamento | Qt::AlignVCenter) | Qt::TextSingleLine;
  const double largura = QFontMetricsF(p.font(), p.device()).horizontalAdvance(texto);
  if (colunas_[std::size_t(coluna)].inteira || largura <= celula.width()) {
    p.drawText(celula, alinhamento | Qt::TextDontClip, texto);
    return;
  }
  // A name too long for its cell: smaller, and cut only below the floor.
  const QFont antes = p.font();
  const double pontos = std::max(kMenorPt, pontos_ * celula.width() / largura * 0.97);
  p.setFont(fonteImpressa(pontos));
  p.drawText(celula, alinhamento, elidir(p, texto, celula.width()));
  p.setFont(antes);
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
  const QFont normal = fonteImpressa(pontos_), negrito = fonteImpressa(pontos_, true);
  for (long i = primeira; i < fim; ++i, y += alturaDaLinha_) {
    if (i < linhas_) {
      p.setFont(normal);
      double x = pg.corpo.left();
      for (std::size_t c = 0; c < colunas_.size(); ++c) {
        const QRectF celula(x + kFolgaMm * pg.mm, y, larguras_[c] - 2 * kFolgaMm * pg.mm,
                            alturaDaLinha_);
        pintarCelula(p, celula, static_cast<int>(c), celula_(i, static_cast<int>(c)));
        x += larguras_[c];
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
