/*
 * Sets up a window over a small database of its own, with a grid bound to a navigator, and gives
 * tests a way to type into cells and to compare what is shown with what is stored. The constructor
 * seeds the rows, connects the handler and binds the grid before Refresh opens the set. noArquivo
 * queries the database by its path and not through the grid, so a pending row stays out of its
 * result.
 */
#include "GradeDeTeste.h"

#include <QApplication>
#include <QTest>

#include "engine/Recordset.h"

GradeDeTeste::GradeDeTeste() {
  apoio::executarSql(banco,
                     "INSERT INTO tblClientes (Nome) VALUES ('Ana'), ('Bia');"
                     "INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) VALUES "
                     "(1, '2024-12-10', 100.0, 0), (2, '2024-12-15', 50.0, 0), "
                     "(1, '2025-01-10', 33.3333, 0), (1, '2024-11-10', 10.0, 1);");
  janela->resize(600, 300);
  Data2->setObjectName(QStringLiteral("Data2"));
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setGeometry(0, 0, 600, 240);
  txtOutro->setGeometry(0, 250, 200, 24);
  Data2->setDatabaseName(QString::fromStdString(banco));
  Data2->setRecordSource(QString::fromLatin1(kParcelasDoCliente1));
  DBGrid1->setDataSource(Data2);
  QObject::connect(DBGrid1, &grid::DBGrid::BeforeUpdate, janela.get(), [this](int* cancel) {
    // Counted before the refusal, so a refused row raises the count too.
    ++beforeUpdates;
    if (recusar) {
      *cancel = 1;
      return;
    }
    DBGrid1->Columns(0).setValue(engine::Value(1));
    DBGrid1->Columns(3).setValue(engine::Value(false));
  });
  Data2->Refresh();
}

QString GradeDeTeste::celula(int linha, int coluna) const {
  return DBGrid1->model()->index(linha, coluna).data(Qt::DisplayRole).toString();
}

QString GradeDeTeste::marcador(int linha) const {
  return DBGrid1->model()->headerData(linha, Qt::Vertical, Qt::DisplayRole).toString();
}

std::string GradeDeTeste::noArquivo() const {
  return apoio::textoDe(banco,
                        "SELECT ifnull(group_concat(linha, ';'), '') FROM (SELECT CodCliente || "
                        "'|' || dtVencimento || '|' || printf('%.4f', Valor) || '|' || Pagou AS "
                        "linha FROM tblVencimentos ORDER BY rowid);");
}

QLineEdit* GradeDeTeste::digitar(int linha, int coluna, const QString& texto) {
  DBGrid1->setFocus();
  DBGrid1->setCurrentIndex(DBGrid1->model()->index(linha, coluna));
  esperarEventos();
  QTest::keyClick(DBGrid1, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // Without a focused line edit the cell did not open; callers check for null.
  if (!editor) return nullptr;
  editor->selectAll();
  QTest::keyClicks(editor, texto);
  return editor;
}

void GradeDeTeste::esperarEventos() const {
  // Handling one event can post another, so a single round may not be enough.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
