#pragma once

#include <QAbstractTableModel>

#include "dados/Devedores.h"

namespace janelas {

// The debtors' list as a table model: rows are painted only as they scroll into sight, so a
// list of hundreds of thousands costs the compact list alone. Sorting reorders the list's
// order, the rows stay.
class ModeloDeDevedores : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Coluna {
    kCodigo,
    kNome,
    kTelefone,
    kCidade,
    kParcelasVencidas,
    kValorVencido,
    kDiasDeAtraso,
    kAVencer,
    kColunas
  };

  explicit ModeloDeDevedores(QObject* parent = nullptr);

  // The rows in the order given, which is the report's: largest overdue amount first.
  void definir(dados::ListaDeDevedores devedores);
  dados::Devedor devedor(int linha) const;
  dados::Contato contato(int linha) const;

  // The cell as shown: money "R$ 1.234,57", counts and days as whole numbers.
  QString texto(int linha, int coluna) const;
  static QString titulo(int coluna);
  static bool numerica(int coluna);

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
  void sort(int coluna, Qt::SortOrder ordem) override;

 private:
  dados::ListaDeDevedores devedores_;
  // The column and direction the rows are sorted by: sorting again by them changes nothing.
  int colunaDaOrdem_ = kValorVencido;
  Qt::SortOrder sentidoDaOrdem_ = Qt::DescendingOrder;
};

}  // namespace janelas
