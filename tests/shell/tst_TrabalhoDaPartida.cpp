// The work after start-up on its own thread: the check of the whole file (damage told in
// Portuguese, SQLite's words only in the details), the day's copy when the program is closed
// while it is written, and the new day's copy of a program left open past midnight.
#include <SQLiteCpp/Database.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "CopiaAutomatica.h"
#include "Fixture.h"
#include "Ganchos.h"
#include "Module1.h"
#include "PaginaInterior.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "dados/Caminho.h"
#include "dados/Copias.h"
#include "engine/Database.h"
#include "frmMain.h"
#include "relogio/Relogio.h"
#include "ui/EscolhaDeArquivo.h"
#include "ui/EstadoDoArquivo.h"

namespace fs = std::filesystem;
using namespace std::chrono;
using Fase = shell::CopiaAutomatica::Fase;

namespace {

// Holds the work on its thread at the first step of `fase` until let go or stopped.
class Trava {
 public:
  Trava(shell::CopiaAutomatica& copia, Fase fase) {
    copia.fixarAoAndar([this, &copia, fase](const std::stop_token& parada) {
      if (copia.fase() != fase) return;
      chegou_ = true;
      while (!solta_ && !parada.stop_requested()) std::this_thread::sleep_for(milliseconds(1));
    });
  }
  bool chegou() const { return chegou_; }
  void soltar() { solta_ = true; }

 private:
  std::atomic<bool> chegou_{false}, solta_{false};
};

std::vector<std::string> sobrasEm(const std::string& pasta) {
  std::vector<std::string> sobras;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(pasta, ec))
    if (e.path().filename().string().find(".parcial") != std::string::npos)
      sobras.push_back(e.path().filename());
  return sobras;
}

}  // namespace

class tst_TrabalhoDaPartida : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    ganchos_->relogio(local_days{2026y / 3 / 10} + hours{9});
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    banco_ = apoio::criarBancoVazio(*pasta_);
    copias_ = dados::pastaDasCopias(banco_);
    ganchos_->pastaDoPrograma(pasta_->caminho().string());
    respondedor_ = std::make_unique<apoio::RespondedorDeTeste>();
    fins_.clear();
  }

  void cleanup() {
    janela_.reset();
    Module1::liberar();
    ui::marcarArquivoDanificado(false);
    respondedor_.reset();
    ganchos_.reset();
    pasta_.reset();
  }

  // Cells of an interior page gone, every key left in order: nothing the windows read fails,
  // yet clients are missing. Whether or not the day has its copy, the start says so.
  void arquivoDanificadoDitoNaPartida_data() {
    QTest::addColumn<bool>("jaHaviaACopiaDoDia");
    QTest::newRow("sem a cópia do dia") << false;
    QTest::newRow("com a cópia do dia") << true;
  }

  void arquivoDanificadoDitoNaPartida() {
    QFETCH(bool, jaHaviaACopiaDoDia);
    const std::string boa = copias_ + "/zelmora-2026-03-09.mdb";
    {
      const auto db = engine::OpenDatabase(banco_);
      dados::fazerCopiaDoDia(*db, 2026y / 3 / 9);
      if (jaHaviaACopiaDoDia) dados::fazerCopiaDoDia(*db, 2026y / 3 / 10);
    }
    const auto antesDoDano = fs::last_write_time(copias_ + "/zelmora-2026-03-09.mdb");
    QVERIFY(apoio::esconderClientes(banco_) > 0);

    abrirJanela();
    QVERIFY(!ui::arquivoDanificado());
    esperarOTrabalho();

    auto* aviso = janela_->findChild<QMessageBox*>("avisoDeArquivoDanificado");
    QVERIFY(aviso);
    QVERIFY(aviso->isVisible());
    QCOMPARE(aviso->windowModality(), Qt::NonModal);
    const QString texto = aviso->text();
    for (const QString& trecho :
         {QString::fromStdString("\"" + banco_ + "\" está danificado"),
          QStringLiteral("Clientes ou parcelas podem estar faltando"),
          QStringLiteral("Restaurar Cópia..."),
          QString::fromStdString(
              "\"" + (jaHaviaACopiaDoDia ? copias_ + "/zelmora-2026-03-10.mdb" : boa) + "\"")})
      QVERIFY2(texto.contains(trecho), qPrintable(texto + "\n-- falta: " + trecho));
    for (const QString& ingles : {QStringLiteral("never used"), QStringLiteral("Page"),
                                  QStringLiteral("database"), QStringLiteral("normalmente")})
      QVERIFY2(!texto.contains(ingles), qPrintable(texto));
    QVERIFY2(aviso->detailedText().contains("never used"), qPrintable(aviso->detailedText()));
    QVERIFY(!janela_->findChild<QMessageBox*>("avisoDaCopiaAutomatica"));
    QVERIFY(respondedor_->perguntas().isEmpty());

    QVERIFY(ui::arquivoDanificado());
    QVERIFY2(janela_->windowTitle().contains("danificado"), qPrintable(janela_->windowTitle()));
    QVERIFY(janela_->windowTitle().startsWith("Zelmora Financeiro"));
    // The damaged file took the place of no copy.
    QCOMPARE(fs::exists(copias_ + "/zelmora-2026-03-10.mdb"), jaHaviaACopiaDoDia);
    QCOMPARE(fs::last_write_time(boa), antesDoDano);
    QVERIFY(sobrasEm(copias_).empty());
    // The restore the notice points to is not refused for the notice being open.
    QVERIFY(janela_->mnuRestaurarCopia->isEnabled());
  }

  // The copy the notice names is restored from the menu it points to; the file is sound again
  // and the windows stop saying it is damaged.
  void restaurarACopiaIndicadaTiraOAviso() {
    const std::string boa = copias_ + "/zelmora-2026-03-09.mdb";
    encherClientes();
    dados::fazerCopiaDoDia(*engine::OpenDatabase(banco_), 2026y / 3 / 9);
    const auto naCopia = apoio::contarLinhas(boa, "SELECT count(*) FROM tblClientes");
    apoio::tirarCelulasDaPaginaInterior(
        banco_, "tblClientes", "INSERT INTO tblClientes (Nome) SELECT 'Depois' FROM n", 1, 1);
    abrirJanela();
    esperarOTrabalho();
    QVERIFY(ui::arquivoDanificado());

    ganchos_->escolhedorDeArquivo(
        [&](const ui::PedidoDeArquivo&) { return QString::fromStdString(boa); });
    respondedor_->responder(ui::Resposta::Yes);
    janela_->mnuRestaurarCopia->trigger();
    ui::fixarEscolhedorDeArquivo({});

    const auto& perguntas = respondedor_->perguntas();
    QVERIFY(!perguntas.isEmpty());
    QVERIFY2(perguntas.last().texto.contains("foi restaurada e o arquivo de dados foi reaberto"),
             qPrintable(perguntas.last().texto));
    // The damaged file is kept aside as it was: what it still holds can be read back.
    QCOMPARE(apoio::contarLinhas(dados::caminhoAntesDaRestauracao(banco_),
                                 "SELECT count(*) FROM tblClientes WHERE Nome = 'Depois'"),
             1);
    QCOMPARE(apoio::contarLinhas(banco_, "SELECT count(*) FROM tblClientes NOT INDEXED"), naCopia);
    QVERIFY(!ui::arquivoDanificado());
    QCOMPARE(janela_->windowTitle(), QStringLiteral("Zelmora Financeiro"));
    QVERIFY(esperarFins(2));  // the check begins again on the restored file
    QVERIFY(!ui::arquivoDanificado());
    QVERIFY(fs::exists(copias_ + "/zelmora-2026-03-10.mdb"));
  }

  void arquivoSaoNadaDiz() {
    abrirJanela();
    esperarOTrabalho();
    QVERIFY(!ui::arquivoDanificado());
    QCOMPARE(janela_->windowTitle(), QStringLiteral("Zelmora Financeiro"));
    QVERIFY(!janela_->findChild<QMessageBox*>("avisoDeArquivoDanificado"));
    QVERIFY(fs::exists(copias_ + "/zelmora-2026-03-10.mdb"));
  }

  // The check reads on a connection of its own, in WAL: while it is held midway, another
  // program and the window's own connection write at once.
  void verificacaoNaoBloqueiaQuemGrava() {
    encherClientes();
    abrirJanela();
    Trava trava(*janela_->copiaAutomatica(), Fase::Verificando);
    janela_->iniciarCopiaAutomatica();
    QTRY_VERIFY(trava.chegou());

    SQLite::Database outro(banco_, SQLite::OPEN_READWRITE);  // busy timeout 0: no waiting
    outro.exec("INSERT INTO tblClientes (Nome) VALUES ('Outro caixa')");
    auto clientes = Module1::dbPrincipal->OpenRecordset("tblClientes");
    clientes->AddNew();
    clientes->SetField("Nome", engine::Value(std::string("Este caixa")));
    clientes->Update();

    trava.soltar();
    QVERIFY(esperarFins(1));
  }

  // Closing while the file is being checked (not copied) ends at once, without a question.
  void fecharDuranteAVerificacaoParaNaHora() {
    encherClientes();
    abrirJanela();
    Trava trava(*janela_->copiaAutomatica(), Fase::Verificando);
    janela_->iniciarCopiaAutomatica();
    QTRY_VERIFY(trava.chegou());
    QVERIFY(janela_->close());
    QCOMPARE(janela_->copiaAutomatica()->fase(), Fase::Parada);
    QVERIFY(respondedor_->perguntas().isEmpty());
    QVERIFY(!fs::exists(copias_ + "/zelmora-2026-03-10.mdb"));
  }

  // Closing while the day's copy is written: wait for it ("Sim"), or leave without it ("Não",
  // or "Cancelar" while waiting). Either way nothing half made is left.
  void fecharDuranteACopiaPergunta_data() {
    QTest::addColumn<bool>("esperar");
    QTest::addColumn<bool>("cancelar");
    QTest::addColumn<bool>("copiaFeita");
    QTest::newRow("Sim") << true << false << true;
    QTest::newRow("Sim, depois Cancelar") << true << true << false;
    QTest::newRow("Não") << false << false << false;
  }

  void fecharDuranteACopiaPergunta() {
    QFETCH(bool, esperar);
    QFETCH(bool, cancelar);
    QFETCH(bool, copiaFeita);
    encherClientes();
    abrirJanela();
    Trava trava(*janela_->copiaAutomatica(), Fase::Copiando);
    janela_->iniciarCopiaAutomatica();
    QTRY_VERIFY(trava.chegou());

    respondedor_->responder(esperar ? ui::Resposta::Yes : ui::Resposta::No);
    bool viuOAndamento = false;
    QTimer sonda;
    connect(&sonda, &QTimer::timeout, this, [&] {
      auto* espera = janela_->findChild<QProgressDialog*>("esperaPelaCopia");
      if (!espera || !espera->isVisible() || viuOAndamento) return;
      viuOAndamento = true;
      QCOMPARE(espera->labelText().contains("cópia de segurança do dia"), true);
      if (cancelar) {
        auto* botao = espera->findChild<QPushButton*>();
        QVERIFY(botao);
        QCOMPARE(botao->text(), QStringLiteral("Cancelar"));
        botao->click();
      } else {
        trava.soltar();
      }
    });
    sonda.start(5);
    QVERIFY(janela_->close());

    const auto& perguntas = respondedor_->perguntas();
    QCOMPARE(perguntas.size(), 1);
    QVERIFY(perguntas[0].texto.startsWith(
        QStringLiteral("A cópia de segurança do dia ainda está sendo feita. Deseja esperar que "
                       "termine?")));
    QCOMPARE(perguntas[0].botoes, ui::Botoes::YesNo);
    QCOMPARE(viuOAndamento, esperar);
    QCOMPARE(janela_->copiaAutomatica()->fase(), Fase::Parada);
    QCOMPARE(fs::exists(copias_ + "/zelmora-2026-03-10.mdb"), copiaFeita);
    QVERIFY(sobrasEm(copias_).empty());
  }

  // Left open past midnight: the new day gets its copy without a restart.
  void programaAbertoNaViradaDoDiaFazACopiaDoDiaNovo() {
    ganchos_->relogio(local_days{2026y / 3 / 10} + hours{23} + minutes{59});
    abrirJanela();
    esperarOTrabalho();
    QVERIFY(fs::exists(copias_ + "/zelmora-2026-03-10.mdb"));
    auto* vigia = janela_->findChild<QTimer*>("vigiaDoDia");
    QVERIFY(vigia);
    QVERIFY(vigia->isActive());
    QVERIFY(vigia->interval() <= 60'000);

    // The same day: nothing to do.
    QSignalSpy tique(vigia, &QTimer::timeout);
    vigia->start(1);
    QVERIFY(tique.wait());
    QVERIFY(!janela_->copiaAutomatica()->emAndamento());
    QCOMPARE(fins_.size(), 1);

    ganchos_->relogio(local_days{2026y / 3 / 11} + minutes{1});
    QVERIFY(esperarFins(2));
    QCOMPARE(fins_.last(), QString());
    QVERIFY(fs::exists(copias_ + "/zelmora-2026-03-11.mdb"));
    QCOMPARE(dados::copiasDiarias(copias_).size(), std::size_t(2));
  }

 private:
  // Pages enough for the check and the copy to report their progress (and be held there)
  // midway: the copy goes in steps of 256 pages.
  void encherClientes() {
    apoio::executarSql(banco_,
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "12000) INSERT INTO tblClientes (Nome, Endereço) SELECT printf('Cliente "
                       "%05d', i), hex(randomblob(60)) FROM n");
  }

  void abrirJanela() {
    janela_ = std::make_unique<shell::frmMain>();
    QVERIFY(janela_->Load());
    // Counted on this thread from the start: QSignalSpy::wait misses a signal sent before it
    // begins, which a fast work on a thread of its own can do.
    connect(janela_->copiaAutomatica(), &shell::CopiaAutomatica::terminada, this,
            [this](const QString& falha) { fins_.append(falha); });
    janela_->show();
  }

  // Until the work has ended `quantos` times since the window opened.
  bool esperarFins(qsizetype quantos) {
    QDeadlineTimer limite(std::chrono::minutes(2));
    while (fins_.size() < quantos && !limite.hasExpired()) QTest::qWait(5);
    return fins_.size() >= quantos;
  }

  void esperarOTrabalho() {
    const qsizetype antes = fins_.size();
    janela_->iniciarCopiaAutomatica();
    QVERIFY(esperarFins(antes + 1));
  }

  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::string banco_, copias_;
  std::unique_ptr<apoio::RespondedorDeTeste> respondedor_;
  std::unique_ptr<shell::frmMain> janela_;
  QStringList fins_;
};

ZELMORA_QTEST_MAIN(tst_TrabalhoDaPartida)
#include "tst_TrabalhoDaPartida.moc"
