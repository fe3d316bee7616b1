#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "impressao/Impresso.h"

// A list printed as a table: the column headings on every page, as many rows as fit, and
// summary lines after the last row. A column marked `inteira` (numbers, amounts, dates, phones)
// is as wide as its widest value and never cut; the others share what is left by their
// weights, and a text too long for its cell is printed smaller, down to a floor, and only then
// cut with "…". When the whole columns alone do not fit the page, the whole table is printed
// smaller.
//
//   impressao::TabelaImpressa tabela(QStringLiteral("Relatório de Devedores"),
//       {{"Código", 0, Qt::AlignRight, true}, {"Nome", 4, Qt::AlignLeft}},
//       linhas.size(), [&](long l, int c) { return textoDaCelula(l, c); },
//       {QStringLiteral("Devedores: 12")});
//   impressao::salvarPdf(caminho, tabela);
namespace impressao {

struct ColunaImpressa {
  QString titulo;
  double peso;  // its share of the width the whole columns leave
  Qt::Alignment alinhamento;
  bool inteira = false;  // as wide as its widest value, never cut
  // The widest values of a whole column when the caller knows them (the largest amount of a
  // long list, its longest phone): measured instead of every row's text.
  QStringList maisLargos = {};
};

class TabelaImpressa : public Impresso {
 public:
  using Celula = std::function<QString(long linha, int coluna)>;

  TabelaImpressa(QString titulo, std::vector<ColunaImpressa> colunas, long linhas, Celula celula,
                 QStringList resumo = {});

  QString titulo() const override { return titulo_; }
  int paginar(QPainter& painter, const Pagina& pagina) override;
  void pintarPagina(QPainter& painter, const Pagina& pagina, int indice) override;

 private:
  void medirColunas(QPainter& p, const Pagina& pg);
  void pintarTitulos(QPainter& p, const Pagina& pg, double y) const;
  void pintarCelula(QPainter& p, const QRectF& celula, int coluna, const QString& texto) const;

  QString titulo_;
  std::vector<ColunaImpressa> colunas_;
  long linhas_;
  Celula celula_;
  QStringList resumo_;
  std::vector<double> larguras_;
  double pontos_ = 8.0;  // the body's type size, smaller when the whole columns need it
  double alturaDaLinha_ = 0;
  long linhasPorPagina_ = 1;
};

}  // namespace impressao
