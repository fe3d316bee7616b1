/*
 * Sets up a new database in a temporary folder, makes that folder the program's folder, and drives
 * the instalment window with mouse clicks and key presses. Rows are planted and read back by SQL
 * on the same database, so a test can compare what was stored with what the grid shows. A test
 * calls abrir before parcelar, procurarCodigo, digitarLinhaNaGrade or colunaDaGrade, because these
 * use the window pointer without checking it.
 */
#include "JanelaDeParcelas.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "SqlDoArmazem.h"
#include "dados/Caminho.h"
#include "engine/Recordset.h"
#include "grid/DBGrid.h"
#include "janelas/PainelProcura.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"

namespace apoio {

// pasta_ is declared before banco_, so the folder already exists when the database is created in
// it. Keep that order.
JanelaDeParcelas::JanelaDeParcelas() : banco_(criarBancoVazio(pasta_)) {
  dados::fixarPastaDoPrograma(pasta_.caminho().string());
}

JanelaDeParcelas::~JanelaDeParcelas() {
  // The window goes first, while its database and folder still exist; the members are destroyed
  // only after this body ends.
  janela_.reset();
  dados::fixarPastaDoPrograma("");
  relogio::fixar(std::nullopt);
}

void JanelaDeParcelas::incluirCliente(std::int64_t codigo, const std::string& nome) const {
  sql(apoio::inserirComCodigo(banco_, "\"tblClientes\" (\"Código\", \"Nome\")") + " VALUES (" +
      std::to_string(codigo) + ", '" + nome + "');");
}

void JanelaDeParcelas::incluirParcela(std::int64_t codCliente, const std::string& vencimentoIso,
                                      double valor, bool pagou) const {
  sql("INSERT INTO \"tblVencimentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", \"Pagou\") "
      "VALUES (" +
      std::to_string(codCliente) + ", '" + vencimentoIso + "', " + std::to_string(valor) + ", " +
      (pagou ? "TRUE" : "FALSE") + ");");
}

janelas::frmParcelas& JanelaDeParcelas::abrir() {
  janela_ = std::make_unique<janelas::frmParcelas>();
  janela_->show();
  return *janela_;
}

void JanelaDeParcelas::parcelar(const QString& valorTotal, const QString& prestacoes) {
  janela_->txtValorTotal->setText(valorTotal);
  janela_->txtPrestacoes->setText(prestacoes);
  QTest::mouseClick(janela_->cmdParcelar, Qt::LeftButton);
}

void JanelaDeParcelas::procurarCodigo(const QString& codigo) {
  janela_->painelProcura->txtCodProc->setText(codigo);
  QTest::mouseClick(janela_->painelProcura->cmdProcurar, Qt::LeftButton);
}

void JanelaDeParcelas::digitarLinhaNaGrade(const QString& vencimento, const QString& valor) {
  grid::DBGrid& grade = *janela_->DBGrid1;
  // The last model row is the new-row line, not a result: with no results rowCount is 1 and this
  // gives row 0.
  const int linhaNova = grade.model()->rowCount() - 1;
  grade.setFocus();
  for (const auto& [coluna, texto] : {std::pair{1, vencimento}, std::pair{2, valor}}) {
    const QModelIndex celula = grade.model()->index(linhaNova, coluna);
    grade.setCurrentIndex(celula);
    grade.edit(celula);
    auto* editor = qobject_cast<QLineEdit*>(grade.indexWidget(celula));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
}

QStringList JanelaDeParcelas::parcelasGravadas() const {
  const std::string linhas =
      textoDe(banco_, "SELECT " + juntados(banco_, "linha", ";") +
                          " FROM (SELECT \"CodCliente\" || '|' || \"dtVencimento\" || '|' || " +
                          comCasas(banco_, "\"Valor\"", 4) +
                          " || '|' || CAST(\"Pagou\" AS INTEGER) AS linha FROM \"tblVencimentos\" "
                          "ORDER BY rowid) AS t;");
  // Splitting an empty text would give a list holding one empty string, which differs from the
  // empty list the tests expect for no rows.
  if (linhas.empty()) return {};
  return QString::fromStdString(linhas).split(';');
}

QStringList JanelaDeParcelas::colunaDaGrade(int coluna) const {
  QStringList textos;
  // Counting by the recordset leaves out the grid's extra new-row line.
  const long linhas = janela_->Data2->Recordset()->RecordCount();
  const QAbstractItemModel* modelo = janela_->DBGrid1->model();
  for (int linha = 0; linha < linhas; ++linha)
    textos << modelo->index(linha, coluna).data(Qt::DisplayRole).toString();
  return textos;
}

void fixarHoje(std::chrono::year_month_day dia) {
  using namespace std::chrono;
  relogio::fixar(local_days{dia} + hours{10} + minutes{30});
}

}  // namespace apoio
