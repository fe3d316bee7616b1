/*
 * Starts the main window against a made-up installation tree inside a temporary folder and checks
 * what is asked, what the message says and what is left on disk. Qt Test runs `init` and `cleanup`
 * around every test and data row, so each one gets a fresh tree. A test shapes that tree or queues
 * an answer first, then calls `Load`, and reads the messages back from `respondedor_`.
 * `XDG_DATA_HOME` points inside the same temporary folder, which keeps the real user's data out of
 * reach.
 */
#include <sys/stat.h>

#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "Fixture.h"
#include "Ganchos.h"
#include "Module1.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "Sobre.h"
#include "dados/Caminho.h"
#include "dados/Versao.h"
#include "ferramentas/CriarBanco.h"
#include "frmMain.h"

namespace fs = std::filesystem;

namespace {

// The mask drops the file type and keeps the mode bits: a regular file's 0100600 comes back as
// 0600. The struct starts zeroed, so a path that can't be read gives 0, which matches none of the
// modes expected below.
unsigned permissoes(const fs::path& caminho) {
  struct stat s {};
  ::stat(caminho.c_str(), &s);
  return s.st_mode & 07777;
}

const QString kPergunta = QStringLiteral("Deseja começar com um arquivo de dados novo, vazio?");

}  // namespace

// An installed copy (the package's shared folder beside its `bin`) keeps its data in the
// user's folder and offers the package's empty file on the first start; a portable copy keeps
// today's behaviour.
class tst_PrimeiraPartida : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    raiz_ = pasta_->caminho();
    // These two folders side by side make the copy an installed one; tests that want a portable
    // copy remove `usr/share`.
    fs::create_directories(raiz_ / "usr/bin");
    fs::create_directories(raiz_ / "usr/share/zelmora-financeiro");
    ferramentas::criarBanco((raiz_ / "usr/share/zelmora-financeiro/zelmora.mdb").string());
    ganchos_->pastaDoPrograma((raiz_ / "usr/bin").string());
    ::setenv("XDG_DATA_HOME", (raiz_ / "xdg").c_str(), 1);
    // The path is only worked out here, not created: several tests check whether the program
    // itself makes this folder.
    dadosDoUsuario_ = raiz_ / "xdg/zelmora-financeiro";
    respondedor_ = std::make_unique<apoio::RespondedorDeTeste>();
  }

  // Runs even when a check has ended the test early. The `Module1` globals outlive the window, so
  // they are let go first, while the folder holding the database still exists; the folder goes
  // last.
  void cleanup() {
    Module1::liberar();
    respondedor_.reset();
    ganchos_.reset();
    ::unsetenv("XDG_DATA_HOME");
    pasta_.reset();
  }

  void simCopiaOArquivoVazioEAbre() {
    // `Load` asks from within itself, so the answer must be queued before the call.
    respondedor_->responder(ui::Resposta::Yes);
    shell::frmMain janela;
    QVERIFY(janela.Load());

    QCOMPARE(respondedor_->perguntas().size(), 1);
    const ui::Pergunta& p = respondedor_->perguntas().front();
    QCOMPARE(p.botoes, ui::Botoes::YesNoPadraoNao);
    QCOMPARE(p.icone, ui::Icone::Pergunta);
    // First what a missing file always says, naming the file in the user's folder.
    const QString banco = QString::fromStdString((dadosDoUsuario_ / "zelmora.mdb").string());
    QVERIFY2(p.texto.contains(banco), qPrintable(p.texto));
    QVERIFY2(p.texto.contains(QStringLiteral("não foi encontrado")), qPrintable(p.texto));
    QVERIFY2(p.texto.endsWith(kPergunta), qPrintable(p.texto));
    // A message that offers to go on must not also say that the program will end.
    QVERIFY(!p.texto.contains(QStringLiteral("será encerrado")));

    QCOMPARE(permissoes(dadosDoUsuario_), 0700u);
    QCOMPARE(permissoes(dadosDoUsuario_ / "zelmora.mdb"), 0600u);
    QCOMPARE(Module1::rsClientes->RecordCount(), 0L);
    QCOMPARE(QString::fromStdString(dados::caminhoDoBanco()), banco);
  }

  void naoSaiSemCriarArquivo() {
    respondedor_->responder(ui::Resposta::No);
    {
      shell::frmMain janela;
      QVERIFY(!janela.Load());
    }
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY(respondedor_->perguntas().front().texto.endsWith(kPergunta));
    // The data folder is there even after a "No"; what must not appear is a file in it.
    QVERIFY(fs::is_directory(dadosDoUsuario_));
    QVERIFY(fs::is_empty(dadosDoUsuario_));
    QVERIFY(!Module1::dbPrincipal);
  }

  // Only a missing file is offered a new one: a bad file is the user's to look at.
  void arquivoRuimNaoRecebeAPergunta() {
    fs::create_directories(dadosDoUsuario_);
    std::ofstream(dadosDoUsuario_ / "zelmora.mdb") << "não é um banco";
    shell::frmMain janela;
    QVERIFY(!janela.Load());
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QCOMPARE(respondedor_->perguntas().front().botoes, ui::Botoes::OK);
    QVERIFY(!respondedor_->perguntas().front().texto.contains(kPergunta));
  }

  // A file where the data folder goes is told as such, and left as it was.
  void arquivoNoLugarDaPastaFicaComoEsta() {
    // Only the parent is created, leaving the data folder's own name free for a regular file.
    fs::create_directories(dadosDoUsuario_.parent_path());
    std::ofstream(dadosDoUsuario_) << "notas";
    // Set explicitly because the umask decides a new file's mode; the comparison at the end then
    // shows that nobody changed it, for instance to the folder's 0700.
    fs::permissions(dadosDoUsuario_, fs::perms(0644));
    respondedor_->responder(ui::Resposta::Yes);
    {
      shell::frmMain janela;
      QVERIFY(!janela.Load());
    }
    QCOMPARE(respondedor_->perguntas().size(), 1);
    const ui::Pergunta& p = respondedor_->perguntas().front();
    QCOMPARE(p.botoes, ui::Botoes::OK);
    QVERIFY2(p.texto.contains(QStringLiteral("não é uma pasta")), qPrintable(p.texto));
    QVERIFY2(p.texto.contains(QString::fromStdString(dadosDoUsuario_.string())),
             qPrintable(p.texto));
    QCOMPARE(permissoes(dadosDoUsuario_), 0644u);
    std::ifstream f(dadosDoUsuario_);
    // Stream buffer iterators read every byte, whitespace included, so any addition to the file
    // would show.
    QCOMPARE(std::string(std::istreambuf_iterator<char>(f), {}), std::string("notas"));
  }

  void portatilNaoPergunta() {
    fs::remove_all(raiz_ / "usr/share");
    {
      shell::frmMain janela;
      QVERIFY(!janela.Load());
    }
    QCOMPARE(respondedor_->perguntas().size(), 1);
    const ui::Pergunta& p = respondedor_->perguntas().front();
    QCOMPARE(p.botoes, ui::Botoes::OK);
    QVERIFY2(p.texto.contains(QString::fromStdString((raiz_ / "usr/bin/zelmora.mdb").string())),
             qPrintable(p.texto));
    // A portable copy looks beside the program and does not even create the user's folder.
    QVERIFY(!fs::exists(dadosDoUsuario_));
  }

  void sobreDizVersaoArquivoEArmazem_data() {
    QTest::addColumn<bool>("instalado");
    QTest::newRow("instalado") << true;
    QTest::newRow("portátil") << false;
  }

  void sobreDizVersaoArquivoEArmazem() {
    QFETCH(bool, instalado);
    if (!instalado) fs::remove_all(raiz_ / "usr/share");
    const fs::path pastaDosDados = instalado ? dadosDoUsuario_ : raiz_ / "usr/bin";
    // Needed for the installed row, whose folder `init` leaves out; for the portable row `usr/bin`
    // already exists and nothing happens.
    fs::create_directories(pastaDosDados);
    ferramentas::criarBanco((pastaDosDados / "zelmora.mdb").string());
    shell::frmMain janela;
    QVERIFY(janela.Load());
    janela.mnuSobre->trigger();

    // One message in total also shows that `Load` raised none, since the count covers the whole
    // test.
    QCOMPARE(respondedor_->perguntas().size(), 1);
    const ui::Pergunta& p = respondedor_->perguntas().front();
    QCOMPARE(p.titulo, QStringLiteral("Sobre o Zelmora Financeiro"));
    QCOMPARE(p.botoes, ui::Botoes::OK);
    QVERIFY2(p.texto.contains(QStringLiteral("Versão %1").arg(dados::kVersaoDoPrograma)),
             qPrintable(p.texto));
    QVERIFY2(p.texto.contains(
                 QStringLiteral("arquivo SQLite \"%1\"")
                     .arg(QString::fromStdString((pastaDosDados / "zelmora.mdb").string()))),
             qPrintable(p.texto));
    QVERIFY2(p.texto.contains(instalado ? QStringLiteral("instalado")
                                        : QStringLiteral("Cópia portátil")),
             qPrintable(p.texto));
  }

  // The server named in the data folder is what "Sobre" names, never a password.
  void sobreNomeiaOServidor() {
    // No window is loaded here: the text is asked for directly, with just the server file in the
    // data folder.
    fs::create_directories(dadosDoUsuario_);
    std::ofstream(dadosDoUsuario_ / "zelmora.servidor") << "host=loja dbname=zelmora user=caixa\n";
    const QString texto = shell::textoDoSobre();
    QVERIFY2(texto.contains(QStringLiteral("servidor PostgreSQL")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("loja")), qPrintable(texto));
    QVERIFY2(
        texto.contains(QString::fromStdString((dadosDoUsuario_ / "zelmora.servidor").string())),
        qPrintable(texto));
  }

 private:
  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  // Both paths lie under `pasta_` and point to nothing once `cleanup` has removed it; `init` sets
  // them again.
  fs::path raiz_;
  fs::path dadosDoUsuario_;
  std::unique_ptr<apoio::RespondedorDeTeste> respondedor_;
};

ZELMORA_QTEST_MAIN(tst_PrimeiraPartida)
#include "tst_PrimeiraPartida.moc"
