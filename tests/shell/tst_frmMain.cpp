/*
 * Drives the main window from start-up to exit: its menus, the loading of a database into the
 * three shared handles of Module1, the refusal of bad files and the modal windows its commands
 * open. Before each test, init makes a temporary folder and passes it on as the program's folder,
 * so Load works on the file the test has put at banco_. Message boxes go to a responder that
 * records them, and an empty record is how a test knows that nothing was reported. The handles
 * belong to Module1 and not to the window, so cleanup releases them before the folder goes.
 */
#include <SQLiteCpp/Database.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "Bytes.h"
#include "Fixture.h"
#include "Ganchos.h"
#include "Module1.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "dados/Atualizacao.h"
#include "dados/Caminho.h"
#include "dados/Esquema.h"
#include "ferramentas/CriarBanco.h"
#include "frmMain.h"
#include "ui/Geometria.h"

namespace fs = std::filesystem;
using Preparo = std::function<void(const std::string& banco)>;
// Lets a std::function travel through QVariant, which is how addColumn and QFETCH carry a row's
// preparation step from the _data slot to its test.
Q_DECLARE_METATYPE(Preparo)

namespace {

// The writers' queue ("zelmora.mdb-fila", an empty lock file) left out: the upgrade waits its
// turn there before it tries anything.
std::set<std::string> nomesNaPasta(const fs::path& pasta) {
  std::set<std::string> nomes;
  // Names only, and not those inside subfolders. The set sorts them, so two listings compare equal
  // whatever order the file system returns.
  for (const auto& e : fs::directory_iterator(pasta))
    if (!e.path().filename().string().ends_with("-fila")) nomes.insert(e.path().filename());
  return nomes;
}

// Binary mode and the string's own length keep zero bytes and line ends as given. The temporary
// stream closes at the end of the statement, so the file is complete when this returns.
void gravar(const std::string& caminho, const std::string& bytes) {
  std::ofstream(caminho, std::ios::binary) << bytes;
}

// As someone would make it by hand with the sqlite3 shell: plain types, rollback journal.
void bancoFeitoAMao(const std::string& banco, const std::string& tabelaClientes,
                    const std::string& tabelaVencimentos) {
  SQLite::Database db(banco, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  // The two statements are joined and run as one script, so each must end in its own semicolon.
  // Either may be empty, which is how a case leaves a table out.
  db.exec(tabelaClientes + tabelaVencimentos);
}

const std::string kClientesAMao =
    "CREATE TABLE tblClientes (\"Código\" INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT, "
    "\"Endereço\" TEXT, Cidade TEXT, Estado TEXT, CEP TEXT, Telefone TEXT);";
// These four fields are in the order the program expects. There is no tblPagamentos in a file made
// from the two constants, so finding that table later proves that the upgrade ran.
const std::string kVencimentosAMao =
    "CREATE TABLE tblVencimentos (CodCliente INTEGER, dtVencimento TEXT, Valor REAL, "
    "Pagou INTEGER);";

}  // namespace

class tst_frmMain : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this before each test function and once more for each data row, so rows never see
  // each other's files.
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    // Only the path is worked out here. No file exists until a test makes one, and the "ausente"
    // row depends on that.
    banco_ = dados::caminhoDoBanco(pasta_->caminho().string());
    ganchos_->pastaDoPrograma(pasta_->caminho().string());
    respondedor_ = std::make_unique<apoio::RespondedorDeTeste>();
  }

  // QtTest calls this even when a check has failed midway. The handles go first because they may
  // still hold the database open, and the folder goes last because the rest refers to files in it.
  void cleanup() {
    Module1::liberar();
    respondedor_.reset();
    ganchos_.reset();
    pasta_.reset();
  }

  void menuDoArquivoNaOrdemECaptions() {
    shell::frmMain janela;
    QCOMPARE(janela.windowTitle(), QStringLiteral("Zelmora Financeiro"));
    const QList<QAction*> noTopo = janela.menuBar()->actions();
    // A failed QVERIFY returns from the test, so noTopo[0] below is not reached with an empty menu
    // bar.
    QVERIFY(noTopo.size() >= 1);
    QCOMPARE(noTopo[0], janela.mnuArquivo->menuAction());
    QCOMPARE(janela.mnuArquivo->title(), QStringLiteral("&Arquivo"));
    QCOMPARE(janela.mnuArquivo->objectName(), QStringLiteral("mnuArquivo"));

    struct Entrada {
      const char* nome;
      QString legenda;
    };
    // An empty caption marks the separator: the loop expects isSeparator() to be true exactly
    // where legenda is empty.
    const Entrada esperadas[] = {{"mnuClientes", "Cadastro de &Clientes"},
                                 {"mnuPagamentos", "Zelmora de &Pagamentos"},
                                 {"mnuParcelas", "Zelmora de P&arcelas"},
                                 {"mnuSeparador", ""},
                                 {"mnuSair", "&Sair"}};
    const QList<QAction*> entradas = janela.mnuArquivo->actions();
    // The counts are compared before the loop, which indexes both lists with the same i and would
    // run past the end of esperadas if the menu had an extra entry.
    QCOMPARE(entradas.size(), int(std::size(esperadas)));
    for (int i = 0; i < entradas.size(); ++i) {
      QCOMPARE(entradas[i]->objectName(), QString::fromLatin1(esperadas[i].nome));
      QCOMPARE(entradas[i]->text(), esperadas[i].legenda);
      QCOMPARE(entradas[i]->isSeparator(), esperadas[i].legenda.isEmpty());
      QVERIFY2(entradas[i]->shortcuts().isEmpty(), esperadas[i].nome);
      // Looking the entry up by name must give this very action. The test of the commands further
      // down finds them by object name too.
      QCOMPARE(janela.findChild<QAction*>(esperadas[i].nome), entradas[i]);
    }
    QVERIFY(janela.mnuArquivo->menuAction()->shortcuts().isEmpty());
  }

  // A menu of its own after the register's, so that "&Arquivo" stays as it was.
  void menuDeFerramentasDepoisDoArquivo() {
    shell::frmMain janela;
    const QList<QAction*> noTopo = janela.menuBar()->actions();
    // value(2) gives a null pointer when there are fewer than three menus, so a missing menu fails
    // the comparison instead of reading out of range.
    QCOMPARE(noTopo.value(2), janela.mnuFerramentas->menuAction());
    QCOMPARE(janela.mnuFerramentas->title(), QStringLiteral("&Ferramentas"));
    const QList<QAction*> entradas = janela.mnuFerramentas->actions();
    QStringList vistas;
    // Name and caption are joined into one string, so a single comparison checks the count, the
    // order and both texts. A separator has no caption and shows as its name followed by a bare
    // bar.
    for (QAction* a : entradas) vistas << a->objectName() + QLatin1Char('|') + a->text();
    QCOMPARE(vistas, (QStringList{QStringLiteral("mnuReceberParcelas|Rece&ber Parcelas..."),
                                  QStringLiteral("mnuEstornarPagamento|&Estornar Pagamento..."),
                                  QStringLiteral("mnuRecebimentos|&Recebimentos..."),
                                  QStringLiteral("mnuSeparadorFerramentas|"),
                                  QStringLiteral("mnuCopiaDeSeguranca|&Cópia de Segurança..."),
                                  QStringLiteral("mnuRestaurarCopia|Res&taurar Cópia..."),
                                  QStringLiteral("mnuExportarDados|Exportar &Dados (CSV)...")}));
    // The joined strings only show that the fourth entry has no text; this confirms that it is a
    // real separator.
    QVERIFY(entradas[3]->isSeparator());
  }

  // The reports come right after "&Arquivo", before the tools.
  void menuDeRelatoriosDepoisDoArquivo() {
    shell::frmMain janela;
    QStringList noTopo;
    // The whole bar is compared here, so a new top-level menu, or one that moves, must be entered
    // in this list as well.
    for (QAction* a : janela.menuBar()->actions()) noTopo << a->text();
    QCOMPARE(noTopo, (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Relatórios"),
                                  QStringLiteral("&Ferramentas"), QStringLiteral("Aj&uda")}));
    QCOMPARE(janela.menuBar()->actions().value(1), janela.mnuRelatorios->menuAction());
    const QStringList esperadas = {QStringLiteral("mnuDevedores|&Devedores..."),
                                   QStringLiteral("mnuCarne|&Carnê de Pagamento..."),
                                   QStringLiteral("mnuSeparadorRelatorios|"),
                                   QStringLiteral("mnuDadosDaLoja|Dados da &Loja...")};
    QStringList vistas;
    for (QAction* a : janela.mnuRelatorios->actions())
      vistas << a->objectName() + QLatin1Char('|') + a->text();
    QCOMPARE(vistas, esperadas);
  }

  // Help comes last, where desktops put it.
  void menuDeAjudaPorUltimo() {
    shell::frmMain janela;
    QCOMPARE(janela.menuBar()->actions().back(), janela.mnuAjuda->menuAction());
    QCOMPARE(janela.mnuAjuda->title(), QStringLiteral("Aj&uda"));
    QCOMPARE(janela.mnuAjuda->objectName(), QStringLiteral("mnuAjuda"));
    const QList<QAction*> entradas = janela.mnuAjuda->actions();
    QCOMPARE(entradas.size(), 1);
    QCOMPARE(entradas[0], janela.mnuSobre);
    QCOMPARE(entradas[0]->objectName(), QStringLiteral("mnuSobre"));
    QCOMPARE(entradas[0]->text(), QStringLiteral("&Sobre o Zelmora Financeiro..."));
    QVERIFY(entradas[0]->shortcuts().isEmpty());
  }

  // An old file is brought up to date at start-up, its copy kept beside it, and the program
  // works on it as before.
  void arquivoAntigoEAtualizadoNaPartida() {
    // SQLite gives a new file user_version 0, and nothing here changes it, so Load sees a file
    // older than kVersaoDoEsquema.
    bancoFeitoAMao(banco_, kClientesAMao, kVencimentosAMao);
    apoio::executarSql(banco_, "INSERT INTO tblClientes (Nome) VALUES ('Ana');");
    shell::frmMain janela;
    QVERIFY(janela.Load());
    QVERIFY(respondedor_->perguntas().isEmpty());
    // Read through a second connection while the window still has the file open, so the new
    // version must already be committed and not just pending in the program's own connection.
    QCOMPARE(apoio::textoDe(banco_, "PRAGMA user_version"),
             std::to_string(dados::kVersaoDoEsquema));
    QVERIFY(
        fs::is_regular_file(dados::caminhoDaCopiaAntesDaVersao(banco_, dados::kVersaoDoEsquema)));
    // The single client inserted before the upgrade must still be there after it.
    QCOMPARE(Module1::rsClientes->RecordCount(), 1L);
    QVERIFY(Module1::dbPrincipal->hasTable("tblPagamentos"));
  }

  // The twips give the empty area under the menu bar.
  void areaDaJanelaNaPosicaoENoTamanho() {
    ferramentas::criarBanco(banco_);
    shell::frmMain janela;
    QVERIFY(janela.Load());
    janela.show();
    // The window system may still move or resize the window until it is exposed, so the measures
    // are taken only after this.
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The central widget is measured and not the window, whose height also includes the menu bar.
    // A twip is 1/1440 inch, so at 96 dots per inch 6150 by 2685 twips come to 410 by 179 pixels.
    QCOMPARE(janela.centralWidget()->size(),
             QSize(ui::twips(6150, &janela), ui::twips(2685, &janela)));
    // geometry() leaves out the frame the window manager draws, so this is the corner of the
    // client area, menu bar included; pos() would give the corner of the frame.
    QCOMPARE(janela.geometry().topLeft(),
             QPoint(ui::twips(3435, &janela), ui::twips(3585, &janela)));
  }

  // Each row holds a function that makes the file at the path it is given. The function runs
  // later, in the test itself, after init has made that row's folder.
  void carregaOsTresHandles_data() {
    QTest::addColumn<Preparo>("preparar");
    QTest::newRow("feito pela ferramenta") << Preparo([](const std::string& b) {
      ferramentas::criarBanco(b);
      // A fixed day keeps the demo data from depending on the date of the run.
      ferramentas::preencherDemo(b, std::chrono::year{2025} / 3 / 10);
    });
    QTest::newRow("feito à mão no sqlite3") << Preparo([](const std::string& b) {
      bancoFeitoAMao(b, kClientesAMao, kVencimentosAMao);
      // The doubled quote is SQL's escape, so the stored name is Maria D'Ávila.
      apoio::executarSql(b, "INSERT INTO tblClientes (Nome) VALUES ('Maria D''Ávila');");
    });
    // Extra fields are accepted as long as they follow the four that are read by position.
    QTest::newRow("campos a mais depois dos quatro") << Preparo([](const std::string& b) {
      bancoFeitoAMao(b, kClientesAMao,
                     "CREATE TABLE tblVencimentos (CodCliente INTEGER, dtVencimento TEXT, "
                     "Valor REAL, Pagou INTEGER, Observação TEXT);");
    });
  }

  void carregaOsTresHandles() {
    QFETCH(Preparo, preparar);
    preparar(banco_);
    shell::frmMain janela;
    QVERIFY(janela.Load());
    QVERIFY(respondedor_->perguntas().isEmpty());
    QVERIFY(Module1::dbPrincipal);
    QCOMPARE(Module1::dbPrincipal->path(), banco_);
    QVERIFY(Module1::rsClientes);
    // The expected count comes from the file over a separate connection, so one check serves every
    // row: the hand-made file has one client and the file with extra fields has none.
    QCOMPARE(Module1::rsClientes->RecordCount(),
             long(apoio::contarLinhas(banco_, "SELECT count(*) FROM tblClientes")));
    QVERIFY(Module1::rsVencimentos);
    // Positions start at 0, so 3 is the fourth field. It must be Pagou even in the row where
    // Observação follows it.
    QCOMPARE(Module1::rsVencimentos->fieldName(3), std::string("Pagou"));
  }

  // noTexto lists pieces of text the message must contain. Where it is empty, the test still
  // requires one error box that names the file, but leaves the wording of the cause open.
  void arquivoRuimParaNaPartida_data() {
    QTest::addColumn<Preparo>("preparar");
    QTest::addColumn<QStringList>("noTexto");
    // Does nothing, so the path stays without a file.
    const auto semPreparo = Preparo([](const std::string&) {});
    QTest::newRow("ausente") << semPreparo << QStringList{"não foi encontrado"};
    QTest::newRow("pasta") << Preparo([](const std::string& b) { fs::create_directory(b); })
                           << QStringList{"pasta"};
    // SQLite itself opens a file of zero bytes as a valid empty database, so the refusal has to
    // come from the program's own checks.
    QTest::newRow("vazio") << Preparo([](const std::string& b) { gravar(b, ""); }) << QStringList{};
    QTest::newRow("lixo") << Preparo([](const std::string& b) {
      std::string lixo;
      // Garbage that is the same in every run: the bytes start 7, 138, 13, and since 131 is odd
      // all 256 values appear before the sequence repeats.
      for (int i = 0; i < 8192; ++i) lixo += char((i * 131 + 7) % 256);
      gravar(b, lixo);
    }) << QStringList{};
    QTest::newRow("texto") << Preparo([](const std::string& b) {
      gravar(b, "Código;Nome\n1;Maria D'Ávila\n");
    }) << QStringList{};
    // What the original platform's file format starts with.
    QTest::newRow("outro formato") << Preparo([](const std::string& b) {
      // The length must be given because the literal contains zero bytes: 4 bytes, the 15 of the
      // name and one more zero make 20. Without it the string would end at the first zero and be
      // empty.
      std::string jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
      jet.resize(4096, '\0');
      gravar(b, jet);
    }) << QStringList{};
    // The schema on the first page reads well; the tables' own pages are gone.
    QTest::newRow("truncado") << Preparo([](const std::string& b) {
      ferramentas::criarBanco(b);
      ferramentas::preencherDemo(b, std::chrono::year{2025} / 3 / 10);
      fs::resize_file(b, 4096);
    }) << QStringList{};
    QTest::newRow("sem tblClientes")
        << Preparo([](const std::string& b) { bancoFeitoAMao(b, "", kVencimentosAMao); })
        << QStringList{"tblClientes"};
    QTest::newRow("sem tblVencimentos")
        << Preparo([](const std::string& b) { bancoFeitoAMao(b, kClientesAMao, ""); })
        << QStringList{"tblVencimentos"};
    QTest::newRow("feito pela ferramenta, sem tblVencimentos") << Preparo([](const std::string& b) {
      ferramentas::criarBanco(b);
      apoio::executarSql(b, "DROP TABLE tblVencimentos;");
    }) << QStringList{"tblVencimentos"};
    // Two pieces are expected because the message must name both the table and the field it lacks.
    QTest::newRow("sem o campo Telefone") << Preparo([](const std::string& b) {
      bancoFeitoAMao(b,
                     "CREATE TABLE tblClientes (\"Código\" INTEGER PRIMARY KEY, Nome TEXT, "
                     "\"Endereço\" TEXT, Cidade TEXT, Estado TEXT, CEP TEXT);",
                     kVencimentosAMao);
    }) << QStringList{"tblClientes", "Telefone"};
    QTest::newRow("sem o campo Pagou") << Preparo([](const std::string& b) {
      bancoFeitoAMao(b, kClientesAMao,
                     "CREATE TABLE tblVencimentos (CodCliente INTEGER, dtVencimento TEXT, "
                     "Valor REAL);");
    }) << QStringList{"tblVencimentos", "Pagou"};
    // The instalment grid reads the first four fields by position.
    QTest::newRow("campos fora de ordem") << Preparo([](const std::string& b) {
      bancoFeitoAMao(b, kClientesAMao,
                     "CREATE TABLE tblVencimentos (CodCliente INTEGER, Valor REAL, "
                     "dtVencimento TEXT, Pagou INTEGER);");
    }) << QStringList{"tblVencimentos", "CodCliente, dtVencimento, Valor e Pagou"};
    QTest::newRow("versão mais nova") << Preparo([](const std::string& b) {
      bancoFeitoAMao(b, kClientesAMao, kVencimentosAMao);
      // The file's version is above the one the program knows, and the message must state both
      // numbers.
      apoio::executarSql(b, "PRAGMA user_version = 99;");
    }) << QStringList{"versão 99", QStringLiteral("versão %1").arg(dados::kVersaoDoEsquema)};
    // The copy before the upgrade cannot be written: the upgrade does not begin.
    QTest::newRow("cópia antes da atualização impossível") << Preparo([](const std::string& b) {
      bancoFeitoAMao(b, kClientesAMao, kVencimentosAMao);
      // A folder already stands where the copy should go, so no file can be written under that
      // name. Unlike a read-only folder, this also works when the tests run as root.
      fs::create_directory(dados::caminhoDaCopiaAntesDaVersao(b, dados::kVersaoDoEsquema));
    }) << QStringList{"cópia", "não foi alterado"};
  }

  // The message names the file and what is wrong; nothing is opened, and the file, whatever
  // it is, stays exactly as it was (nor does a missing one get created).
  void arquivoRuimParaNaPartida() {
    QFETCH(Preparo, preparar);
    QFETCH(QStringList, noTexto);
    // The file has to be made before the snapshots below, which record the state that Load must
    // leave untouched.
    preparar(banco_);
    // False both for a missing file and for a folder in its place; in those two cases there are no
    // bytes to compare.
    const bool eraArquivo = fs::is_regular_file(banco_);
    const std::string antes = eraArquivo ? apoio::bytesDe(banco_) : std::string();
    const std::set<std::string> pastaAntes = nomesNaPasta(pasta_->caminho());

    {
      // The window lives in its own block so that it is destroyed before the folder is examined,
      // and whatever closing it might leave behind is seen too.
      shell::frmMain janela;
      QVERIFY(!janela.Load());
      QVERIFY(!janela.isVisible());
    }

    // Exactly one box: the failure is reported once, and front() below needs the list not to be
    // empty.
    QCOMPARE(respondedor_->perguntas().size(), 1);
    const ui::Pergunta& p = respondedor_->perguntas().front();
    QCOMPARE(p.icone, ui::Icone::Erro);
    QCOMPARE(p.botoes, ui::Botoes::OK);
    QCOMPARE(p.titulo, QStringLiteral("Zelmora"));
    QVERIFY2(p.texto.contains(QString::fromStdString(banco_)), qPrintable(p.texto));
    for (const QString& parte : noTexto) QVERIFY2(p.texto.contains(parte), qPrintable(p.texto));
    // A file can fail after it has been opened, for instance when its second table is missing, so
    // the handles must be empty again and not half set.
    QVERIFY(!Module1::dbPrincipal && !Module1::rsClientes && !Module1::rsVencimentos);

    // Catches a leftover copy or journal, as well as a database created where there was none.
    QCOMPARE(nomesNaPasta(pasta_->caminho()), pastaAntes);
    QCOMPARE(fs::is_regular_file(banco_), eraArquivo);
    if (eraArquivo) QVERIFY(apoio::bytesDe(banco_) == antes);
  }

  void sairTerminaComZero() {
    ferramentas::criarBanco(banco_);
    shell::frmMain janela;
    QVERIFY(janela.Load());
    janela.show();
    // The click is queued and arrives once exec() is running. Triggered directly, it would ask the
    // application to quit before there was an event loop to end.
    QTimer::singleShot(0, janela.mnuSair, &QAction::trigger);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(respondedor_->perguntas().isEmpty());
  }

  void fecharAJanelaTerminaComZero() {
    ferramentas::criarBanco(banco_);
    shell::frmMain janela;
    QVERIFY(janela.Load());
    janela.show();
    // Nothing in this test calls quit; closing the window must be enough to end exec().
    QTimer::singleShot(0, &janela, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
  }

  // entrada is the object name of a menu entry, and classe is the class name Qt reports for the
  // window, namespace included.
  void comandoAbreJanelaModalNovaACadaVez_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("classe");
    QTest::newRow("clientes") << "mnuClientes"
                              << "janelas::frmClientes";
    QTest::newRow("pagamentos") << "mnuPagamentos"
                                << "janelas::frmPagamentos";
    QTest::newRow("parcelas") << "mnuParcelas"
                              << "janelas::frmParcelas";
    QTest::newRow("receber") << "mnuReceberParcelas"
                             << "janelas::frmReceber";
    QTest::newRow("estorno") << "mnuEstornarPagamento"
                             << "janelas::frmEstorno";
    QTest::newRow("recebimentos") << "mnuRecebimentos"
                                  << "janelas::frmRecebimentos";
    QTest::newRow("devedores") << "mnuDevedores"
                               << "janelas::frmDevedores";
    QTest::newRow("carnê") << "mnuCarne"
                           << "janelas::frmCarne";
    QTest::newRow("dados da loja") << "mnuDadosDaLoja"
                                   << "janelas::frmDadosDaLoja";
  }

  // The window is gone when the command returns, so the next command loads it anew.
  void comandoAbreJanelaModalNovaACadaVez() {
    QFETCH(QString, entrada);
    QFETCH(QString, classe);
    ferramentas::criarBanco(banco_);
    ferramentas::preencherDemo(banco_, std::chrono::year{2025} / 3 / 10);
    shell::frmMain janela;
    QVERIFY(janela.Load());
    janela.show();
    QAction* comando = janela.findChild<QAction*>(entrada);
    QVERIFY(comando);

    // The second round shows that the command still works after its window was closed and
    // destroyed once.
    for (int vez = 1; vez <= 2; ++vez) {
      // A QPointer turns null when its object is destroyed, which lets the test ask about the
      // window afterwards without touching freed memory.
      QPointer<QWidget> aberta;
      QString classeVista;
      QWidget* mae = nullptr;
      QTimer vigia;
      vigia.setInterval(10);
      // trigger() does not return while the modal window is open, so the window has to be
      // inspected and closed from a timer, which fires inside the modal window's own event loop.
      connect(&vigia, &QTimer::timeout, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
          // Stopped before the close, so that one round looks at one window only.
          vigia.stop();
          aberta = modal;
          // Class and parent are noted before the close, because the window may no longer exist
          // when trigger() returns.
          classeVista = QString::fromLatin1(modal->metaObject()->className());
          mae = modal->parentWidget();
          modal->close();
        }
      });
      // Should the window never turn up, the command must not hang the test.
      QTimer limite;
      // After ten seconds the watch ends and whatever modal window is open gets closed.
      // classeVista is then still empty, so the test fails at the comparison of classes.
      limite.setSingleShot(true);
      connect(&limite, &QTimer::timeout, this, [&] {
        vigia.stop();
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      });
      vigia.start();
      limite.start(10'000);
      comando->trigger();
      // value(0) gives an empty question when there is none, so the text can be read even when no
      // box was shown.
      QVERIFY2(respondedor_->perguntas().isEmpty(),
               qPrintable(respondedor_->perguntas().value(0).texto));
      QCOMPARE(classeVista, classe);
      // The window must have the main window as its parent.
      QCOMPARE(mae, static_cast<QWidget*>(&janela));
      QVERIFY(aberta.isNull());  // destroyed once the command returned
    }
  }

 private:
  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  // Full path of the database file that the tests create and Load opens.
  std::string banco_;
  std::unique_ptr<apoio::RespondedorDeTeste> respondedor_;
};

ZELMORA_QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
