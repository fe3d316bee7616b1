// The program started with a "zelmora.servidor" beside it, on the test run's private
// PostgreSQL: it opens that server; a file it cannot use, a server it cannot reach, a login
// refused or a database without the tables stop it with a message naming the host and the
// database, never a password. A connection lost while a window works is told, and the next
// action connects again.
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>
#include <memory>

#include "Fixture.h"
#include "Ganchos.h"
#include "Module1.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "ServidorDeTeste.h"
#include "dados/Caminho.h"
#include "engine/Database.h"
#include "engine/Recordset.h"
#include "frmMain.h"
#include "janelas/frmClientes.h"

using Conexao = std::function<std::string()>;
Q_DECLARE_METATYPE(Conexao)

class tst_PartidaNoServidor : public QObject {
  Q_OBJECT
  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::unique_ptr<apoio::RespondedorDeTeste> respondedor_;
  std::vector<std::string> bancosCriados_;

  void escreverArquivoDoServidor(const std::string& texto) {
    std::ofstream(pasta_->arquivo(std::string(dados::kNomeDoArquivoDoServidor)))
        << "# o servidor da loja\n"
        << texto << "\n";
  }

 private slots:
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    ganchos_->pastaDoPrograma(pasta_->caminho().string());
    respondedor_ = std::make_unique<apoio::RespondedorDeTeste>();
  }
  void cleanup() {
    Module1::liberar();
    respondedor_.reset();
    ganchos_.reset();
    for (const std::string& c : bancosCriados_) apoio::apagarBancoNoServidorDeTeste(c);
    bancosCriados_.clear();
    pasta_.reset();
  }

  void abreOServidorDoArquivo() {
    const std::string conexao = apoio::criarBancoNoServidorDeTeste();
    bancosCriados_.push_back(conexao);
    apoio::executarNoServidor(conexao, "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana')");
    escreverArquivoDoServidor(conexao);
    shell::frmMain janela;
    QVERIFY(janela.Load());
    QVERIFY(respondedor_->perguntas().isEmpty());
    QVERIFY(Module1::dbPrincipal->path().find("no servidor") != std::string::npos);
    QCOMPARE(Module1::rsClientes->RecordCount(), 1L);
  }

  void servidorQueNaoServeParaNaPartida_data() {
    QTest::addColumn<Conexao>("conexao");
    QTest::addColumn<QStringList>("noTexto");
    QTest::newRow("não se lê") << Conexao([] { return std::string("host='loja dbname=zelmora"); })
                               << QStringList{"não pôde ser lida"};
    QTest::newRow("com senha") << Conexao([] {
      return std::string("host=loja dbname=zelmora password=segredo");
    }) << QStringList{"\"zelmora\"", "\"loja\"", "senha"};
    QTest::newRow("servidor fora do ar") << Conexao([] {
      return std::string("host=/tmp/zelmora-sem-servidor-aqui port=5432 dbname=loja");
    }) << QStringList{"\"loja\"", "/tmp/zelmora-sem-servidor-aqui", "não está no ar"};
    QTest::newRow("login recusado") << Conexao([this] {
      const std::string admin = apoio::conexaoDoServidorDeTeste();
      apoio::valorNoServidor(admin,
                             "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                             "'zt_caixa') THEN CREATE ROLE zt_caixa LOGIN PASSWORD 'outra'; "
                             "END IF; END $$; SELECT 1");
      return apoio::comParametro(admin, "user", "zt_caixa");
    }) << QStringList{"\"postgres\"", "pede uma senha", ".pgpass"};
    QTest::newRow("sem as tabelas") << Conexao([this] {
      const std::string c = apoio::criarBancoNoServidorDeTeste(false);
      bancosCriados_.push_back(c);
      return c;
    }) << QStringList{"não tem a tabela tblClientes", "no servidor"};
  }

  void servidorQueNaoServeParaNaPartida() {
    QFETCH(Conexao, conexao);
    QFETCH(QStringList, noTexto);
    // libpq would take a password from the environment; a terminal's never has one.
    qunsetenv("PGPASSWORD");
    escreverArquivoDoServidor(conexao());
    {
      shell::frmMain janela;
      QVERIFY(!janela.Load());
      QVERIFY(!janela.isVisible());
    }
    QCOMPARE(respondedor_->perguntas().size(), 1);
    const ui::Pergunta& p = respondedor_->perguntas().front();
    QCOMPARE(p.icone, ui::Icone::Erro);
    for (const QString& parte : noTexto) QVERIFY2(p.texto.contains(parte), qPrintable(p.texto));
    QVERIFY2(!p.texto.contains(QStringLiteral("segredo")), qPrintable(p.texto));
    QVERIFY(!Module1::dbPrincipal && !Module1::rsClientes && !Module1::rsVencimentos);
  }

  // A password .pgpass lacks is asked for: typed right, the program starts and every
  // connection after uses it without asking again; given up, it stops as a refused login.
  void senhaPedidaNaPartida() {
    const std::string admin = apoio::conexaoDoServidorDeTeste();
    const std::string conexao = apoio::criarBancoNoServidorDeTeste();
    bancosCriados_.push_back(conexao);
    apoio::valorNoServidor(admin,
                           "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                           "'zt_senha') THEN CREATE ROLE zt_senha LOGIN SUPERUSER PASSWORD "
                           "'certa'; END IF; END $$; SELECT 1");
    qunsetenv("PGPASSWORD");
    escreverArquivoDoServidor(apoio::comParametro(conexao, "user", "zt_senha"));
    std::vector<std::string> usuarios;
    std::vector<std::optional<std::string>> respostas = {"errada", "certa"};
    engine::setPasswordPrompt([&](const std::string& banco, const std::string& usuario) {
      usuarios.push_back(usuario + " @ " + banco);
      std::optional<std::string> r;
      if (!respostas.empty()) r = respostas.front(), respostas.erase(respostas.begin());
      return r;
    });
    {
      shell::frmMain janela;
      QVERIFY(janela.Load());
      QCOMPARE(usuarios.size(), 2u);
      QVERIFY2(usuarios.front().find("zt_senha @ banco") == 0, usuarios.front().c_str());
      auto outro = engine::OpenDatabase(dados::caminhoDoBanco());
      QCOMPARE(usuarios.size(), 2u);
    }
    Module1::liberar();
    engine::setPasswordPrompt(
        [&](const std::string&, const std::string&) { return std::optional<std::string>(); });
    {
      shell::frmMain janela;
      QVERIFY(!janela.Load());
    }
    engine::setPasswordPrompt({});
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY2(respondedor_->perguntas().front().texto.contains(QStringLiteral("pede uma senha")),
             qPrintable(respondedor_->perguntas().front().texto));
  }

  // The server ends the register's connections while it sits idle, as a restart does: the
  // next save connects again and works at the first click, with no message, as nothing was in
  // progress. (A connection lost in the middle of a write is told: servidor_armazem.)
  void conexoesEncerradasAProximaAcaoReconecta() {
    const std::string conexao = apoio::criarBancoNoServidorDeTeste();
    bancosCriados_.push_back(conexao);
    apoio::executarNoServidor(conexao, "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana')");
    escreverArquivoDoServidor(conexao);
    shell::frmMain principal;
    QVERIFY(principal.Load());
    janelas::frmClientes janela(*Module1::dbPrincipal);
    janela.show();
    auto* nome = janela.findChild<QLineEdit*>(QStringLiteral("txtNome"));
    auto* atualizar = janela.findChild<QPushButton*>(QStringLiteral("cmdAtualizar"));
    QVERIFY(nome && atualizar);

    apoio::encerrarConexoesDoBanco(conexao);
    nome->setText(QStringLiteral("Ana Souza"));
    QTest::mouseClick(atualizar, Qt::LeftButton);
    QVERIFY2(respondedor_->perguntas().isEmpty(),
             qPrintable(respondedor_->perguntas().value(0).texto));
    QCOMPARE(apoio::valorNoServidor(conexao, "SELECT \"Nome\" FROM \"tblClientes\""),
             std::string("Ana Souza"));
    QVERIFY(!Module1::dbPrincipal->inTransaction());
  }

  // The server's processes stopped under an open register: the save waits under a box with
  // "Cancelar" while the program goes on handling events (the test's timer runs); "Cancelar"
  // gives it up with a message, nothing written, and once the server is back the next save
  // works.
  void servidorCaladoNaoPrendeAJanela() {
    const std::string conexao = apoio::criarBancoNoServidorDeTeste();
    bancosCriados_.push_back(conexao);
    apoio::executarNoServidor(conexao, "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana')");
    escreverArquivoDoServidor(conexao);
    shell::frmMain principal;
    QVERIFY(principal.Load());
    janelas::frmClientes janela(*Module1::dbPrincipal);
    janela.show();
    auto* nome = janela.findChild<QLineEdit*>(QStringLiteral("txtNome"));
    auto* atualizar = janela.findChild<QPushButton*>(QStringLiteral("cmdAtualizar"));
    QVERIFY(nome && atualizar);

    int voltas = 0;
    QString textoDaCaixa;
    QTimer relogio;
    relogio.setInterval(50);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
      ++voltas;
      auto* caixa = qApp->findChild<QProgressDialog*>(QStringLiteral("dlgEsperaDoServidor"));
      if (!caixa) {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->objectName() == QStringLiteral("dlgEsperaDoServidor") && w->isVisible())
            caixa = qobject_cast<QProgressDialog*>(w);
      }
      if (!caixa || !textoDaCaixa.isEmpty()) return;
      textoDaCaixa = caixa->labelText();
      caixa->cancel();
    });
    {
      apoio::ServidorCalado calado(conexao);
      relogio.start();
      nome->setText(QStringLiteral("Ana Souza"));
      QTest::mouseClick(atualizar, Qt::LeftButton);
      relogio.stop();
    }
    QVERIFY(voltas > 0);
    QVERIFY2(textoDaCaixa.contains(QStringLiteral("Aguardando a resposta do banco")),
             qPrintable(textoDaCaixa));
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY2(respondedor_->perguntas().front().texto.contains(QStringLiteral("foi cancelada")),
             qPrintable(respondedor_->perguntas().front().texto));
    QCOMPARE(apoio::valorNoServidor(conexao, "SELECT \"Nome\" FROM \"tblClientes\""),
             std::string("Ana"));

    nome->setText(QStringLiteral("Ana Souza"));
    QTest::mouseClick(atualizar, Qt::LeftButton);
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QCOMPARE(apoio::valorNoServidor(conexao, "SELECT \"Nome\" FROM \"tblClientes\""),
             std::string("Ana Souza"));
  }
};

ZELMORA_QTEST_MAIN(tst_PartidaNoServidor)
#include "tst_PartidaNoServidor.moc"
