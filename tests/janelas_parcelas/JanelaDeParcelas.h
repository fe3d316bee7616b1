#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "Fixture.h"
#include "Respondedor.h"
#include "janelas/frmParcelas.h"

// A data file in a folder of its own, taken as the program's folder, and frmParcelas open on it
// with the clock set and every message box answered.
namespace apoio {

class JanelaDeParcelas {
 public:
  JanelaDeParcelas();
  ~JanelaDeParcelas();

  const std::string& banco() const { return banco_; }
  void sql(const std::string& comando) const { executarSql(banco_, comando); }
  void incluirCliente(std::int64_t codigo, const std::string& nome) const;
  void incluirParcela(std::int64_t codCliente, const std::string& vencimentoIso, double valor,
                      bool pagou) const;

  // Shows the window (Form_Load, the navigators open, the first client becomes current).
  janelas::frmParcelas& abrir();
  janelas::frmParcelas& janela() { return *janela_; }
  RespondedorDeTeste& respostas() { return respostas_; }

  // Types the total and the count and clicks "Efeturar Parcelamento".
  void parcelar(const QString& valorTotal, const QString& prestacoes);
  void procurarCodigo(const QString& codigo);
  // Types a due date and an amount into the grid's new-row line as a user would, each cell
  // ended with Enter, and lets the grid write the row.
  void digitarLinhaNaGrade(const QString& vencimento, const QString& valor);

  // The rows of tblVencimentos in the order they were written, one text per row:
  // "CodCliente|yyyy-mm-dd|Valor with 4 places|Pagou".
  QStringList parcelasGravadas() const;
  // What the grid shows in column `coluna` of each result row.
  QStringList colunaDaGrade(int coluna) const;

 private:
  PastaTemporaria pasta_;
  std::string banco_;
  RespondedorDeTeste respostas_;
  std::unique_ptr<janelas::frmParcelas> janela_;
};

// The clock frozen at 10:30 of that day.
void fixarHoje(std::chrono::year_month_day dia);

}  // namespace apoio
