#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "impressao/Impresso.h"

// A list printed as a table: the column headings on every page, as many rows as fit, each cell
// elided to its column, and summary lines after the last row.
//
//   impressao::TabelaImpressa tabela(QStringLiteral("Relatório de Devedores"),
//       {{"Código", 1, Qt::AlignRight}, {"Nome", 4, Qt::AlignLeft}},
//       linhas.size(), [&](long l, int c) { return textoDaCelula(l, c); },
//       {QStringLiteral("Devedores: 12")});
//   impressao::salvarPdf(caminho, tabela);
namespace impressao {

struct ColunaImpressa {
  QString titulo;
  double peso;  // its share of the page's width
  Qt::Alignment alinhamento;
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
  std::vector<double> larguras(const Pagina& pagina) const;
  void pintarTitulos(QPainter& p, const Pagina& pg, double y) const;

  QString titulo_;
  std::vector<ColunaImpressa> colunas_;
  long linhas_;
  Celula celula_;
  QStringList resumo_;
  double alturaDaLinha_ = 0;
  long linhasPorPagina_ = 1;
};

}  // namespace impressao
