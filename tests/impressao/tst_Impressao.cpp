/*
 * Prints one 150-row table to PDF files, directly and through the save and print dialogs, and
 * checks both what comes out and what is left on disk when a printout is refused, stopped or
 * fails. The dialogs are replaced by functions that return a chosen path or set up the printer,
 * and the program's questions are recorded and answered by a shared responder. The tests share a
 * temporary folder, so they use different file names in it, and a fixed clock makes the printed
 * date predictable.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "Ferramenta.h"
#include "Pdf.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "impressao/DadosDaLoja.h"
#include "impressao/Saida.h"
#include "impressao/TabelaImpressa.h"
#include "relogio/Relogio.h"

using namespace std::chrono;

namespace {

// Too long for its column even in the smallest type a name is printed in.
const QString kNomeLongo = QStringLiteral(
    "Maria Aparecida dos Santos Albuquerque Figueiredo Vasconcelos de Orleans e "
    "Bragança Sobrinha Neta Maria Aparecida dos Santos Albuquerque Figueiredo "
    "Vasconcelos de Orleans e Bragança Sobrinha Neta FIMDONOME");
// Too long for its column in the table's type, not in a smaller one: printed whole.
const QString kNomeComprido = QStringLiteral(
    "Josefina Aparecida dos Santos Albuquerque Figueiredo Vasconcelos FIMDOCOMPRIDO");

// 150 rows: a plain one, markup, accents and an apostrophe, emoji, a very long name.
impressao::TabelaImpressa tabelaDeTeste() {
  // The amounts run from R$ 1,00 to R$ 150,00 and add up to 150 × 151 / 2 = 11.325, which the
  // summary states as fixed text; changing the row count means changing that line too.
  return impressao::TabelaImpressa(
      QStringLiteral("Relatório de Teste"),
      {{QStringLiteral("Código"), 1, Qt::AlignRight},
       {QStringLiteral("Nome"), 4, Qt::AlignLeft},
       {QStringLiteral("Valor"), 1.5, Qt::AlignRight}},
      150,
      [](long linha, int coluna) -> QString {
        // Rows count from 0 and codes from 1, so the long name in row 2 stands beside code 3 and
        // R$ 3,00.
        if (coluna == 0) return QString::number(linha + 1);
        if (coluna == 2) return QStringLiteral("R$ %1,00").arg(linha + 1);
        switch (linha) {
          case 0:
            return QStringLiteral("<b>Negrito</b> & Cia");
          case 1:
            return QStringLiteral("João D'Ávila Çião");
          case 2:
            return kNomeLongo;
          case 3:
            return kNomeComprido;
          default:
            return QStringLiteral("Cliente %1").arg(linha + 1);
        }
      },
      {QStringLiteral("Total: R$ 11.325,00"), QStringLiteral("Fim do resumo")});
}

}  // namespace

// The folder and the responder live as long as the test object, so files stay from one test to the
// next while the recorded questions are cleared before each.
class TesteImpressao : public QObject {
  Q_OBJECT
  QTemporaryDir pasta_;
  apoio::RespondedorDeTeste respostas_;

  QString arquivo(const QString& nome) const { return QDir(pasta_.path()).filePath(nome); }

 private slots:
  void initTestCase() {
    // The settings go into a subfolder, which keeps them out of the file counts taken later
    // directly in the temporary folder.
    qputenv("XDG_CONFIG_HOME", QDir(pasta_.path()).filePath(QStringLiteral("config")).toUtf8());
    // The page checks expect exactly this moment, printed as 22/12/2026 às 14:05.
    relogio::fixar(local_days{2026y / December / 22d} + 14h + 5min);
    impressao::gravarDadosDaLoja({QStringLiteral("Loja Modelo"), {}, {}, {}, {}, {}});
  }
  // The dialogs and the clock are set through free functions, outside this object, so they are put
  // back here.
  void cleanupTestCase() {
    impressao::fixarDialogos({});
    relogio::fixar(std::nullopt);
  }
  // Lets a test count its own questions from zero.
  void init() { respostas_.limpar(); }

  void pdfTemTituloMomentoPaginasENomesComoDigitados() {
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    auto tabela = tabelaDeTeste();
    const QString pdf = arquivo(QStringLiteral("tabela.pdf"));
    impressao::salvarPdf(pdf, tabela);

    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    // This image is for looking at; no check below depends on it.
    apoio::primeiraPaginaEmPng(pdf, QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/tabela"), 80);

    const QString texto = apoio::textoDoPdf(pdf);
    // The form feed after the last page would leave an empty piece at the end, which is skipped so
    // that the size is the page count.
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // At least three pages are needed for a first, a middle and a last one to be checked.
    QVERIFY2(paginas.size() >= 3, qPrintable(QString::number(paginas.size())));
    for (int i = 0; i < paginas.size(); ++i) {
      const QString& pagina = paginas[i];
      QVERIFY(pagina.contains(QStringLiteral("Relatório de Teste")));
      QVERIFY(pagina.contains(QStringLiteral("Emitido em 22/12/2026 às 14:05")));
      QVERIFY(pagina.contains(QStringLiteral("Loja Modelo")));
      QVERIFY2(pagina.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size())),
               qPrintable(pagina.right(200)));
      // The column headings are not required on the last page, so one that holds only the summary
      // passes too.
      if (i + 1 < paginas.size()) QVERIFY(pagina.contains(QStringLiteral("Código")));
    }
    // The tags must appear as typed: a name taken for rich text would lose them and print bold.
    QVERIFY(texto.contains(QStringLiteral("<b>Negrito</b> & Cia")));
    QVERIFY(texto.contains(QStringLiteral("João D'Ávila Çião")));
    // The long name is cut to its column, never run over the amount beside it.
    QVERIFY(texto.contains(QStringLiteral("Maria Aparecida")));
    // The marker closes the name, so its absence shows that the end was cut off; the marker of the
    // shorter name below must survive.
    QVERIFY(!texto.contains(QStringLiteral("FIMDONOME")));
    QVERIFY(texto.contains(QStringLiteral("FIMDOCOMPRIDO")));
    // The amount in the row of the cut name, which text running over it could have spoiled.
    QVERIFY(texto.contains(QStringLiteral("R$ 3,00")));
    // Every row once, the last rows and the summary at the end.
    for (int linha : {1, 75, 150}) QCOMPARE(texto.count(QStringLiteral("R$ %1,00").arg(linha)), 1);
    QVERIFY(paginas.last().contains(QStringLiteral("Total: R$ 11.325,00")));
    QVERIFY(paginas.last().contains(QStringLiteral("Fim do resumo")));
  }

  void imprimirPassaPelaImpressoraEscolhida() {
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    const QString saida = arquivo(QStringLiteral("impressora.pdf"));
    bool perguntou = false;
    // The first entry, the file dialog, stays empty because printing does not use it. The second
    // plays the user's choice of printer by sending the pages to a PDF file, so no real printer is
    // needed.
    impressao::fixarDialogos({{}, [&](QWidget*, QPrinter& impressora) {
                                perguntou = true;
                                impressora.setOutputFormat(QPrinter::PdfFormat);
                                impressora.setOutputFileName(saida);
                                return true;
                              }});
    auto tabela = tabelaDeTeste();
    QVERIFY(impressao::imprimirComDialogo(nullptr, tabela));
    QVERIFY(perguntou);
    QVERIFY(apoio::textoDoPdf(saida).contains(QStringLiteral("Relatório de Teste")));

    // Cancelling the print dialog prints nothing.
    QFile::remove(saida);
    // Returning false plays the cancelled dialog. The earlier output was removed first, so a file
    // found afterwards could only come from this call.
    impressao::fixarDialogos({{}, [](QWidget*, QPrinter&) { return false; }});
    QVERIFY(!impressao::imprimirComDialogo(nullptr, tabela));
    QVERIFY(!QFile::exists(saida));
    // Neither the successful printout nor the cancelled one may raise a message.
    QVERIFY(respostas_.perguntas().isEmpty());
  }

  // A long printout stopped between two pages leaves the older file as it was and nothing
  // beside it; through the dialogs, "Cancelar" in the pages' dialog does the same, unasked.
  void pdfParadoNoMeioNaoDeixaNada() {
    const QString pdf = arquivo(QStringLiteral("parado.pdf"));
    {
      QFile f(pdf);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("antigo");
    }
    // A missing file reads as empty, so the comparisons with "antigo" fail if the old file was
    // deleted as well as if it was overwritten.
    const auto conteudo = [&] {
      QFile f(pdf);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Counted with the old file already there, so a partial or temporary file left behind raises
    // the number.
    const int arquivosAntes = QDir(pasta_.path()).entryList(QDir::Files).size();
    auto tabela = tabelaDeTeste();
    QList<int> perguntadas;
    int total = 0;
    // The function is asked before going on with a page: 1 < 2 lets page 1 through, 2 < 2 stops at
    // page 2, so the pages asked about are 1 and 2 and page 3 is never reached.
    QVERIFY(!impressao::salvarPdf(pdf, tabela, [&](int pagina, int paginas) {
      perguntadas << pagina;
      total = paginas;
      return pagina < 2;
    }));
    // With three pages or more, the stop at page 2 fell in the middle of the job.
    QVERIFY(total >= 3);
    QCOMPARE(perguntadas, (QList<int>{1, 2}));
    QCOMPARE(conteudo(), QByteArray("antigo"));
    QCOMPARE(QDir(pasta_.path()).entryList(QDir::Files).size(), arquivosAntes);

    // Without a wait the progress dialog can appear even in a printout this quick; the wait is set
    // to 500 ms again after the call.
    impressao::fixarEsperaDoProgresso(std::chrono::milliseconds(0));
    impressao::fixarDialogos(
        {[&](QWidget*, const QString&, const QString&, const QString&) { return pdf; }, {}});
    respostas_.responder(ui::Resposta::Yes);  // replace the older file
    bool viu = false;
    // The save call blocks this function, so the dialog has to be cancelled from a timer that
    // fires while the call processes events.
    QTimer vigia;
    vigia.setInterval(0);
    connect(&vigia, &QTimer::timeout, this, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && !viu) {
          // Set before the check, because a failed QCOMPARE returns from the lambda at once; it
          // also keeps the cancelling to a single time.
          viu = true;
          QCOMPARE(d->findChild<QPushButton*>()->text(), QStringLiteral("Cancelar"));
          d->cancel();
        }
    });
    vigia.start();
    QVERIFY(!impressao::salvarPdfComDialogo(nullptr, tabela, QStringLiteral("parado.pdf")));
    vigia.stop();
    impressao::fixarEsperaDoProgresso(std::chrono::milliseconds(500));
    // Without this, a save that returned false for another reason would pass as cancelled.
    QVERIFY(viu);
    QCOMPARE(respostas_.perguntas().size(), 1);  // the replace question, no error after it
    QCOMPARE(conteudo(), QByteArray("antigo"));
    QCOMPARE(QDir(pasta_.path()).entryList(QDir::Files).size(), arquivosAntes);
  }

  // A printer that cannot take the job (here one printing to a folder that is not there): a
  // message that names it, and no page left anywhere.
  void impressoraComErroDaMensagem() {
    // The folder "não há" is never created, so the printer cannot open its output file.
    const QString saida = arquivo(QStringLiteral("não há/impressora.pdf"));
    impressao::fixarDialogos({{}, [&](QWidget*, QPrinter& impressora) {
                                impressora.setOutputFormat(QPrinter::PdfFormat);
                                impressora.setOutputFileName(saida);
                                return true;
                              }});
    auto tabela = tabelaDeTeste();
    // Qt prints this warning when painting cannot begin. Expecting it keeps the log quiet and also
    // fails the test if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!impressao::imprimirComDialogo(nullptr, tabela));
    QCOMPARE(respostas_.perguntas().size(), 1);
    QCOMPARE(respostas_.perguntas()[0].icone, ui::Icone::Erro);
    QVERIFY2(respostas_.perguntas()[0].texto.contains(saida) &&
                 respostas_.perguntas()[0].texto.contains(QStringLiteral("Verifique a impressora")),
             qPrintable(respostas_.perguntas()[0].texto));
    QVERIFY(!QFile::exists(saida));
  }

  // An existing file is replaced only after "Sim"; "Não" or a cancelled dialog leave it.
  void arquivoExistenteSoESubstituidoDepoisDaPergunta() {
    const QString pdf = arquivo(QStringLiteral("existente.pdf"));
    const auto escrever = [&](const QByteArray& bytes) {
      QFile f(pdf);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    const auto ler = [&] {
      QFile f(pdf);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    escrever("antigo");
    // The dialog function captures this variable by reference, so changing it later changes what
    // the next dialog returns.
    QString escolhido = arquivo(QStringLiteral("existente"));  // the extension is added
    impressao::fixarDialogos(
        {[&](QWidget*, const QString&, const QString&, const QString&) { return escolhido; }, {}});
    auto tabela = tabelaDeTeste();

    respostas_.responder(ui::Resposta::No);
    QVERIFY(!impressao::salvarPdfComDialogo(nullptr, tabela, QStringLiteral("x.pdf")));
    QCOMPARE(ler(), QByteArray("antigo"));
    QCOMPARE(respostas_.perguntas().size(), 1);
    // The question names the path with ".pdf" although the dialog gave it without, so the
    // extension is added before the check for an existing file.
    QVERIFY(respostas_.perguntas()[0].texto.contains(pdf));
    QVERIFY(respostas_.perguntas()[0].texto.contains(QStringLiteral("Deseja substituí-lo?")));

    respostas_.responder(ui::Resposta::Yes);
    QVERIFY(impressao::salvarPdfComDialogo(nullptr, tabela, QStringLiteral("x.pdf")));
    // A PDF begins with these bytes, so the old text is gone.
    QVERIFY(ler().startsWith("%PDF"));

    escolhido.clear();  // Cancel in the file dialog
    // The two replace questions are still recorded; clearing them lets the check below show that
    // cancelling asks nothing.
    respostas_.limpar();
    QVERIFY(!impressao::salvarPdfComDialogo(nullptr, tabela, QStringLiteral("x.pdf")));
    QVERIFY(respostas_.perguntas().isEmpty());
  }

  void pastaQueNaoExisteDaMensagemENadaEscrito() {
    // The folder "sem pasta" is never created, so the file cannot be written.
    const QString pdf = arquivo(QStringLiteral("sem pasta/r.pdf"));
    impressao::fixarDialogos(
        {[&](QWidget*, const QString&, const QString&, const QString&) { return pdf; }, {}});
    auto tabela = tabelaDeTeste();
    QVERIFY(!impressao::salvarPdfComDialogo(nullptr, tabela, QStringLiteral("r.pdf")));
    // A single message: the error, with no replace question before it, since there is no file to
    // replace.
    QCOMPARE(respostas_.perguntas().size(), 1);
    QCOMPARE(respostas_.perguntas()[0].icone, ui::Icone::Erro);
    QVERIFY(respostas_.perguntas()[0].texto.contains(pdf));
    QVERIFY(!QFile::exists(pdf));
  }
};

ZELMORA_QTEST_MAIN(TesteImpressao)
#include "tst_Impressao.moc"
