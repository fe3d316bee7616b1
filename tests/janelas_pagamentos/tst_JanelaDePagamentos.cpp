/*
 * Checks the payments window from the outside: captions, layout, colours, keyboard, navigation,
 * the overdue flag, currency text and the client search. Each test fills a fresh data file, opens
 * the window and compares what the labels and the navigation bar show. The clock is frozen before
 * the window opens, because the overdue flag depends on it. Two tests build the window directly,
 * without showing it, to look at its state before any data is loaded.
 */
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "JanelaDePagamentos.h"
#include "QtMain.h"
#include "engine/Recordset.h"
#include "janelas/PainelProcura.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"
#include "ui/Formato.h"
#include "ui/Geometria.h"
#include "ui/Rotulo.h"

using apoio::JanelaDePagamentos;
using namespace std::chrono;

namespace {

// The day all the dates turn on: in the common data Ana's instalment of 10/10 is past due, the one
// of 10/11 falls today and the one of 10/12 is still to come.
constexpr year_month_day kHoje{year{2024} / 11 / 10};

// Counts through `sys_days`, so month and year ends come out right: -10 gives "2024-10-31" and 30
// gives "2024-12-10".
std::string diaRelativo(int dias) {
  return apoio::diaIso(year_month_day{sys_days{kHoje} + days{dias}});
}

// Converts a rectangle given in twips, 1/1440 of an inch each, to the units of the widgets.
QRect emTwips(const QRect& r) {
  return QRect(ui::twips(r.x()), ui::twips(r.y()), ui::twips(r.width()), ui::twips(r.height()));
}

// Where the caption's letters were painted: the dark pixels inside the button's border.
QRect areaDoTextoDesenhado(QWidget& controle) {
  const QImage imagem = controle.grab().toImage();
  const QColor cor = controle.palette().color(QPalette::ButtonText);
  // Starts empty and grows to enclose each matching pixel. If nothing matches it stays empty, and
  // the height check in `legendas` fails.
  QRect area;
  // Skips two pixels on each side, so the border is not taken for letters.
  for (int y = 2; y < imagem.height() - 2; ++y)
    for (int x = 2; x < imagem.width() - 2; ++x) {
      const QColor pixel = imagem.pixelColor(x, y);
      // A tolerance rather than an exact match, because smoothed letters are painted in shades
      // between the text and the background colours.
      if (qAbs(pixel.lightness() - cor.lightness()) < 60) area |= QRect(x, y, 1, 1);
    }
  return area;
}

}  // namespace

// `f` is made anew for each test and each data row, so every one starts with an empty data file. A
// test adds its clients and instalments first and opens the window afterwards.
class JanelaDePagamentosTeste : public QObject {
  Q_OBJECT

  std::unique_ptr<JanelaDePagamentos> f;

  // Ana with three open instalments (one paid in between, which the list never shows), Bruno
  // with one, Carla with none.
  void tresClientes() {
    f->incluirCliente(1, "Ana Souza");
    f->incluirCliente(2, "Bruno Lima");
    f->incluirCliente(3, "Carla Dias");
    f->incluirParcela(1, 1, "2024-10-10", 100.0);
    // Due before all the others and already paid: if the window failed to leave it out, Ana would
    // open on R$ 999,00 and show four instalments.
    f->incluirParcela(2, 1, "2024-09-10", 999.0, true);
    f->incluirParcela(3, 1, "2024-11-10", 150.5);
    // Bruno's key falls between two of Ana's, so her instalments are not a run of consecutive
    // keys.
    f->incluirParcela(4, 2, "2025-01-31", 80.0);
    f->incluirParcela(5, 1, "2024-12-10", 1234.56);
  }

 private slots:
  void init() {
    f = std::make_unique<JanelaDePagamentos>();
    // Needed each time, since destroying the previous fixture released the clock.
    apoio::fixarHoje(kHoje);
  }
  void cleanup() { f.reset(); }

  void legendas_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("legenda");
    QTest::newRow("Label3") << "Label3"
                            << "Código:";
    QTest::newRow("Label4") << "Label4"
                            << "Nome:";
    QTest::newRow("Label5") << "Label5"
                            << "Valor:";
    QTest::newRow("Label6") << "Label6"
                            << "Vencimento:";
    QTest::newRow("lblVencida") << "lblVencida"
                                << "Vencida";
    QTest::newRow("cmdPagou") << "cmdPagou"
                              << "Efetuou Pagamento";
  }
  void legendas() {
    QFETCH(QString, nome);
    QFETCH(QString, legenda);
    tresClientes();
    auto& janela = f->abrir();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Pagamentos"));
    QWidget* alvo = janela.findChild<QWidget*>(nome);
    QVERIFY(alvo);
    // The same test serves labels and the button; whatever is not a label is taken to be a push
    // button.
    if (auto* rotulo = qobject_cast<QLabel*>(alvo)) {
      QCOMPARE(rotulo->text(), legenda);
    } else {
      auto* botao = qobject_cast<QPushButton*>(alvo);
      QCOMPARE(botao->text(), legenda);
      // Too wide for one line, the caption is drawn on two, as the button's height allows,
      // and no letter touches the edges.
      const QRect area = botao->rect().adjusted(4, 2, -4, -2);
      // First the calculation: wrapped at word breaks, the caption fits inside the button less a
      // small margin.
      QVERIFY(area.contains(botao->fontMetrics().boundingRect(area, Qt::TextWordWrap, legenda)));
      const QRect desenhado = areaDoTextoDesenhado(*botao);
      // Then the painting: letters that cover more than one line's height prove that the caption
      // really was drawn on two lines.
      QVERIFY(desenhado.height() > botao->fontMetrics().height());
      QVERIFY(desenhado.left() > 2 && desenhado.right() < botao->width() - 3);
    }
    // Nothing of a caption is cut off, whatever font the machine has.
    QVERIFY(alvo->width() >= alvo->sizeHint().width() || qobject_cast<QPushButton*>(alvo));
    QVERIFY(alvo->height() >= alvo->fontMetrics().height());
  }

  void geometria_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<bool>("ajustadoAoTexto");
    // Position and size in twips, relative to the window. The last column marks labels that grow
    // with their text, whose listed width is therefore not compared.
    QTest::newRow("PainelProcura") << "PainelProcura" << QRect(240, 120, 6015, 1215) << false;
    QTest::newRow("Label3") << "Label3" << QRect(240, 1560, 540, 195) << true;
    QTest::newRow("lblCódigo") << "lblCódigo" << QRect(1320, 1560, 75, 195) << true;
    QTest::newRow("Label4") << "Label4" << QRect(240, 1920, 465, 195) << true;
    QTest::newRow("lbNome") << "lbNome" << QRect(1320, 1920, 75, 195) << true;
    QTest::newRow("Frame2") << "Frame2" << QRect(240, 2280, 4575, 50) << false;
    QTest::newRow("Label5") << "Label5" << QRect(240, 2400, 405, 195) << true;
    QTest::newRow("lblValor") << "lblValor" << QRect(1320, 2400, 75, 195) << true;
    QTest::newRow("Label6") << "Label6" << QRect(240, 2760, 885, 195) << true;
    QTest::newRow("lblVencimento") << "lblVencimento" << QRect(1320, 2760, 75, 195) << true;
    QTest::newRow("lblVencida") << "lblVencida" << QRect(2760, 2760, 705, 195) << true;
    QTest::newRow("cmdPagou") << "cmdPagou" << QRect(3600, 2520, 1215, 495) << false;
    QTest::newRow("Data2") << "Data2" << QRect(240, 3240, 4575, 375) << false;
    QTest::newRow("Data1") << "Data1" << QRect(4920, 3240, 1215, 345) << false;
  }
  void geometria() {
    QFETCH(QString, nome);
    QFETCH(QRect, twips);
    QFETCH(bool, ajustadoAoTexto);
    tresClientes();
    auto& janela = f->abrir();
    QWidget* alvo = janela.findChild<QWidget*>(nome);
    QVERIFY(alvo);
    // Positions are relative to the parent, so the comparison holds only for direct children of
    // the window.
    QCOMPARE(alvo->parentWidget(), &janela);
    const QRect esperado = emTwips(twips);
    if (ajustadoAoTexto) {
      QCOMPARE(alvo->pos(), esperado.topLeft());
      // Fonts differ between machines, so for these labels the corner is exact but the width only
      // has to hold the text.
      QVERIFY(alvo->width() >= alvo->sizeHint().width());
    } else {
      QCOMPARE(alvo->geometry(), esperado);
    }
  }

  void janelaNaTela() {
    auto& janela = f->abrir();
    // Only the size is compared; where the window lands on the screen is not checked.
    QCOMPARE(janela.size(), emTwips(QRect(2205, 3315, 6585, 3780)).size());
  }

  void aparencia_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QColor>("cor");
    QTest::newRow("lblCódigo") << "lblCódigo" << QColor(0, 0, 255);
    QTest::newRow("lbNome") << "lbNome" << QColor(0, 0, 255);
    QTest::newRow("lblValor") << "lblValor" << QColor(0, 0, 255);
    QTest::newRow("lblVencimento") << "lblVencimento" << QColor(0, 0, 255);
    QTest::newRow("lblVencida") << "lblVencida" << QColor(255, 0, 0);
  }
  void aparencia() {
    QFETCH(QString, nome);
    QFETCH(QColor, cor);
    // Built without being shown: colours and fonts must already be right before any client is
    // loaded.
    janelas::frmPagamentos janela;
    auto* rotulo = janela.findChild<QLabel*>(nome);
    QVERIFY(rotulo);
    QCOMPARE(rotulo->palette().color(QPalette::WindowText), cor);
    QCOMPARE(rotulo->font().family(), QStringLiteral("MS Sans Serif"));
    QVERIFY(rotulo->font().bold());
    QCOMPARE(rotulo->font().pointSizeF(), 8.25);
  }

  void estadoInicial() {
    janelas::frmPagamentos janela;
    // `isHidden` tells whether the control itself was hidden. `isVisible` would be false for every
    // control here, because the window is not shown.
    QVERIFY(janela.lblVencida->isHidden());
    QVERIFY(!janela.cmdPagou->isEnabled());
    QVERIFY(janela.Data1->isHidden());
    QVERIFY(!janela.Data2->isHidden());
    QVERIFY(janela.Frame2->findChildren<QLabel*>().isEmpty());
    for (QPushButton* botao : janela.findChildren<QPushButton*>()) {
      // In a dialog, an automatic or default button is pressed by Enter, which would let a stray
      // key record a payment.
      QVERIFY2(!botao->autoDefault() && !botao->isDefault(), qPrintable(botao->objectName()));
    }
  }

  void ordemDoFoco() {
    tresClientes();
    auto& janela = f->abrir();
    QApplication::setActiveWindow(&janela);
    // Without an active window there is no focus widget, and the checks below would have nothing
    // to read.
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    // The first control of the order has the focus when the window opens.
    QCOMPARE(QApplication::focusWidget(), janela.cmdPagou);
    // The operator list takes part in the order only while it is enabled.
    janela.painelProcura->txtCodProc->setText(QStringLiteral("1"));
    janela.painelProcura->txtNomeProc->setText(QStringLiteral("a"));
    janela.cmdPagou->setFocus();
    const QStringList esperada = {"cmdPagou",    "cboOP",      "cmdProcurar",
                                  "txtNomeProc", "txtCodProc", "cmdPagou"};
    QStringList percorrida = {QApplication::focusWidget()->objectName()};
    // Five Tabs for six names: the first is the starting point, and the last shows that the order
    // closes its circle back at the payment button.
    for (int i = 1; i < esperada.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      percorrida << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(percorrida, esperada);
  }

  // Enter and Escape press no button: a stray key never records a payment.
  void teclasNaoPagam() {
    tresClientes();
    auto& janela = f->abrir();
    QApplication::setActiveWindow(&janela);
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    // The worst case: the keys arrive while the payment button itself has the focus.
    janela.cmdPagou->setFocus();
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
      QTest::keyClick(QApplication::focusWidget(), tecla);
    // Recording a payment begins with a question, so no question means that no key pressed the
    // button.
    QVERIFY(f->respostas().perguntas().isEmpty());
    // Escape did not close the window either.
    QVERIFY(janela.isVisible());
  }

  void percorrerAsParcelas_data() {
    QTest::addColumn<QStringList>("movimentos");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("vencimento");
    // The bar's caption counts only open instalments, so Ana has 3 although the file holds 4 of
    // hers. They run in order of due date.
    QTest::newRow("ao abrir") << QStringList{} << "Parcela 1 de 3 restante(s)..."
                              << "R$ 100,00"
                              << "10/10/2024";
    QTest::newRow("a segunda") << QStringList{"proximo"} << "Parcela 2 de 3 restante(s)..."
                               << "R$ 150,50"
                               << "10/11/2024";
    QTest::newRow("a terceira") << QStringList{"proximo", "proximo"}
                                << "Parcela 3 de 3 restante(s)..."
                                << "R$ 1.234,56"
                                << "10/12/2024";
    QTest::newRow("a última") << QStringList{"ultimo"} << "Parcela 3 de 3 restante(s)..."
                              << "R$ 1.234,56"
                              << "10/12/2024";
    QTest::newRow("de volta") << QStringList{"ultimo", "anterior"}
                              << "Parcela 2 de 3 restante(s)..."
                              << "R$ 150,50"
                              << "10/11/2024";
    // Moving past either end keeps the current instalment; the window is never left on an empty
    // position.
    QTest::newRow("além da última fica na última")
        << QStringList{"ultimo", "proximo"} << "Parcela 3 de 3 restante(s)..."
        << "R$ 1.234,56"
        << "10/12/2024";
    QTest::newRow("antes da primeira fica na primeira")
        << QStringList{"anterior"} << "Parcela 1 de 3 restante(s)..."
        << "R$ 100,00"
        << "10/10/2024";
    QTest::newRow("a primeira") << QStringList{"ultimo", "primeiro"}
                                << "Parcela 1 de 3 restante(s)..."
                                << "R$ 100,00"
                                << "10/10/2024";
  }
  void percorrerAsParcelas() {
    QFETCH(QStringList, movimentos);
    QFETCH(QString, legenda);
    QFETCH(QString, valor);
    QFETCH(QString, vencimento);
    tresClientes();
    auto& janela = f->abrir();
    // An empty list of moves checks the window just as it opened.
    for (const QString& movimento : movimentos) f->clicarNaBarra(movimento);
    QCOMPARE(f->legendaDaBarra(), legenda);
    QCOMPARE(janela.lblValor->Caption(), valor);
    QCOMPARE(janela.lblVencimento->Caption(), vencimento);
    // Wherever the moves end, there is an open instalment on screen, so it can be paid.
    QVERIFY(janela.cmdPagou->isEnabled());
    // The amount is shown in full: the label grew with its text.
    QVERIFY(janela.lblValor->width() >= janela.lblValor->sizeHint().width());
  }

  void vencida_data() {
    QTest::addColumn<int>("diasAteOVencimento");
    QTest::addColumn<int>("segundosDoDia");  // the clock, on kHoje
    QTest::addColumn<bool>("vencida");
    // 37800 seconds, 10:30, the same time that `fixarHoje` uses.
    const int dezEMeia = 10 * 3600 + 30 * 60;
    // 365 days back is 2023-11-11, since the leap day of 2024 lies in between.
    QTest::newRow("há um ano") << -365 << dezEMeia << true;
    QTest::newRow("ontem") << -1 << dezEMeia << true;
    // An instalment due today already counts as overdue, whatever the hour. The rows at one second
    // past midnight and at 23:59:59 (86399) pin down that the flag changes exactly when the day
    // does.
    QTest::newRow("hoje") << 0 << dezEMeia << true;
    QTest::newRow("hoje, logo após a meia-noite") << 0 << 1 << true;
    QTest::newRow("amanhã") << 1 << dezEMeia << false;
    QTest::newRow("amanhã, no último segundo de hoje") << 1 << 86399 << false;
  }
  void vencida() {
    QFETCH(int, diasAteOVencimento);
    QFETCH(int, segundosDoDia);
    QFETCH(bool, vencida);
    // Replaces the time set by `init`, and must come before the window opens and judges the
    // instalment.
    relogio::fixar(local_days{kHoje} + seconds{segundosDoDia});
    f->incluirCliente(1, "Ana Souza");
    f->incluirParcela(1, 1, diaRelativo(diasAteOVencimento), 50.0);
    auto& janela = f->abrir();
    // `isVisible` is right here because the window is shown, so the answer depends on the label
    // alone.
    QCOMPARE(janela.lblVencida->isVisible(), vencida);
  }

  // Each instalment is judged by itself: the flag of an overdue one must not stay behind on
  // the next.
  void vencidaSegueAParcelaAtual() {
    f->incluirCliente(1, "Ana Souza");
    // Due 2024-11-07 and 2024-12-10, so the overdue one comes first and each move has to change
    // the flag.
    f->incluirParcela(1, 1, diaRelativo(-3), 50.0);
    f->incluirParcela(2, 1, diaRelativo(30), 50.0);
    auto& janela = f->abrir();
    QVERIFY(janela.lblVencida->isVisible());
    f->clicarNaBarra("proximo");
    QVERIFY(!janela.lblVencida->isVisible());
    f->clicarNaBarra("anterior");
    QVERIFY(janela.lblVencida->isVisible());
  }

  void valorComoMoeda_data() {
    QTest::addColumn<QString>("valorNoBanco");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("milhares") << "1234.5"
                              << "R$ 1.234,50";
    // The store may keep more than two places; the label shows two.
    QTest::newRow("quatro casas") << "33.3333"
                                  << "R$ 33,33";
    QTest::newRow("zero") << "0"
                          << "R$ 0,00";
    QTest::newRow("milhões") << "1234567.89"
                             << "R$ 1.234.567,89";
    // A missing amount is shown as nothing, not as R$ 0,00, which would claim a value.
    QTest::newRow("sem valor") << "NULL"
                               << "";
  }
  void valorComoMoeda() {
    QFETCH(QString, valorNoBanco);
    QFETCH(QString, mostrado);
    f->incluirCliente(1, "Ana Souza");
    // Written as SQL because `incluirParcela` takes a number and could not store NULL.
    f->sql(
        "INSERT INTO \"tblVencimentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", \"Pagou\") "
        "VALUES (1, "
        "'2025-03-05', " +
        valorNoBanco.toStdString() + ", FALSE);");
    auto& janela = f->abrir();
    QCOMPARE(janela.lblValor->Caption(), mostrado);
    // The format is a fixed point: the label is not rewritten again and again.
    QCOMPARE(ui::Format(engine::Value(mostrado.toStdString()), u"Currency"), mostrado);
    QCOMPARE(janela.lblVencimento->Caption(), QStringLiteral("05/03/2025"));
  }

  void procurarTrocaDeCliente_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("podePagar");
    QTest::newRow("com uma parcela") << "2"
                                     << "Bruno Lima"
                                     << "Parcela 1 de 1 restante(s)..."
                                     << "R$ 80,00" << true;
    // With no instalment to show, the caption counts from 0, the amount is empty and there is
    // nothing to pay.
    QTest::newRow("sem parcelas") << "3"
                                  << "Carla Dias"
                                  << "Parcela 0 de 0 restante(s)..."
                                  << "" << false;
    // A failed search keeps both the client and the instalment that were on screen.
    QTest::newRow("não encontrado fica onde estava") << "99"
                                                     << "Ana Souza"
                                                     << "Parcela 1 de 3 restante(s)..."
                                                     << "R$ 100,00" << true;
  }
  void procurarTrocaDeCliente() {
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, legenda);
    QFETCH(QString, valor);
    QFETCH(bool, podePagar);
    tresClientes();
    auto& janela = f->abrir();
    QCOMPARE(janela.lbNome->Caption(), QStringLiteral("Ana Souza"));
    f->procurarCodigo(codigo);
    QCOMPARE(janela.lbNome->Caption(), nome);
    // For code 99 nothing is found, so the label must still say 1 rather than echo what was typed.
    QCOMPARE(janela.lblCodigo->Caption(), nome == "Ana Souza" ? QStringLiteral("1") : codigo);
    QCOMPARE(f->legendaDaBarra(), legenda);
    QCOMPARE(janela.lblValor->Caption(), valor);
    QCOMPARE(janela.cmdPagou->isEnabled(), podePagar);
    // Only Ana opens on a past date, 10/10/2024. Bruno's falls in 2025, and Carla has none, so the
    // flag must go out when the client changes.
    QCOMPARE(janela.lblVencida->isVisible(), nome == "Ana Souza");
  }

  void procurarPeloNome() {
    tresClientes();
    auto& janela = f->abrir();
    // Part of the name in other letter case is enough to find "Bruno Lima".
    janela.painelProcura->txtNomeProc->setText(QStringLiteral("BRUNO"));
    QTest::mouseClick(janela.painelProcura->cmdProcurar, Qt::LeftButton);
    QCOMPARE(janela.lblCodigo->Caption(), QStringLiteral("2"));
    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 1 de 1 restante(s)..."));
    // A search that finds someone is silent.
    QVERIFY(f->respostas().perguntas().isEmpty());
  }

  void semClientes() {
    auto& janela = f->abrir();
    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 0 de 0 restante(s)..."));
    // With nobody in the register the labels are blank, holding neither a design-time text nor a
    // zero.
    for (ui::Rotulo* rotulo :
         {janela.lblCodigo, janela.lbNome, janela.lblValor, janela.lblVencimento})
      QCOMPARE(rotulo->Caption(), QString());
    QVERIFY(!janela.cmdPagou->isEnabled());
    QVERIFY(!janela.lblVencida->isVisible());
    // Opening on an empty register is not an error and shows no message.
    QVERIFY(f->respostas().perguntas().isEmpty());
    // A search in an empty register only says that nobody was found.
    f->procurarCodigo(QStringLiteral("1"));
    QCOMPARE(f->respostas().perguntas().size(), 1);
    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 0 de 0 restante(s)..."));
  }

  // Instalments left behind by a deleted client belong to nobody on screen.
  void parcelasDeClienteExcluido() {
    f->incluirCliente(2, "Bruno Lima");
    // Client 1 does not exist. This instalment is due 2024-10-31, before Bruno's of 2024-11-20, so
    // it would appear first if the list were not limited to the current client.
    f->incluirParcela(1, 1, diaRelativo(-10), 70.0);
    f->incluirParcela(2, 2, diaRelativo(10), 80.0);
    auto& janela = f->abrir();
    QCOMPARE(janela.lblCodigo->Caption(), QStringLiteral("2"));
    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 1 de 1 restante(s)..."));
    QCOMPARE(janela.lblValor->Caption(), QStringLiteral("R$ 80,00"));
  }
};

// The moc include below is needed because the `Q_OBJECT` class is defined in this .cpp.
ZELMORA_QTEST_MAIN(JanelaDePagamentosTeste)
#include "tst_JanelaDePagamentos.moc"
