/*
 * Gives the payment tests a private data file, SQL helpers to fill it, and a window to click on.
 * Fill the file and set the clock first, then call `abrir`; the helpers that click or read the bar
 * use the window it creates. The program folder and the clock are global, so the destructor puts
 * both back.
 */
#include "JanelaDePagamentos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdio>

#include "SqlDoArmazem.h"
#include "dados/Caminho.h"
#include "janelas/PainelProcura.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"

namespace apoio {

// `banco_` is created inside `pasta_`, so the folder has to be declared before it in the class.
JanelaDePagamentos::JanelaDePagamentos() : banco_(criarBancoVazio(pasta_)) {
  dados::fixarPastaDoPrograma(pasta_.caminho().string());
}

JanelaDePagamentos::~JanelaDePagamentos() {
  // The window goes first, while its folder and clock are still in place.
  janela_.reset();
  dados::fixarPastaDoPrograma("");
  relogio::fixar(std::nullopt);
}

// The name goes between quotes as it is, so an apostrophe must arrive already doubled.
void JanelaDePagamentos::incluirCliente(std::int64_t codigo, const std::string& nome) const {
  sql(apoio::inserirComCodigo(banco_, "\"tblClientes\" (\"Código\", \"Nome\")") + " VALUES (" +
      std::to_string(codigo) + ", '" + nome + "');");
}

void JanelaDePagamentos::incluirParcela(std::int64_t chave, std::int64_t codCliente,
                                        const std::string& vencimentoIso, double valor,
                                        bool pagou) const {
  sql(apoio::inserirComCodigo(
          banco_,
          "\"tblVencimentos\" (rowid, \"CodCliente\", \"dtVencimento\", \"Valor\", \"Pagou\")") +
      " VALUES (" + std::to_string(chave) + ", " + std::to_string(codCliente) + ", '" +
      vencimentoIso + "', " + std::to_string(valor) + ", " + (pagou ? "TRUE" : "FALSE") + ");");
}

janelas::frmPagamentos& JanelaDePagamentos::abrir() {
  janela_ = std::make_unique<janelas::frmPagamentos>();
  janela_->show();
  return *janela_;
}

QString JanelaDePagamentos::legendaDaBarra() const { return janela_->Data2->Caption(); }

void JanelaDePagamentos::clicarNaBarra(const QString& botao) {
  // An unknown name fails the test and returns here, before the click.
  auto* alvo = janela_->Data2->findChild<QToolButton*>(botao);
  QVERIFY2(alvo, qPrintable(botao));
  QTest::mouseClick(alvo, Qt::LeftButton);
}

void JanelaDePagamentos::pagar(ui::Resposta resposta) {
  // Must precede the click, which opens the question and waits for its answer.
  respostas_.responder(resposta);
  QTest::mouseClick(janela_->cmdPagou, Qt::LeftButton);
}

void JanelaDePagamentos::procurarCodigo(const QString& codigo) {
  janela_->painelProcura->txtCodProc->setText(codigo);
  QTest::mouseClick(janela_->painelProcura->cmdProcurar, Qt::LeftButton);
}

QStringList JanelaDePagamentos::parcelasGravadas() const {
  // The first instalment of the usual test data reads "1|1|2024-10-10|100.00|0".
  const std::string linhas = textoDe(
      banco_,
      "SELECT " + juntados(banco_, "linha", ";") +
          " FROM (SELECT rowid || '|' || \"CodCliente\" || '|' || \"dtVencimento\" || '|' || " +
          comCasas(banco_, "\"Valor\"", 2) +
          " || '|' || CAST(\"Pagou\" AS INTEGER) AS linha FROM \"tblVencimentos\" ORDER BY "
          "rowid) AS t;");
  // Splitting an empty text would give one empty row instead of none.
  if (linhas.empty()) return {};
  return QString::fromStdString(linhas).split(';');
}

void fixarHoje(std::chrono::year_month_day dia) {
  using namespace std::chrono;
  relogio::fixar(local_days{dia} + hours{10} + minutes{30});
}

std::string diaIso(std::chrono::year_month_day dia) {
  // "2024-11-10" takes ten characters and the terminator.
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", int(dia.year()), unsigned(dia.month()),
                unsigned(dia.day()));
  return texto;
}

}  // namespace apoio
