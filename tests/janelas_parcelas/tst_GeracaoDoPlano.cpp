/*
 * Checks the plan that the window generates from a total and a number of instalments. Each test
 * freezes the clock, opens the window, clicks through the fixture, and then compares the stored
 * rows with the grid, the message boxes and the state of the controls. The cases cover due dates
 * and amounts, refused text, a failure halfway through the writing, a row still being edited and a
 * client deleted meanwhile. The clock is set before the window opens, since the due dates are
 * counted from that day.
 */
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "JanelaDeParcelas.h"
#include "QtMain.h"
#include "SqlDoArmazem.h"
#include "engine/Recordset.h"
#include "grid/DBGrid.h"
#include "ui/Data.h"
#include "ui/Formato.h"

using apoio::JanelaDeParcelas;

namespace {

// Builds the expected rows in the form parcelasGravadas returns, with a final 0 because a new
// instalment is unpaid. Client 7, "2024-12-10" and "100.0000" give "7|2024-12-10|100.0000|0".
QStringList linhasDoCliente(int codigo, const QStringList& vencimentos, const QString& valor) {
  QStringList linhas;
  for (const QString& vencimento : vencimentos)
    linhas << QStringLiteral("%1|%2|%3|0").arg(codigo).arg(vencimento, valor);
  return linhas;
}

// Turns the ISO dates of the stored rows into the form the grid shows, so one list of due dates
// serves both comparisons: "2024-12-10" becomes "10/12/2024".
QStringList emDiaMesAno(const QStringList& isos) {
  QStringList textos;
  for (const QString& iso : isos)
    textos << QDate::fromString(iso, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
  return textos;
}

// Spoils the column settings on purpose. The later check by verificarFormatoDasColunas then passes
// only if the window applied them again after the action, not merely when it opened.
void desfazerFormatoDasColunas(grid::DBGrid& grade) {
  for (int coluna : {0, 3}) grade.Columns(coluna).setVisible(true);
  grade.Columns(2).setNumberFormat(QString());
}

// A failed check here returns only from this helper, and the calling test runs on, but the failure
// is still recorded against that test.
void verificarFormatoDasColunas(grid::DBGrid& grade) {
  QVERIFY(!grade.Columns(0).Visible());
  QVERIFY(grade.Columns(1).Visible());
  QVERIFY(grade.Columns(2).Visible());
  QVERIFY(!grade.Columns(3).Visible());
  QCOMPARE(grade.Columns(2).NumberFormat(), QStringLiteral("Currency"));
}

}  // namespace

class GeracaoDoPlano : public QObject {
  Q_OBJECT

  std::unique_ptr<JanelaDeParcelas> f;

 private slots:
  // Client 7 is the first one, so it is current when the window opens and the plans belong to it.
  // Client 9 is there so that a plan written to the wrong client would show.
  void init() {
    f = std::make_unique<JanelaDeParcelas>();
    f->incluirCliente(7, "Ana Souza");
    f->incluirCliente(9, "Bruno Lima");
  }
  // Qt Test runs this after every test, failed ones included, so the clock and the program's
  // folder are put back before the next fixture is built.
  void cleanup() { f.reset(); }

  void vencimentosEValores_data() {
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("valorTotal");
    QTest::addColumn<QString>("prestacoes");
    QTest::addColumn<QStringList>("vencimentos");
    // valorGravado is the amount of one instalment as read from the table with 4 places;
    // valorNaGrade is the same amount as the grid formats it.
    QTest::addColumn<QString>("valorGravado");
    QTest::addColumn<QString>("valorNaGrade");

    QTest::newRow("300 em 3 em 10/11/2024")
        << QDate(2024, 11, 10) << "300"
        << "3" << QStringList{"2024-12-10", "2025-01-10", "2025-02-10"} << "100.0000"
        << "R$ 100,00";
    // 100 / 3 is stored as 33.3333 in each row. The last instalment does not take up the
    // difference, so the three texts add up to 99.9999.
    QTest::newRow("100 em 3: um terço cada, sem resto")
        << QDate(2024, 3, 15) << "100"
        << "3" << QStringList{"2024-04-15", "2024-05-15", "2024-06-15"} << "33.3333"
        << "R$ 33,33";
    QTest::newRow("feito em dezembro começa em janeiro")
        << QDate(2024, 12, 5) << "90"
        << "2" << QStringList{"2025-01-05", "2025-02-05"} << "45.0000"
        << "R$ 45,00";
    // Each due date is counted from the starting day, not from the previous due date. After 28
    // February the plan returns to 31 March; adding a month to 28 February would have given 28
    // March.
    QTest::newRow("31 de janeiro: fim de cada mês mais curto")
        << QDate(2025, 1, 31) << "400"
        << "4" << QStringList{"2025-02-28", "2025-03-31", "2025-04-30", "2025-05-31"} << "100.0000"
        << "R$ 100,00";
    QTest::newRow("31 de janeiro de ano bissexto")
        << QDate(2024, 1, 31) << "200"
        << "2" << QStringList{"2024-02-29", "2024-03-31"} << "100.0000"
        << "R$ 100,00";
    // The twelfth month falls in February 2025, which has no day 29, so the last date is the 28th
    // while the other eleven keep the 29th.
    QTest::newRow("29 de fevereiro bissexto até o fevereiro seguinte")
        << QDate(2024, 2, 29) << "1200"
        << "12" << QStringList{"2024-03-29", "2024-04-29", "2024-05-29", "2024-06-29",
                               "2024-07-29", "2024-08-29", "2024-09-29", "2024-10-29",
                               "2024-11-29", "2024-12-29", "2025-01-29", "2025-02-28"}
        << "100.0000"
        << "R$ 100,00";
    // The point in "4.000" separates thousands, so the total is 4000 and each of the 4 instalments
    // is 1000. Read as a decimal point it would give 1.
    QTest::newRow("30 de novembro passa por fevereiro")
        << QDate(2024, 11, 30) << "4.000"
        << "4" << QStringList{"2024-12-30", "2025-01-30", "2025-02-28", "2025-03-30"} << "1000.0000"
        << "R$ 1.000,00";
    QTest::newRow("novembro de 2029 em 24 termina em novembro de 2031")
        << QDate(2029, 11, 15) << "2.400,00"
        << "24" << QStringList{"2029-12-15", "2030-01-15", "2030-02-15", "2030-03-15", "2030-04-15",
                               "2030-05-15", "2030-06-15", "2030-07-15", "2030-08-15", "2030-09-15",
                               "2030-10-15", "2030-11-15", "2030-12-15", "2031-01-15", "2031-02-15",
                               "2031-03-15", "2031-04-15", "2031-05-15", "2031-06-15", "2031-07-15",
                               "2031-08-15", "2031-09-15", "2031-10-15", "2031-11-15"}
        << "100.0000"
        << "R$ 100,00";
    QTest::newRow("virada do século não volta a 1900")
        << QDate(2099, 12, 1) << "10"
        << "1" << QStringList{"2100-01-01"} << "10.0000"
        << "R$ 10,00";
    // Spaces around the number are accepted, and point and comma are thousands and decimals:
    // 1234.56 / 2 = 617.28.
    QTest::newRow("valor com centavos e milhar")
        << QDate(2024, 6, 10) << " 1.234,56 "
        << "2" << QStringList{"2024-07-10", "2024-08-10"} << "617.2800"
        << "R$ 617,28";
    // Zero is accepted, unlike the empty or negative counts in textoRecusado: no message appears
    // and no row is written, so both expected amounts stay empty.
    QTest::newRow("zero prestações: nenhuma linha") << QDate(2024, 11, 10) << "300"
                                                    << "0" << QStringList{} << ""
                                                    << "";
  }

  void vencimentosEValores() {
    QFETCH(QDate, hoje);
    QFETCH(QString, valorTotal);
    QFETCH(QString, prestacoes);
    QFETCH(QStringList, vencimentos);
    QFETCH(QString, valorGravado);
    QFETCH(QString, valorNaGrade);
    apoio::fixarHoje(ui::paraDia(hoje));
    auto& janela = f->abrir();
    desfazerFormatoDasColunas(*janela.DBGrid1);

    f->parcelar(valorTotal, prestacoes);

    QCOMPARE(f->respostas().perguntas().size(), 0);
    QCOMPARE(f->parcelasGravadas(), linhasDoCliente(7, vencimentos, valorGravado));
    QCOMPARE(f->colunaDaGrade(1), emDiaMesAno(vencimentos));
    // Repeats the one expected text once per due date. With zero instalments the list is empty,
    // matching a grid without result rows.
    QCOMPARE(f->colunaDaGrade(2), QStringList(vencimentos.size(), valorNaGrade));
    verificarFormatoDasColunas(*janela.DBGrid1);
  }

  void textoRecusado_data() {
    QTest::addColumn<QString>("valorTotal");
    QTest::addColumn<QString>("prestacoes");
    // caixa is the object name of the control that must hold the focus afterwards; campo is the
    // quoted caption that the message has to contain.
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("campo");

    const QString total = QStringLiteral("txtValorTotal");
    // The object name has the accent although the C++ member is txtPrestacoes. The focus check
    // compares object names, so this spelling matters.
    const QString numero = QStringLiteral("txtPrestações");
    const QString nomeTotal = QStringLiteral("\"Valor Total\"");
    const QString nomeNumero = QStringLiteral("\"No. Prestações\"");
    QTest::newRow("total vazio") << ""
                                 << "3" << total << nomeTotal;
    QTest::newRow("total com letras") << "cem"
                                      << "3" << total << nomeTotal;
    QTest::newRow("total com duas vírgulas") << "1,2,3"
                                             << "3" << total << nomeTotal;
    QTest::newRow("total negativo") << "-300"
                                    << "3" << total << nomeTotal;
    QTest::newRow("total zero") << "0"
                                << "3" << total << nomeTotal;
    // One instalment is asked for, so the refusal comes from the size of the total and not from
    // dividing it.
    QTest::newRow("total acima do que o arquivo guarda exato") << "900.000.000.000,01"
                                                               << "1" << total << nomeTotal;
    // 0.0001 / 3 is about 0.00003, which is 0.0000 at the 4 places the stored amounts are compared
    // with.
    QTest::newRow("total pequeno demais para dividir") << "0,0001"
                                                       << "3" << total << nomeTotal;
    QTest::newRow("prestações vazias") << "300"
                                       << "" << numero << nomeNumero;
    QTest::newRow("prestações com texto") << "300"
                                          << "3 vezes" << numero << nomeNumero;
    QTest::newRow("prestações fracionárias") << "300"
                                             << "2,5" << numero << nomeNumero;
    QTest::newRow("prestações negativas") << "300"
                                          << "-1" << numero << nomeNumero;
    // One more than the 600 that limiteDePrestacoesAceito expects to go through; the two cases pin
    // the limit from both sides and must change together.
    QTest::newRow("prestações acima do limite") << "300"
                                                << "601" << numero << nomeNumero;
    QTest::newRow("prestações em milhar") << "300"
                                          << "1.000" << numero << nomeNumero;
  }

  void textoRecusado() {
    QFETCH(QString, valorTotal);
    QFETCH(QString, prestacoes);
    QFETCH(QString, caixa);
    QFETCH(QString, campo);
    apoio::fixarHoje(std::chrono::year_month_day{std::chrono::year{2024} / 11 / 10});
    auto& janela = f->abrir();

    f->parcelar(valorTotal, prestacoes);

    QCOMPARE(f->respostas().perguntas().size(), 1);
    const ui::Pergunta aviso = f->respostas().perguntas().first();
    QVERIFY2(aviso.texto.contains(campo), qPrintable(aviso.texto));
    QCOMPARE(aviso.botoes, ui::Botoes::OK);
    QCOMPARE(f->parcelasGravadas(), QStringList{});
    QCOMPARE(janela.Data2->Recordset()->RecordCount(), 0);
    // The refused text stays in both boxes, so the user can correct it instead of typing it again.
    QCOMPARE(janela.txtValorTotal->text(), valorTotal);
    QCOMPARE(janela.txtPrestacoes->text(), prestacoes);
    // The window's own focusWidget gives the child that has or would get the focus, so this check
    // does not need the window to be active.
    QCOMPARE(janela.focusWidget()->objectName(), caixa);
  }

  // 600 months are 50 years, so a plan made on 31 January 2024 ends on 31 January 2074, and 6000 /
  // 600 gives 10 each. The first date is 29 February, yet the last is back on the 31st.
  void limiteDePrestacoesAceito() {
    apoio::fixarHoje(std::chrono::year_month_day{std::chrono::year{2024} / 1 / 31});
    f->abrir();
    f->parcelar(QStringLiteral("6.000"), QStringLiteral("600"));

    const QStringList gravadas = f->parcelasGravadas();
    QCOMPARE(gravadas.size(), 600);
    QCOMPARE(gravadas.first(), QStringLiteral("7|2024-02-29|10.0000|0"));
    QCOMPARE(gravadas.last(), QStringLiteral("7|2074-01-31|10.0000|0"));
  }

  // A second plan adds to the first even when client and due dates are the same: nothing is
  // replaced or merged, and 3 + 3 rows remain in the order written.
  void segundoPlanoNoMesmoDia() {
    apoio::fixarHoje(std::chrono::year_month_day{std::chrono::year{2024} / 11 / 10});
    auto& janela = f->abrir();
    f->parcelar(QStringLiteral("300"), QStringLiteral("3"));
    f->parcelar(QStringLiteral("90"), QStringLiteral("3"));

    const QStringList vencimentos{"2024-12-10", "2025-01-10", "2025-02-10"};
    QCOMPARE(f->parcelasGravadas(), linhasDoCliente(7, vencimentos, "100.0000") +
                                        linhasDoCliente(7, vencimentos, "30.0000"));
    QCOMPARE(janela.Data2->Recordset()->RecordCount(), 6);
  }

  void planoInteiroOuNada() {
    apoio::fixarHoje(std::chrono::year_month_day{std::chrono::year{2024} / 11 / 10});
    f->incluirParcela(7, "2024-11-20", 50, false);
    // The store refuses the plan's third row, as a full disk would.
    f->sql(apoio::gatilhoQueRecusa(f->banco(), "falhaNaTerceira",
                                   "BEFORE INSERT ON \"tblVencimentos\"", "disco cheio",
                                   "(SELECT count(*) FROM \"tblVencimentos\") >= 3"));
    auto& janela = f->abrir();
    desfazerFormatoDasColunas(*janela.DBGrid1);

    f->parcelar(QStringLiteral("500"), QStringLiteral("5"));

    // The two rows already inserted are gone as well, while the row that was there before the plan
    // is untouched.
    QCOMPARE(f->parcelasGravadas(), QStringList{"7|2024-11-20|50.0000|0"});
    QCOMPARE(f->respostas().perguntas().size(), 1);
    const ui::Pergunta erro = f->respostas().perguntas().first();
    QCOMPARE(erro.icone, ui::Icone::Erro);
    QVERIFY2(erro.texto.contains(QStringLiteral("disco cheio")), qPrintable(erro.texto));
    QCOMPARE(janela.Data2->Recordset()->RecordCount(), 1);
    QCOMPARE(janela.Data2->Recordset()->editMode(), engine::Recordset::EditMode::None);
    QCOMPARE(f->colunaDaGrade(2), QStringList{"R$ 50,00"});
    verificarFormatoDasColunas(*janela.DBGrid1);
    QVERIFY(janela.isVisible());
    QCOMPARE(janela.txtValorTotal->text(), QStringLiteral("500"));
    QCOMPARE(janela.txtPrestacoes->text(), QStringLiteral("5"));

    // Nothing was left open on the connection: the same click works once the store accepts.
    f->sql(apoio::semGatilho(f->banco(), "falhaNaTerceira"));
    f->parcelar(QStringLiteral("500"), QStringLiteral("5"));
    // The planted row plus the 5 of the repeated plan. A leftover from the failed attempt would
    // make it more than 6.
    QCOMPARE(f->parcelasGravadas().size(), 6);
    QCOMPARE(janela.Data2->Recordset()->RecordCount(), 6);
  }

  // With a new row begun in the grid, the click is answered by one message and no plan. The
  // recordset stays in AddNew and the typed date keeps its place, so the user can still finish the
  // row.
  void linhaEmEdicaoNaGradeNaoSePerde() {
    apoio::fixarHoje(std::chrono::year_month_day{std::chrono::year{2024} / 11 / 10});
    auto& janela = f->abrir();
    engine::Recordset& parcelas = *janela.Data2->Recordset();
    parcelas.AddNew();
    const engine::Value digitado(engine::Day{std::chrono::year{2025} / 3 / 1});
    janela.DBGrid1->Columns(1).setValue(digitado);

    f->parcelar(QStringLiteral("300"), QStringLiteral("3"));

    QCOMPARE(f->respostas().perguntas().size(), 1);
    QCOMPARE(f->parcelasGravadas(), QStringList{});
    QCOMPARE(parcelas.editMode(), engine::Recordset::EditMode::AddNew);
    QCOMPARE(janela.DBGrid1->Columns(1).Value(), digitado);
  }

  void clienteExcluidoPorOutraCopiaDoPrograma() {
    apoio::fixarHoje(std::chrono::year_month_day{std::chrono::year{2024} / 11 / 10});
    f->abrir();
    // Deleted after the window opened, so client 7 is still the current one on screen when the
    // button is clicked. The plan must be refused with the client's code, not stored for a client
    // that no longer exists.
    f->sql("DELETE FROM \"tblClientes\" WHERE \"Código\" = 7;");

    f->parcelar(QStringLiteral("300"), QStringLiteral("3"));

    QCOMPARE(f->respostas().perguntas().size(), 1);
    QVERIFY(f->respostas().perguntas().first().texto.contains(QStringLiteral("código 7")));
    QCOMPARE(f->parcelasGravadas(), QStringList{});
  }
};

ZELMORA_QTEST_MAIN(GeracaoDoPlano)
#include "tst_GeracaoDoPlano.moc"
