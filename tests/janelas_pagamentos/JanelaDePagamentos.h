#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "Fixture.h"
#include "Respondedor.h"
#include "janelas/frmPagamentos.h"

// A data file in a folder of its own, taken as the program's folder, and frmPagamentos open on
// it with the clock set and every message box answered.
namespace apoio {

class JanelaDePagamentos {
 public:
  JanelaDePagamentos();
  ~JanelaDePagamentos();

  const std::string& banco() const { return banco_; }
  void sql(const std::string& comando) const { executarSql(banco_, comando); }
  void incluirCliente(std::int64_t codigo, const std::string& nome) const;
  // The instalment gets `chave` as its rowid, so a test can name it afterwards.
  void incluirParcela(std::int64_t chave, std::int64_t codCliente, const std::string& vencimentoIso,
                      double valor, bool pagou = false) const;

  // Shows the window (Form_Load, the navigators open, the first client becomes current).
  janelas::frmPagamentos& abrir();
  janelas::frmPagamentos& janela() { return *janela_; }
  RespondedorDeTeste& respostas() { return respostas_; }

  QString legendaDaBarra() const;
  // Clicks a button of Data2's bar: "primeiro", "anterior", "proximo" or "ultimo".
  void clicarNaBarra(const QString& botao);
  // Answers the question with `resposta` and clicks "Efetuou Pagamento".
  void pagar(ui::Resposta resposta);
  void procurarCodigo(const QString& codigo);

  // Every row of tblVencimentos in key order, one text per row:
  // "rowid|CodCliente|yyyy-mm-dd|Valor with 2 places|Pagou".
  QStringList parcelasGravadas() const;

 private:
  PastaTemporaria pasta_;
  std::string banco_;
  RespondedorDeTeste respostas_;
  std::unique_ptr<janelas::frmPagamentos> janela_;
};

// The clock frozen at 10:30 of that day.
void fixarHoje(std::chrono::year_month_day dia);
// That day as the store writes it, "yyyy-mm-dd".
std::string diaIso(std::chrono::year_month_day dia);

}  // namespace apoio
