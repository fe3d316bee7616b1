// An instalment whose due date or amount is blank (the store's null), as another tool may have
// written it. Such a row must not break the windows that read it: the payment window shows it
// and pays it. With no due date nobody can tell whether it is overdue, so it counts as overdue
// ("Vencida", "Devedor") rather than pass silently as not.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Ambiente.h"
#include "QtMain.h"
#include "ui/Data.h"

// Both tests splice a row's value tuples, in the order CodCliente, dtVencimento, Valor, Pagou,
// into an INSERT for client 7, and only then open the window, so it loads the blank fields from
// the file.
class tst_ParcelaEmBranco : public QObject {
  Q_OBJECT

 private slots:
  void pagamento_data() {
    QTest::addColumn<QString>("insercao");
    QTest::addColumn<QString>("valorMostrado");
    QTest::addColumn<QString>("vencimentoMostrado");
    QTest::addColumn<bool>("vencida");
    QTest::newRow("sem vencimento") << "(7, NULL, 10.0, 0)"
                                    << "R$ 10,00"
                                    << "" << true;
    // A blank amount leaves the label empty instead of showing a zero sum, and has no say in
    // lateness: 2024-12-10 must still lie ahead on the day the test environment uses.
    QTest::newRow("sem valor") << "(7, '2024-12-10', NULL, 0)"
                               << ""
                               << "10/12/2024" << false;
    QTest::newRow("sem nada") << "(7, NULL, NULL, 0)"
                              << ""
                              << "" << true;
  }
  void pagamento() {
    QFETCH(QString, insercao);
    QFETCH(QString, valorMostrado);
    QFETCH(QString, vencimentoMostrado);
    QFETCH(bool, vencida);
    entradas::Ambiente f;
    apoio::executarSql(f.banco(),
                       "INSERT INTO tblClientes (\"Código\", Nome) VALUES (7, 'Ana Souza');"
                       "INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) "
                       "VALUES " +
                           insercao.toStdString() + ";");
    f.abrir(entradas::Janela::Pagamentos);

    QCOMPARE(f.controle<QLabel>("lblValor")->text(), valorMostrado);
    QCOMPARE(f.controle<QLabel>("lblVencimento")->text(), vencimentoMostrado);
    QCOMPARE(f.controle<QLabel>("lblVencida")->isVisible(), vencida);
    QVERIFY(f.controle<QPushButton>("cmdPagou")->isEnabled());
    // The answer is queued before the click, since the click itself raises the question that uses
    // it.
    f.respostas().responder(ui::Resposta::OK);
    f.clicar("cmdPagou");
    QCOMPARE(f.respostas().perguntas().size(), 1);
    // The query returns Pagou itself, not a row count: 1 means that the only instalment is now
    // paid.
    QCOMPARE(apoio::contarLinhas(f.banco(), "SELECT Pagou FROM tblVencimentos"), 1);
    // Paying the sole instalment leaves none to show, hence 0 of 0.
    QCOMPARE(f.controle<ui::Data>("Data2")->Caption(),
             QStringLiteral("Parcela 0 de 0 restante(s)..."));
  }

  void situacao_data() {
    QTest::addColumn<QString>("insercoes");
    QTest::addColumn<QString>("situacao");
    QTest::newRow("só uma sem vencimento") << "(7, NULL, 10.0, 0)"
                                           << "Devedor";
    // Once paid, a blank due date no longer counts against the client. The other row is unpaid but
    // due on 2024-12-01, which must not be past yet, so the result is "Normal".
    QTest::newRow("sem vencimento mas paga") << "(7, NULL, 10.0, 1), (7, '2024-12-01', 10.0, 0)"
                                             << "Normal";
    QTest::newRow("uma sem vencimento e uma vencida")
        << "(7, NULL, 10.0, 0), (7, '2024-11-01', 10.0, 0)"
        << "Devedor";
    // Lateness rests on the date alone: an unpaid row from 2024-11-01 makes a debtor even with no
    // amount.
    QTest::newRow("vencida sem valor") << "(7, '2024-11-01', NULL, 0)"
                                       << "Devedor";
  }
  void situacao() {
    QFETCH(QString, insercoes);
    QFETCH(QString, situacao);
    entradas::Ambiente f;
    apoio::executarSql(f.banco(),
                       "INSERT INTO tblClientes (\"Código\", Nome) VALUES (7, 'Ana Souza');"
                       "INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) "
                       "VALUES " +
                           insercoes.toStdString() + ";");
    f.abrir(entradas::Janela::Clientes);
    QCOMPARE(f.controle<QComboBox>("cboSituação")->currentText(), situacao);
    // Opening the window must not raise a message about the blank fields either.
    QCOMPARE(f.respostas().perguntas().size(), 0);
  }
};

ZELMORA_QTEST_MAIN(tst_ParcelaEmBranco)
#include "tst_ParcelaEmBranco.moc"
