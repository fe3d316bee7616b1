/*
 * Drives the instalment booklet window through its own controls and checks the grid, the state of
 * the buttons, the messages and the PDF, read back as text or as a rendered image. What lasts for
 * the whole class (settings folder, clock, shop data, the save dialog's answer) is set in
 * initTestCase, while init and cleanup build and drop the database, the folder and the message
 * responder around each test. A test that saves must assign arquivoEscolhido_ before the click,
 * because the replaced dialog returns that member. The PIX tests write a key into the shared shop
 * data and put the earlier data back once the PDF is saved.
 */
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "Ferramenta.h"
#include "Fixture.h"
#include "Ganchos.h"
#include "Pdf.h"
#include "Qr.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "ServidorDeTeste.h"
#include "SqlDoArmazem.h"
#include "TeclasDeAcesso.h"
#include "dados/Caminho.h"
#include "dados/Pix.h"
#include "impressao/DadosDaLoja.h"
#include "impressao/Saida.h"
#include "janelas/PainelProcura.h"
#include "janelas/frmCarne.h"
#include "relogio/Relogio.h"

using namespace std::chrono;

class TesteCarne : public QObject {
  Q_OBJECT
  QTemporaryDir config_;
  // Holds the clock and the dialog replacement from initTestCase to cleanupTestCase, so they stay
  // in force while ganchos_ is renewed for each test.
  std::unique_ptr<apoio::Ganchos> ganchosDaClasse_;
  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::string banco_;
  std::unique_ptr<apoio::RespondedorDeTeste> respostas_;
  // What the replaced save dialog answers. init does not clear it, so it keeps the path of the
  // previous test until a test assigns its own.
  QString arquivoEscolhido_;

  // Turns each row into "number|due date|amount", so that one comparison checks the count, the
  // order and the text of the rows together. QTableWidget::item() gives null for a cell that was
  // never set, so the window must fill the first three columns of each row.
  QStringList linhasDaGrade(const QTableWidget& g) {
    QStringList v;
    for (int l = 0; l < g.rowCount(); ++l)
      v << g.item(l, 0)->text() + QLatin1Char('|') + g.item(l, 1)->text() + QLatin1Char('|') +
               g.item(l, 2)->text();
    return v;
  }

  // Types a client's code and clicks the search button, as a user would. Tests about client 1 can
  // do without it, since the window opens already showing that client's instalments.
  void procurar(janelas::frmCarne& janela, const QString& codigo) {
    janela.painelProcura->txtCodProc->setText(codigo);
    QTest::mouseClick(janela.painelProcura->cmdProcurar, Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    ganchosDaClasse_ = std::make_unique<apoio::Ganchos>();
    // Must come before the first write of the shop's data: QSettings on Linux takes the user's
    // folder from this variable, and the tests would otherwise work on the settings of whoever
    // runs them.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    // With this date the instalment of 10/11/2026 is already late and those of 2027 are still to
    // come; the booklet must list both kinds, as only payment takes an instalment out of it.
    ganchosDaClasse_->relogio(local_days{2026y / December / 22d} + 9h);
    // The ampersand, the angle brackets, the apostrophe and the accents are there to be found
    // unchanged on the page; a name taken as markup would lose "<Ltda>".
    impressao::gravarDadosDaLoja({QStringLiteral("Armarinho Zé & Cia <Ltda>"),
                                  QStringLiteral("11.222.333/0001-81"),
                                  QStringLiteral("Rua D'Ajuda, 10"), QStringLiteral("Açailândia"),
                                  QStringLiteral("MA"), QStringLiteral("(99) 3538-0000")});
    // The lambda reads arquivoEscolhido_ when the dialog is asked for, not now, so one replacement
    // serves all the tests, each with its own path.
    ganchosDaClasse_->dialogosDeImpressao({[this](QWidget*, const QString&, const QString&,
                                                  const QString&) { return arquivoEscolhido_; },
                                           {}});
  }
  void cleanupTestCase() { ganchosDaClasse_.reset(); }
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    banco_ = apoio::criarBancoVazio(*pasta_);
    ganchos_->pastaDoPrograma(pasta_->caminho().string());
    // The dates go in out of order and one row of client 1 is paid, so the expected grid proves
    // both the sorting and the filter. Of client 1's five rows four are open; client 2 has a
    // single row, already paid, and so nothing to print.
    apoio::executarSql(banco_,
                       apoio::inserirComCodigo(banco_, "\"tblClientes\" (\"Código\", \"Nome\")") +
                           " VALUES "
                           "(1, 'Maria Aparecida D''Ávila 😀'), (2, 'Sem Parcelas');"
                           "INSERT INTO \"tblVencimentos\" VALUES (1, '2027-03-10', 120.5, FALSE), "
                           "(1, '2027-01-10', 120.5, FALSE), (1, '2026-11-10', 99.99, FALSE), "
                           "(1, '2026-10-10', 500, TRUE), (1, '2027-02-10', 1234.56, FALSE), "
                           "(2, '2026-10-10', 10, TRUE);");
    respostas_ = std::make_unique<apoio::RespondedorDeTeste>();
  }
  // Takes things down in the opposite order of init: the hook that points the program at the
  // folder goes before the folder itself.
  void cleanup() {
    respostas_.reset();
    ganchos_.reset();
    pasta_.reset();
  }

  void parcelasEmAbertoPeloVencimentoECarneEmPdf() {
    janelas::frmCarne janela;
    janela.show();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Carnê de Pagamento"));
    const QStringList repetidas = apoio::teclasDeAcessoRepetidas(janela);
    QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QLatin1Char('\n'))));
    // The numbers are given after filtering and sorting: the paid instalment of 10/10/2026 is
    // neither listed nor counted, so the one of 10/11/2026 is "1 de 4" and not "2 de 5".
    QCOMPARE(linhasDaGrade(*janela.grdParcelas),
             (QStringList{"1 de 4|10/11/2026|R$ 99,99", "2 de 4|10/01/2027|R$ 120,50",
                          "3 de 4|10/02/2027|R$ 1.234,56", "4 de 4|10/03/2027|R$ 120,50"}));
    QVERIFY(janela.cmdSalvarPdf->isEnabled());
    QVERIFY(janela.lblSemParcelas->isHidden());
    // Asked for only here because the checks on the grid and the buttons above need no outside
    // tool.
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");

    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("carnê.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    // Only the message saying where the PDF went.
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(respostas_->perguntas().front().icone, ui::Icone::Informacao);
    QCOMPARE(respostas_->perguntas().front().texto,
             QStringLiteral("O PDF foi gravado em \"%1\".").arg(arquivoEscolhido_));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page; skipping empty parts keeps the size equal to the number of pages.
    const QStringList paginas =
        apoio::textoDoPdf(arquivoEscolhido_).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(paginas.size(), 2);  // three coupons a page
    // The shop's name comes once in the page's heading and once in each coupon: 1 + 3 = 4 here,
    // and 1 + 1 = 2 on the second page, which has only the fourth coupon.
    QCOMPARE(paginas[0].count(QStringLiteral("Armarinho Zé & Cia <Ltda>")), 4);  // heading too
    QCOMPARE(paginas[1].count(QStringLiteral("Armarinho Zé & Cia <Ltda>")), 2);
    QVERIFY(paginas[0].contains(QStringLiteral("CNPJ 11.222.333/0001-81")));
    QVERIFY(paginas[0].contains(QStringLiteral("(99) 3538-0000")));
    QVERIFY(paginas[0].contains(QStringLiteral("Açailândia - MA")));
    // The emoji is painted (see the page's picture) but pdftotext gives nothing back for it.
    QVERIFY(paginas[0].contains(QStringLiteral("Maria Aparecida D'Ávila")));
    QVERIFY(paginas[0].contains(QStringLiteral("(código 1)")));
    QVERIFY(paginas[0].contains(QStringLiteral("Página 1 de 2")));
    QVERIFY(paginas[1].contains(QStringLiteral("Página 2 de 2")));
    // Each coupon twice (stub and client's part).
    for (const QString& t :
         {QStringLiteral("Parcela 1 de 4"), QStringLiteral("Vencimento 10/11/2026"),
          QStringLiteral("Valor R$ 99,99"), QStringLiteral("Parcela 3 de 4"),
          QStringLiteral("Valor R$ 1.234,56")})
      QCOMPARE(paginas[0].count(t), 2);
    QCOMPARE(paginas[1].count(QStringLiteral("Parcela 4 de 4")), 2);
    // Three coupons of two parts each give the six lines for the payment date.
    QCOMPARE(paginas[0].count(QStringLiteral("Pago em ____/____/______")), 6);
    QVERIFY(paginas[0].contains(QStringLiteral("Assinatura")));
    // The picture is left in the output folder for a person to look at; mkpath succeeds when the
    // folder is already there.
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    apoio::primeiraPaginaEmPng(arquivoEscolhido_, QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/carne"),
                               80);
  }

  // Due dates and amounts as a hand-made file may keep them: read as the register reads them
  // ("15/02/2026" is that day, "1.234,56" that amount), and an instalment whose date is no date
  // or whose amount is no amount is listed and printed saying so, never left out.
  void datasEValoresGuardadosDeOutraForma() {
    if (apoio::noServidor()) QSKIP("texto em campos de data e valor: o servidor não guarda");
    // As another program may declare the table: plain types, no DATE nor CURRENCY.
    apoio::executarSql(
        banco_,
        "DROP TABLE \"tblVencimentos\"; CREATE TABLE \"tblVencimentos\" (\"CodCliente\" "
        "INTEGER, \"dtVencimento\" TEXT, \"Valor\" TEXT, \"Pagou\" INTEGER);"
        "INSERT INTO \"tblClientes\" (\"Código\", \"Nome\") VALUES (4, 'Rita');"
        "INSERT INTO \"tblVencimentos\" VALUES (4, '20/04/2026', '1.234,56', 0), "
        "(4, 'ontem', NULL, FALSE), (4, '15/02/2026', 10, FALSE), "
        "(4, '2026-01-05', 'abc', FALSE), (4, '2026-02-30', 7, FALSE);");
    janelas::frmCarne janela;
    janela.show();
    procurar(janela, QStringLiteral("4"));
    // Readable dates come first, in order, and the two rows without one go last. 30 February is no
    // date, so it is shown as "sem data" just like "ontem", yet its amount of 7 is kept. Both NULL
    // and "abc" give "não informado".
    QCOMPARE(linhasDaGrade(*janela.grdParcelas),
             (QStringList{"1 de 5|05/01/2026|não informado", "2 de 5|15/02/2026|R$ 10,00",
                          "3 de 5|20/04/2026|R$ 1.234,56", "4 de 5|sem data|não informado",
                          "5 de 5|sem data|R$ 7,00"}));
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("de fora.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    const QString texto = apoio::textoDoPdf(arquivoEscolhido_);
    QCOMPARE(texto.count(QStringLiteral("Vencimento 15/02/2026")), 2);
    QCOMPARE(texto.count(QStringLiteral("Valor R$ 1.234,56")), 2);
    // Two instalments without a date, each printed on the stub and on the client's part, make
    // four; the same sum holds for the two without an amount.
    QCOMPARE(texto.count(QStringLiteral("Vencimento sem data")), 4);
    QCOMPARE(texto.count(QStringLiteral("Valor não informado")), 4);
    QCOMPARE(texto.count(QStringLiteral("Parcela 5 de 5")), 2);
  }

  // A name longer than the coupon is cut to it; the client's code after it stays.
  void nomeMuitoLongoCortadoSemPerderOCodigo() {
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    // The name begins with twelve wide letters and ends with the marker FIMDONOME. Finding the
    // beginning and the code but not the marker shows that the cut fell inside the name.
    apoio::executarSql(banco_,
                       apoio::inserirComCodigo(banco_, "\"tblClientes\" (\"Código\", \"Nome\")") +
                           " VALUES (3, '" + std::string(12, 'M') +
                           " Aparecida dos Santos Albuquerque Figueiredo Vasconcelos de Orleans e "
                           "Bragança Sobrinha FIMDONOME');"
                           "INSERT INTO \"tblVencimentos\" VALUES (3, '2027-01-10', 10, FALSE);");
    janelas::frmCarne janela;
    janela.show();
    procurar(janela, QStringLiteral("3"));
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("longo.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    const QString texto = apoio::textoDoPdf(arquivoEscolhido_);
    QVERIFY2(texto.contains(QStringLiteral("(código 3)")), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("MMMMMMMMMMMM Aparecida")));
    QVERIFY(!texto.contains(QStringLiteral("FIMDONOME")));
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    apoio::primeiraPaginaEmPng(arquivoEscolhido_,
                               QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/carne-nome-longo"), 80);
  }

  // With the shop's PIX key, each coupon's client part carries the QR code of its instalment's
  // amount, read back from the rendered page, and its "Pix Copia e Cola" text; still three
  // coupons to a page.
  void carneComPixEmCadaCupom() {
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("zbarimg", "zbar-tools");
    impressao::DadosDaLoja loja = impressao::lerDadosDaLoja();
    const impressao::DadosDaLoja semPix = loja;
    loja.chavePix = QStringLiteral("+55 (99) 98765-4321");
    impressao::gravarDadosDaLoja(loja);
    // Builds the expected text with the same function the program has, so what is tested is that
    // the right data reach the page whole, not the format of the payload. The key goes in without
    // its punctuation, and the identifier carries client and due date: C1P20261110 is client 1,
    // 10/11/2026. That date is what tells apart the two instalments of 120.50.
    const auto pix = [](double valor, const char* txid) {
      return QString::fromStdString(
          dados::payloadPix({"+5599987654321", "Armarinho Zé & Cia <Ltda>", "Açailândia",
                             engine::Money::fromReais(valor), txid}));
    };
    const QStringList esperados[] = {
        {pix(99.99, "C1P20261110"), pix(120.50, "C1P20270110"), pix(1234.56, "C1P20270210")},
        {pix(120.50, "C1P20270310")}};
    janelas::frmCarne janela;
    janela.show();
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("carnê com pix.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    // Put back before the first check, because a failing QCOMPARE leaves the function at once and
    // the following tests would then print with a PIX key.
    impressao::gravarDadosDaLoja(semPix);

    const QStringList paginas =
        apoio::textoDoPdfNaOrdem(arquivoEscolhido_).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(paginas.size(), 2);
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    for (int i = 0; i < 2; ++i) {
      const QString png = apoio::paginaEmPng(
          arquivoEscolhido_, i + 1,
          QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/carne-pix-%1").arg(i + 1), 150);
      // Both lists are sorted so that the order in which the codes are found on the picture does
      // not matter; a missing, extra or repeated code still makes them differ.
      QStringList lidos = apoio::lerQrs(png), esperado = esperados[i];
      lidos.sort();
      esperado.sort();
      QCOMPARE(lidos, esperado);
      // The code's lines, joined, give each payload whole, spaces and all.
      const QString corrido = QString(paginas[i]).remove(QLatin1Char('\n'));
      for (const QString& payload : esperados[i])
        QVERIFY2(corrido.contains(payload), qPrintable(payload));
      // Once per coupon, since only the client's part carries it: three on the first page, one on
      // the second.
      QCOMPARE(paginas[i].count(QStringLiteral("Pix Copia e Cola")), esperados[i].size());
      // The stub keeps its lines: each coupon's texts twice, as without PIX.
      QCOMPARE(paginas[i].count(QStringLiteral("Pago em ____/____/______")),
               2 * esperados[i].size());
    }
    QCOMPARE(paginas[0].count(QStringLiteral("Valor R$ 1.234,56")), 2);
  }

  // A coupon of no amount to charge (zero, negative, below half a centavo) carries no PIX: its
  // QR code would have no amount, and the payer would type any.
  void semValorACobrarSemPix() {
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    apoio::executarSql(banco_,
                       apoio::inserirComCodigo(banco_, "\"tblClientes\" (\"Código\", \"Nome\")") +
                           " VALUES (5, 'Lia');"
                           "INSERT INTO \"tblVencimentos\" VALUES (5, '2027-01-10', 0, FALSE), "
                           "(5, '2027-02-10', -10, FALSE), (5, '2027-03-10', 0.004, FALSE), "
                           "(5, '2027-04-10', 10, FALSE);");
    impressao::DadosDaLoja loja = impressao::lerDadosDaLoja();
    const impressao::DadosDaLoja antes = loja;
    loja.chavePix = QStringLiteral("+55 (99) 98765-4321");
    impressao::gravarDadosDaLoja(loja);
    janelas::frmCarne janela;
    janela.show();
    procurar(janela, QStringLiteral("5"));
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("sem valor.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    impressao::gravarDadosDaLoja(antes);
    const QString texto = apoio::textoDoPdf(arquivoEscolhido_);
    // All four instalments are still printed; only the one of R$ 10,00 carries the PIX text, hence
    // the single occurrence below. The 0.004 rounds to zero centavos and counts as nothing to
    // charge.
    QCOMPARE(texto.count(QStringLiteral("Parcela 4 de 4")), 2);
    QCOMPARE(texto.count(QStringLiteral("Pix Copia e Cola")), 1);
  }

  // No key, or one edited by hand into something that is no key: nothing of PIX on the page.
  void semChaveValidaNadaDePix_data() {
    QTest::addColumn<QString>("chave");
    QTest::newRow("sem chave") << QString();
    // Has the shape of a CPF but a wrong last check digit. Writing it straight to the settings
    // goes round the shop's window, which refuses such a key.
    QTest::newRow("chave inválida") << QStringLiteral("529.982.247-26");
  }
  void semChaveValidaNadaDePix() {
    QFETCH(QString, chave);
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("zbarimg", "zbar-tools");
    impressao::DadosDaLoja loja = impressao::lerDadosDaLoja();
    const impressao::DadosDaLoja antes = loja;
    loja.chavePix = chave;
    impressao::gravarDadosDaLoja(loja);
    janelas::frmCarne janela;
    janela.show();
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("sem pix.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    impressao::gravarDadosDaLoja(antes);
    const QString texto = apoio::textoDoPdf(arquivoEscolhido_);
    // Shows that the page has its text, so that not finding PIX below cannot come from an empty
    // extraction. The search ignores case to catch "Pix Copia e Cola" as well.
    QVERIFY(texto.contains(QStringLiteral("Parcela 1 de 4")));
    QVERIFY(!texto.contains(QStringLiteral("PIX"), Qt::CaseInsensitive));
    const QString png = apoio::paginaEmPng(arquivoEscolhido_, 1,
                                           QString::fromStdString(pasta_->arquivo("sem pix")), 150);
    QCOMPARE(apoio::lerQrs(png), QStringList());
  }

  void clienteSemParcelasDesabilitaENaoGravaNada() {
    janelas::frmCarne janela;
    janela.show();
    procurar(janela, QStringLiteral("2"));
    QCOMPARE(janela.grdParcelas->rowCount(), 0);
    QVERIFY(!janela.cmdImprimir->isEnabled());
    QVERIFY(!janela.cmdSalvarPdf->isEnabled());
    QVERIFY(janela.lblSemParcelas->isVisible());
    QCOMPARE(janela.lblSemParcelas->text(),
             QStringLiteral("Este cliente não tem parcelas em aberto."));
    // Paid meanwhile by someone else: the booklet is never written empty.
    procurar(janela, QStringLiteral("1"));
    QVERIFY(janela.cmdSalvarPdf->isEnabled());
    // Changes the table behind the open window, whose button is still enabled. The click must
    // therefore read the instalments again, find none, write no file and disable the button.
    apoio::executarSql(banco_, "UPDATE \"tblVencimentos\" SET \"Pagou\" = TRUE");
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("vazio.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    QVERIFY(!QFile::exists(arquivoEscolhido_));
    QVERIFY(!janela.cmdSalvarPdf->isEnabled());
  }
};

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included below, after the class.
ZELMORA_QTEST_MAIN(TesteCarne)
#include "tst_Carne.moc"
