#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include "Fixture.h"
#include "Pdf.h"
#include "Respondedor.h"
#include "dados/Caminho.h"
#include "engine/Database.h"
#include "impressao/DadosDaLoja.h"
#include "impressao/Impresso.h"
#include "impressao/Saida.h"
#include "janelas/PainelProcura.h"
#include "janelas/frmCarne.h"
#include "janelas/frmDevedores.h"
#include "janelas/frmEstorno.h"
#include "relogio/Relogio.h"
#include "ui/Aplicacao.h"

using namespace std::chrono;

namespace {

// What the run's private CUPS left in ZELMORA_TESTE_CUPS (tests/impressao_cups/cups.sh).
QString doEstado(const char* nome) {
  QFile f(qEnvironmentVariable("ZELMORA_TESTE_CUPS") + QLatin1Char('/') + QLatin1String(nome));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).trimmed();
}

// A page of text, for printing without a window.
class UmaPagina : public impressao::Impresso {
 public:
  QString titulo() const override { return QStringLiteral("Teste da fila"); }
  int paginar(QPainter&, const impressao::Pagina&) override { return 1; }
  void pintarPagina(QPainter& p, const impressao::Pagina& pg, int) override {
    p.drawText(pg.corpo, QStringLiteral("Olá"));
  }
};

bool rodar(const QString& programa, const QStringList& argumentos) {
  QProcess processo;
  processo.start(programa, argumentos);
  return processo.waitForFinished(30'000) && processo.exitCode() == 0;
}

QStringList pdfsEm(const QString& pasta) {
  return QDir(pasta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The jobs a queue has not finished yet.
QString trabalhosPendentes(const QString& fila) {
  QProcess lpstat;
  lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), fila});
  lpstat.waitForFinished(30'000);
  return QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
}

// The words of each page, in order of their text: the queue's PDF is the printout redrawn
// (cairo, then Ghostscript), which moves a text by a fraction of a point, enough for pdftotext
// to put two texts of about one height on one line or on two, in either order.
QStringList palavras(const QString& pdf) {
  QStringList paginas;
  for (const QString& pagina : apoio::textoDoPdf(pdf).split(QLatin1Char('\f'))) {
    QStringList daPagina = pagina.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    daPagina.sort();
    if (!daPagina.isEmpty()) paginas << daPagina.join(QLatin1Char(' '));
  }
  return paginas;
}

}  // namespace

// The printouts through Qt's print path to a real CUPS queue (the PDF printer of the run's
// private cupsd) come out with the text "Salvar PDF" writes; a queue that is stopped or
// refuses jobs is told, and the window goes on working.
class tst_ImpressaoNaFila : public QObject {
  Q_OBJECT

  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::string banco_;
  std::unique_ptr<apoio::RespondedorDeTeste> respostas_;
  QTemporaryDir config_;
  QString arquivoEscolhido_;
  QString fila_;
  const QString pastaDosPdfs_ = doEstado("pdf");

  // Prints through `imprimir` to the good queue and waits for its PDF; "" when none came.
  QString imprimirNaFila(const std::function<void()>& imprimir) {
    fila_ = QStringLiteral("zelmora-pdf");
    const QStringList antes = pdfsEm(pastaDosPdfs_);
    imprimir();
    if (!respostas_->perguntas().isEmpty()) return {};
    // The queue's own work (filters, Ghostscript) goes on after the job was taken.
    QStringList novos;
    for (int i = 0; i < 1200 && novos.isEmpty(); ++i) {
      if (trabalhosPendentes(fila_).isEmpty()) {
        novos = pdfsEm(pastaDosPdfs_);
        for (const QString& velho : antes) novos.removeAll(velho);
      }
      if (novos.isEmpty()) QTest::qWait(100);
    }
    return novos.size() == 1 ? QDir(pastaDosPdfs_).filePath(novos.front()) : QString();
  }

  void compararComOPdf(const std::function<void()>& salvar, const std::function<void()>& imprimir,
                       const QString& nome) {
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("salvo.pdf"));
    salvar();
    // Only the message saying where the PDF went.
    QCOMPARE(respostas_->perguntas().size(), 1);
    QVERIFY2(respostas_->perguntas().front().texto.startsWith(QStringLiteral("O PDF foi gravado")),
             qPrintable(respostas_->perguntas().front().texto));
    respostas_->limpar();
    const QStringList salvo = palavras(arquivoEscolhido_);
    QVERIFY(!salvo.isEmpty());
    const QString impresso = imprimirNaFila(imprimir);
    QVERIFY2(respostas_->perguntas().isEmpty(), qPrintable(respostas_->perguntas().value(0).texto));
    QVERIFY2(!impresso.isEmpty(), "a fila não produziu o PDF");
    QCOMPARE(palavras(impresso), salvo);
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    apoio::primeiraPaginaEmPng(impresso, QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/") + nome, 60);
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    relogio::fixar(local_days{2026y / December / 22d} + 9h + 15min);
    impressao::gravarDadosDaLoja({QStringLiteral("Armarinho Zé & Cia"),
                                  QStringLiteral("11.222.333/0001-81"),
                                  QStringLiteral("Rua D'Ajuda, 10"), QStringLiteral("Açailândia"),
                                  QStringLiteral("MA"), QStringLiteral("(99) 3538-0000")});
    impressao::fixarDialogos({[this](QWidget*, const QString&, const QString&, const QString&) {
                                return arquivoEscolhido_;
                              },
                              [this](QWidget*, QPrinter& impressora) {
                                impressora.setPrinterName(fila_);
                                return true;
                              }});
  }
  void cleanupTestCase() {
    impressao::fixarDialogos({});
    relogio::fixar(std::nullopt);
  }

  void init() {
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    banco_ = apoio::criarBancoVazio(*pasta_);
    dados::fixarPastaDoPrograma(pasta_->caminho().string());
    apoio::executarSql(
        banco_,
        "INSERT INTO tblClientes (\"Código\", Nome, Telefone, Cidade) VALUES "
        "(1, 'Ana D''Ávila', '(11) 1111-1111', 'São Paulo'), (2, 'João Conceição', '2', "
        "'Natal');"
        "INSERT INTO tblVencimentos VALUES (1, '2026-12-01', 100, 0), (1, '2027-01-01', 50, 0),"
        " (2, '2026-10-10', 1234.5, 0), (2, '2026-11-10', 1234.5, 1);"
        "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, PagoEm) VALUES "
        "(2, '2026-11-10', 1234.5, '2026-11-09 09:05:00');");
    respostas_ = std::make_unique<apoio::RespondedorDeTeste>();
  }
  void cleanup() {
    respostas_.reset();
    dados::fixarPastaDoPrograma("");
    pasta_.reset();
  }

  void relatorioDeDevedores() {
    auto db = engine::OpenDatabase(banco_);
    janelas::frmDevedores janela(*db);
    QVERIFY(janela.calcular());
    compararComOPdf([&] { QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton); },
                    [&] { QTest::mouseClick(janela.cmdImprimir, Qt::LeftButton); },
                    QStringLiteral("devedores-na-fila"));
  }

  void carne() {
    janelas::frmCarne janela;
    janela.show();
    janela.painelProcura->txtCodProc->setText(QStringLiteral("1"));
    QTest::mouseClick(janela.painelProcura->cmdProcurar, Qt::LeftButton);
    QVERIFY(janela.cmdImprimir->isEnabled());
    compararComOPdf([&] { QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton); },
                    [&] { QTest::mouseClick(janela.cmdImprimir, Qt::LeftButton); },
                    QStringLiteral("carne-na-fila"));
  }

  void recibo() {
    janelas::frmEstorno janela;
    janela.show();
    janela.painelProcura->txtCodProc->setText(QStringLiteral("2"));
    QTest::mouseClick(janela.painelProcura->cmdProcurar, Qt::LeftButton);
    QVERIFY(janela.cmdRecibo->isEnabled());
    compararComOPdf([&] { janela.mnuSalvarRecibo->trigger(); },
                    [&] { janela.mnuImprimirRecibo->trigger(); }, QStringLiteral("recibo-na-fila"));
  }

  void filaQueNaoImprime_data() {
    QTest::addColumn<QString>("fila");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("parada") << "zelmora-parada"
                            << "está parada";
    QTest::newRow("recusa trabalhos") << "zelmora-recusa"
                                      << "não está aceitando trabalhos";
  }

  // The user is told which printer and why, nothing waits in the queue, and the window goes
  // on: the same report then prints on a queue that works.
  void filaQueNaoImprime() {
    QFETCH(QString, fila);
    QFETCH(QString, motivo);
    auto db = engine::OpenDatabase(banco_);
    janelas::frmDevedores janela(*db);
    QVERIFY(janela.calcular());
    janela.show();
    fila_ = fila;
    QTest::mouseClick(janela.cmdImprimir, Qt::LeftButton);
    QCOMPARE(respostas_->perguntas().size(), 1);
    const ui::Pergunta& p = respostas_->perguntas().front();
    QCOMPARE(p.icone, ui::Icone::Erro);
    for (const QString& parte :
         {QStringLiteral("\"%1\"").arg(fila), motivo, QStringLiteral("Nada foi impresso")})
      QVERIFY2(p.texto.contains(parte), qPrintable(p.texto));
    QCOMPARE(trabalhosPendentes(fila), QString());
    QVERIFY(janela.isVisible());
    respostas_->limpar();
    QVERIFY(
        !imprimirNaFila([&] { QTest::mouseClick(janela.cmdImprimir, Qt::LeftButton); }).isEmpty());
  }

  // The queue takes no more jobs by the time the printout is sent (it was closed while the
  // pages were painted): CUPS's refusal is told, naming the printer.
  void filaQueRecusaOTrabalhoEnviado() {
    const QString fila = QStringLiteral("zelmora-fecha");
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPrinterName(fila);
    UmaPagina pagina;
    QString erro;
    try {
      impressao::imprimir(impressora, pagina,
                          [&](int, int) { return rodar(QStringLiteral("cupsreject"), {fila}); });
    } catch (const std::runtime_error& e) {
      erro = QString::fromStdString(e.what());
    }
    QVERIFY(rodar(QStringLiteral("cupsaccept"), {fila}));
    for (const QString& parte : {QStringLiteral("\"%1\" recusou o trabalho").arg(fila),
                                 QStringLiteral("Nada foi impresso")})
      QVERIFY2(erro.contains(parte), qPrintable(erro));
    QCOMPARE(trabalhosPendentes(fila), QString());
  }
};

// The run's CUPS could not be started (the reason is in the file): skipped, and under CI a
// failure, never a pass.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString indisponivel = doEstado("indisponivel");
  const QString servidor = doEstado("servidor");
  if (!indisponivel.isEmpty() || servidor.isEmpty()) {
    const QString motivo = indisponivel.isEmpty()
                               ? QStringLiteral("o CUPS do teste não deixou seu endereço")
                               : indisponivel;
    const bool emCi = qEnvironmentVariable("CI") == QLatin1String("true");
    std::fprintf(stderr, "%s: %s\n", emCi ? "FALHA" : "PULADO", motivo.toUtf8().constData());
    return emCi ? 1 : 77;
  }
  if (!apoio::temPoppler()) {
    std::fprintf(stderr, "falta pdftotext (poppler-utils)\n");
    return qEnvironmentVariable("CI") == QLatin1String("true") ? 1 : 77;
  }
  qputenv("CUPS_SERVER", servidor.toUtf8());
  QApplication app(argc, argv);
  ui::prepararAplicacao(app);
  tst_ImpressaoNaFila teste;
  return QTest::qExec(&teste, argc, argv);
}

#include "tst_ImpressaoNaFila.moc"
