// The three windows on a data file made by hand (dates as TEXT, amounts as REAL, the paid flag
// as INTEGER, codes without AUTOINCREMENT): they show, judge and store each field as they do
// on a file of our tool.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "Ambiente.h"
#include "ArquivoFeitoAMao.h"
#include "QtMain.h"
#include "dados/Definicoes.h"
#include "dados/Pagamentos.h"
#include "engine/Database.h"
#include "grid/DBGrid.h"
#include "relogio/Relogio.h"

namespace {

// The tool's tables make way for hand-made ones; the clock stands at 10 November 2024.
void refazerAMao(const entradas::Ambiente& f, const std::string& dados) {
  std::string sql = "DROP TABLE tblVencimentos; DROP TABLE tblClientes;";
  sql += apoio::kTabelasFeitasAMao;
  sql += dados;
  apoio::executarSql(f.banco(), sql);
}

QString celula(grid::DBGrid* grade, int linha, int coluna) {
  return grade->model()->data(grade->model()->index(linha, coluna)).toString();
}

}  // namespace

class tst_JanelasNoArquivoDeFora : public QObject {
  Q_OBJECT

 private slots:
  void pagamentoMostraEGravaPelosTiposDoPrograma() {
    entradas::Ambiente f;
    refazerAMao(f,
                "INSERT INTO tblClientes VALUES (1, 'Ana', NULL, NULL, NULL, NULL, NULL);"
                "INSERT INTO tblVencimentos VALUES (1, '2025-03-14', 100.5, 0, NULL);");
    f.abrir(entradas::Janela::Pagamentos);
    QCOMPARE(f.controle<QLabel>("lblVencimento")->text(), QStringLiteral("14/03/2025"));
    QCOMPARE(f.controle<QLabel>("lblValor")->text(), QStringLiteral("R$ 100,50"));
    QVERIFY(f.controle<QLabel>("lblVencida")->isHidden());
    f.respostas().responder(ui::Resposta::OK);
    f.clicar("cmdPagou");
    QCOMPARE(apoio::textoDe(f.banco(), "SELECT quote(Pagou) FROM tblVencimentos"),
             std::string("1"));
  }

  void gradeMostraEGravaDatas() {
    entradas::Ambiente f;
    refazerAMao(f,
                "INSERT INTO tblClientes VALUES (1, 'Ana', NULL, NULL, NULL, NULL, NULL);"
                "INSERT INTO tblVencimentos VALUES (1, '2025-03-14', 100.5, 0, 'à vista');");
    f.abrir(entradas::Janela::Parcelas);
    auto* grade = f.controle<grid::DBGrid>("DBGrid1");
    QCOMPARE(celula(grade, 0, 1), QStringLiteral("14/03/2025"));
    QCOMPARE(celula(grade, 0, 2), QStringLiteral("R$ 100,50"));
    QCOMPARE(celula(grade, 0, 3), QStringLiteral("Não"));
    QCOMPARE(celula(grade, 0, 4), QStringLiteral("à vista"));

    const QModelIndex vencimento = grade->model()->index(0, 1);
    grade->setFocus();
    grade->setCurrentIndex(vencimento);
    grade->edit(vencimento);
    auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(vencimento));
    QVERIFY(editor);
    entradas::digitar(editor, QStringLiteral("20/03/2025"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QTest::keyClick(grade, Qt::Key_Return);  // on past the amount: the row is written
    QCoreApplication::processEvents();
    QCOMPARE(f.respostas().perguntas().size(), 0);
    QCOMPARE(
        apoio::textoDe(f.banco(),
                       "SELECT quote(dtVencimento) || ' ' || quote(Pagou) FROM tblVencimentos"),
        std::string("'2025-03-20' 0"));
    QCOMPARE(celula(grade, 0, 1), QStringLiteral("20/03/2025"));
  }

  // A due date stored in another form: what the payment window shows, whether it says
  // "Vencida", and the client's status in the register, which must agree.
  void vencimentoGuardadoDeOutraForma_data() {
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<bool>("vencida");
    QTest::addColumn<bool>("eData");
    QTest::newRow("iso amanhã") << "'2024-11-11'"
                                << "11/11/2024" << false << true;
    QTest::newRow("iso hoje") << "'2024-11-10'"
                              << "10/11/2024" << true << true;
    QTest::newRow("dia/mês/ano futuro") << "'31/12/2025'"
                                        << "31/12/2025" << false << true;
    QTest::newRow("dia/mês/ano passado") << "'09/11/2024'"
                                         << "09/11/2024" << true << true;
    QTest::newRow("dia impossível") << "'2025-02-30'"
                                    << "2025-02-30" << true << false;
    QTest::newRow("palavra") << "'ontem'"
                             << "ontem" << true << false;
    QTest::newRow("número") << "45000"
                            << "45000" << true << false;
  }
  void vencimentoGuardadoDeOutraForma() {
    QFETCH(QString, guardado);
    QFETCH(QString, mostrado);
    QFETCH(bool, vencida);
    QFETCH(bool, eData);
    entradas::Ambiente f;
    refazerAMao(f,
                "INSERT INTO tblClientes VALUES (1, 'Ana', NULL, NULL, NULL, NULL, NULL);"
                "INSERT INTO tblVencimentos VALUES (1, " +
                    guardado.toStdString() + ", 10, 0, NULL);");
    f.abrir(entradas::Janela::Pagamentos);
    QCOMPARE(f.controle<QLabel>("lblVencimento")->text(), mostrado);
    QCOMPARE(f.controle<QLabel>("lblVencimento")->toolTip().isEmpty(), eData);
    QCOMPARE(f.controle<QLabel>("lblVencida")->isVisible(), vencida);
    f.abrir(entradas::Janela::Parcelas);
    // The grid shows what is no date as stored, in red, and says why when pointed at.
    auto* grade = f.controle<grid::DBGrid>("DBGrid1");
    const QModelIndex vencimento = grade->model()->index(0, 1);
    QCOMPARE(vencimento.data().toString(), mostrado);
    QCOMPARE(vencimento.data(Qt::ToolTipRole).toString().isEmpty(), eData);
    QCOMPARE(vencimento.data(Qt::ForegroundRole).isValid(), !eData);
    f.abrir(entradas::Janela::Clientes);
    QCOMPARE(f.controle<QComboBox>("cboSituação")->currentText(),
             vencida ? QStringLiteral("Devedor") : QStringLiteral("Normal"));
  }

  // An instalment whose due date is no date can be paid, and the payment undone: the record
  // keeps no day for it, and the undo finds the instalment by that.
  void parcelaSemDataEPagaEEstornada() {
    entradas::Ambiente f;
    refazerAMao(f,
                "INSERT INTO tblClientes VALUES (1, 'Ana', NULL, NULL, NULL, NULL, NULL);"
                "INSERT INTO tblVencimentos VALUES (1, 'ontem', 10, 0, NULL);");
    f.abrir(entradas::Janela::Pagamentos);
    QVERIFY(!f.controle<QLabel>("lblVencimento")->toolTip().isEmpty());
    f.respostas().responder(ui::Resposta::OK);
    f.clicar("cmdPagou");
    QCOMPARE(f.respostas().perguntas().size(), 1);  // the confirmation alone, no error
    QCOMPARE(apoio::textoDe(f.banco(), "SELECT quote(Pagou) FROM tblVencimentos"),
             std::string("1"));
    QCOMPARE(
        apoio::textoDe(f.banco(), "SELECT quote(dtVencimento) || ' ' || Valor FROM tblPagamentos"),
        std::string("NULL 10.0"));

    const auto db = engine::OpenDatabase(f.banco(), dados::definicoesDasTabelas());
    const auto pagamentos = dados::pagamentosDoCliente(*db, 1);
    QCOMPARE(pagamentos.size(), std::size_t{1});
    QCOMPARE(dados::estornarPagamento(*db, pagamentos[0], "engano", relogio::agora()),
             dados::ResultadoDoEstorno::Estornado);
    QCOMPARE(apoio::textoDe(f.banco(), "SELECT quote(Pagou) FROM tblVencimentos"),
             std::string("0"));
  }

  // The highest client was deleted and left an overdue instalment behind: the new client gets
  // a code of its own and owes nothing.
  void clienteNovoNaoHerdaParcelas() {
    entradas::Ambiente f;
    refazerAMao(f,
                "INSERT INTO tblClientes VALUES (1, 'Ana', NULL, NULL, NULL, NULL, NULL);"
                "INSERT INTO tblVencimentos VALUES (2, '2024-01-10', 10, 0, NULL);");
    f.abrir(entradas::Janela::Clientes);
    f.clicar("cmdNovo");
    f.controle<QLineEdit>("txtNome")->setText(QStringLiteral("Bia"));
    f.clicar("cmdAtualizar");
    QCOMPARE(f.respostas().perguntas().size(), 0);
    QCOMPARE(f.controle<QLabel>("lblCódigo")->text(), QStringLiteral("3"));
    QCOMPARE(f.controle<QComboBox>("cboSituação")->currentText(), QStringLiteral("Normal"));
  }

  // A search that meets a damaged page in the register says the file is damaged and names it,
  // never that no client was found.
  void procuraNoArquivoDanificado() {
    entradas::Ambiente f;
    const std::int64_t danificado = apoio::danificarUmCliente(f.banco());
    f.abrir(entradas::Janela::Clientes);
    f.respostas().limpar();
    f.controle<QLineEdit>("txtNomeProc")
        ->setText(QStringLiteral("Cliente %1").arg(danificado, 3, 10, QLatin1Char('0')));
    f.clicar("cmdProcurar");
    const auto& perguntas = f.respostas().perguntas();
    QCOMPARE(perguntas.size(), 1);
    QVERIFY2(perguntas[0].texto.contains(QStringLiteral("danificado")),
             qPrintable(perguntas[0].texto));
    QVERIFY2(perguntas[0].texto.contains(QString::fromStdString(f.banco())),
             qPrintable(perguntas[0].texto));
    QVERIFY2(!perguntas[0].texto.contains(QStringLiteral("Não foi encontrado")),
             qPrintable(perguntas[0].texto));
  }
};

ZELMORA_QTEST_MAIN(tst_JanelasNoArquivoDeFora)
#include "tst_JanelasNoArquivoDeFora.moc"
