#include "impressao/TextoDoPix.h"

#include <QFontMetricsF>

namespace impressao {

QStringList linhasDoCodigo(const QPainter& p, const QString& texto, double largura) {
  const QFontMetricsF medida(p.font(), p.device());
  QStringList linhas;
  qsizetype inicio = 0;
  while (inicio < texto.size()) {
    qsizetype fim = inicio + 1;
    while (fim < texto.size() &&
           medida.horizontalAdvance(texto.mid(inicio, fim + 1 - inicio)) <= largura)
      ++fim;
    // Step back off a space on either side of the break; a run of spaces as wide as the line
    // has to be broken anyway.
    const auto junto = [&](qsizetype c) {
      return c < texto.size() && (texto[c] == QLatin1Char(' ') || texto[c - 1] == QLatin1Char(' '));
    };
    qsizetype corte = fim;
    while (corte > inicio + 1 && junto(corte)) --corte;
    if (!junto(corte)) fim = corte;
    linhas << texto.mid(inicio, fim - inicio);
    inicio = fim;
  }
  return linhas;
}

QFont fonteDoCodigo(double pontos) {
  QFont fonte(QStringLiteral("Liberation Mono"));
  fonte.setStyleHint(QFont::TypeWriter);
  fonte.setPointSizeF(pontos);
  return fonte;
}

}  // namespace impressao
