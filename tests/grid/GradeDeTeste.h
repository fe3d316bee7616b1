#pragma once

#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <string>

#include "Fixture.h"
#include "grid/DBGrid.h"
#include "ui/Data.h"

// A window holding a navigator over client 1's open instalments, the grid bound to it, and a
// text box to take the focus away. The BeforeUpdate handler does what the instalment window's
// does: the row goes to client 1, unpaid.
struct GradeDeTeste {
  static constexpr const char* kParcelasDoCliente1 =
      "SELECT * FROM tblVencimentos WHERE CodCliente=1 AND Pagou=False;";

  apoio::PastaTemporaria pasta;
  std::string banco = apoio::criarBancoVazio(pasta);
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  ui::Data* Data2 = new ui::Data(janela.get());
  grid::DBGrid* DBGrid1 = new grid::DBGrid(janela.get());
  QLineEdit* txtOutro = new QLineEdit(janela.get());

  int beforeUpdates = 0;
  bool recusar = false;

  GradeDeTeste();

  engine::Recordset& parcelas() const { return *Data2->Recordset(); }
  QString celula(int linha, int coluna) const;
  QString marcador(int linha) const;
  int linhas() const { return DBGrid1->model()->rowCount(); }
  // The instalments in the file, in rowid order: "CodCliente|dtVencimento|Valor|Pagou;...".
  std::string noArquivo() const;

  // As a user does: on the cell, F2, the text typed over what the cell showed.
  QLineEdit* digitar(int linha, int coluna, const QString& texto);
  void esperarEventos() const;
};
