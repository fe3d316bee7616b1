#include <SQLiteCpp/Database.h>
#include <sys/stat.h>

#include <QAction>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "Bytes.h"
#include "CopiaAutomatica.h"
#include "Fixture.h"
#include "Ganchos.h"
#include "LeitorCsv.h"
#include "Module1.h"
#include "ProgressoNaTela.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "dados/Caminho.h"
#include "dados/Copias.h"
#include "dados/Esquema.h"
#include "ferramentas/CriarBanco.h"
#include "frmMain.h"
#include "impressao/Saida.h"
#include "relogio/Relogio.h"
#include "ui/EscolhaDeArquivo.h"

namespace fs = std::filesystem;
using namespace std::chrono;
using Preparo = std::function<void(const std::string& caminho)>;
Q_DECLARE_METATYPE(Preparo)

namespace {

std::int64_t clientes(const std::string& banco) {
  return apoio::contarLinhas(banco, "SELECT count(*) FROM tblClientes");
}

// Pages of a table overwritten in the middle of the file: SQLite finds them with integrity_check.
void danificar(const std::string& c) {
  ferramentas::criarBanco(c);
  apoio::executarSql(c,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 3000) INSERT INTO tblClientes (Nome) "
                     "SELECT hex(randomblob(300)) FROM n; PRAGMA wal_checkpoint(TRUNCATE);");
  std::fstream f(c, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(4096 * 30 + 64);
  f << std::string(2000, '\x55');
}

int modo(const std::string& arquivo) {
  struct stat s {};
  ::stat(arquivo.c_str(), &s);
  return s.st_mode & 0777;
}

}  // namespace

class tst_Copias : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    ganchos_->relogio(local_days{2026y / 12 / 22} + hours{9} + minutes{30});
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    banco_ = apoio::criarBancoVazio(*pasta_);
    ferramentas::preencherDemo(banco_, 2026y / 12 / 22);
    ganchos_->pastaDoPrograma(pasta_->caminho().string());
    respondedor_ = std::make_unique<apoio::RespondedorDeTeste>();
    pedidos_.clear();
    ganchos_->escolhedorDeArquivo([this](const ui::PedidoDeArquivo& p) {
      pedidos_.append(p);
      return escolha_;
    });
    sugeridos_.clear();
    ganchos_->dialogosDeImpressao(
        {[this](QWidget*, const QString&, const QString& sugerido, const QString&) {
           sugeridos_.append(sugerido);
           return escolha_;
         },
         {}});
    janela_ = std::make_unique<shell::frmMain>();
    QVERIFY(janela_->Load());
  }

  void cleanup() {
    janela_.reset();
    Module1::liberar();
    respondedor_.reset();
    ganchos_.reset();
    pasta_.reset();
  }

  void copiaDeSegurancaGravadaVerificadaSoDoDono() {
    const std::string copia = pasta_->arquivo("cópia de sábado.mdb");
    escolha_ = QString::fromStdString(copia);
    const mode_t antiga = ::umask(0);
    janela_->mnuCopiaDeSeguranca->trigger();
    ::umask(antiga);

    QCOMPARE(sugeridos_, QStringList{"zelmora-2026-12-22-0930.mdb"});
    QCOMPARE(clientes(copia), clientes(banco_));
    QCOMPARE(modo(copia), 0600);
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY(respondedor_->perguntas()[0].texto.contains("gravada e verificada"));
  }

  void copiaDeSegurancaCanceladaOuImpossivelNadaMuda() {
    const std::string antes = apoio::bytesDe(banco_);
    escolha_.clear();
    janela_->mnuCopiaDeSeguranca->trigger();
    QVERIFY(respondedor_->perguntas().isEmpty());

    const std::string umaPasta = pasta_->arquivo("copias antigas.mdb");
    fs::create_directory(umaPasta);
    escolha_ = QString::fromStdString(umaPasta);
    janela_->mnuCopiaDeSeguranca->trigger();
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY(respondedor_->perguntas()[0].texto.contains("não foi feita"));
    QVERIFY(respondedor_->perguntas()[0].texto.contains("é uma pasta"));
    QVERIFY(apoio::bytesDe(banco_) == antes);
  }

  // Past the measured steps (the copy's pages) the check has no measure: the bar runs busy
  // under its text rather than stand at 100%.
  void progressoSemMedidaDepoisDosPassos() {
    shell::ProgressoNaTela progresso(nullptr, QStringLiteral("Gravando..."),
                                     QStringLiteral("Verificando..."));
    const engine::Progress andamento = progresso.andamento();
    QProgressDialog* barra = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("progressoDaCopia"))
        barra = qobject_cast<QProgressDialog*>(w);
    QVERIFY(barra);
    QVERIFY(andamento(3, 10));
    QCOMPARE(barra->value(), 3);
    QCOMPARE(barra->maximum(), 10);
    for (int vez = 0; vez < 2; ++vez) {
      QVERIFY(andamento(10, 10));
      QCOMPARE(barra->labelText(), QStringLiteral("Verificando..."));
      QCOMPARE(barra->maximum(), 0);
    }
  }

  // The copy's rows come back, the rows since are kept aside, and the windows work on the
  // restored file at once.
  void restaurarTrocaOArquivoGuardaOAnteriorEReabre() {
    const std::string copia = pasta_->arquivo("copia.mdb");
    escolha_ = QString::fromStdString(copia);
    janela_->mnuCopiaDeSeguranca->trigger();
    const auto naCopia = clientes(copia);
    apoio::executarSql(banco_, "INSERT INTO tblClientes (Nome) VALUES ('Cliente depois da cópia')");
    fs::last_write_time(copia, fs::file_time_type::clock::now());
    respondedor_->limpar();

    respondedor_->responder(ui::Resposta::Yes);
    janela_->mnuRestaurarCopia->trigger();

    QCOMPARE(pedidos_.last().escolha, ui::Escolha::Arquivo);
    const auto& perguntas = respondedor_->perguntas();
    QCOMPARE(perguntas.size(), 2);
    QCOMPARE(perguntas[0].botoes, ui::Botoes::YesNoPadraoNao);
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    QVERIFY2(perguntas[0].texto.contains("Restaurar a cópia de " + hoje),
             qPrintable(perguntas[0].texto));
    QVERIFY(perguntas[0].texto.contains("zelmora.mdb.antes-da-restauracao"));
    QVERIFY2(perguntas[1].texto.contains("foi reaberto"), qPrintable(perguntas[1].texto));

    QCOMPARE(clientes(banco_), naCopia);
    const std::string anterior = dados::caminhoAntesDaRestauracao(banco_);
    QCOMPARE(clientes(anterior), naCopia + 1);
    QCOMPARE(modo(anterior), 0600);
    QVERIFY(Module1::dbPrincipal);
    QCOMPARE(Module1::rsClientes->RecordCount(), long(naCopia));
  }

  void restaurarRecusaOQueNaoEDoProgramaSemTocarNoArquivo_data() {
    QTest::addColumn<Preparo>("preparar");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("lixo") << Preparo([](const std::string& c) {
      std::ofstream(c) << std::string(5000, '#');
    }) << "não é um arquivo de dados";
    QTest::newRow("vazio") << Preparo([](const std::string& c) { std::ofstream{c}; })
                           << "está vazio";
    QTest::newRow("pasta") << Preparo([](const std::string& c) { fs::create_directory(c); })
                           << "é uma pasta";
    QTest::newRow("outro programa") << Preparo([](const std::string& c) {
      SQLite::Database(c, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
          .exec("CREATE TABLE contatos (nome TEXT); INSERT INTO contatos VALUES ('x');");
    }) << "não tem a tabela tblClientes";
    QTest::newRow("sem um campo") << Preparo([](const std::string& c) {
      ferramentas::criarBanco(c);
      apoio::executarSql(c, "ALTER TABLE tblClientes DROP COLUMN Telefone");
    }) << "não tem o campo Telefone";
    QTest::newRow("versão mais nova")
        << Preparo([](const std::string& c) {
             ferramentas::criarBanco(c);
             apoio::executarSql(
                 c, "PRAGMA user_version = " + std::to_string(dados::kVersaoDoEsquema + 1));
           })
        << QString("é da versão %1 do arquivo de dados, mais nova que a %2")
               .arg(dados::kVersaoDoEsquema + 1)
               .arg(dados::kVersaoDoEsquema);
    QTest::newRow("danificada") << Preparo([](const std::string& c) { danificar(c); })
                                << "danificad";
    QTest::newRow("ausente") << Preparo([](const std::string&) {}) << "não foi encontrado";
  }

  void restaurarRecusaOQueNaoEDoProgramaSemTocarNoArquivo() {
    QFETCH(Preparo, preparar);
    QFETCH(QString, motivo);
    const std::string copia = pasta_->arquivo("escolhida.mdb");
    preparar(copia);
    const std::string antes = apoio::bytesDe(banco_);
    escolha_ = QString::fromStdString(copia);

    janela_->mnuRestaurarCopia->trigger();

    const auto& perguntas = respondedor_->perguntas();
    QCOMPARE(perguntas.size(), 1);  // refused before any question
    QVERIFY2(perguntas[0].texto.contains("não pode ser restaurada"),
             qPrintable(perguntas[0].texto));
    QVERIFY2(perguntas[0].texto.contains(motivo), qPrintable(perguntas[0].texto));
    QVERIFY(apoio::bytesDe(banco_) == antes);
    QVERIFY(!fs::exists(dados::caminhoAntesDaRestauracao(banco_)));
  }

  // The program's own message points to the kept file: restoring it undoes the restore.
  void restaurarOArquivoGuardadoDesfazARestauracao() {
    const auto todos = clientes(banco_);
    const std::string copia = pasta_->arquivo("tres clientes.mdb");
    fs::copy_file(banco_, copia);
    apoio::executarSql(copia, "DELETE FROM tblClientes WHERE \"Código\" > 3");
    escolha_ = QString::fromStdString(copia);
    respondedor_->responder(ui::Resposta::Yes);
    janela_->mnuRestaurarCopia->trigger();
    QCOMPARE(clientes(banco_), 3);

    const std::string guardado = dados::caminhoAntesDaRestauracao(banco_);
    escolha_ = QString::fromStdString(guardado);
    respondedor_->limpar();
    respondedor_->responder(ui::Resposta::Yes);
    janela_->mnuRestaurarCopia->trigger();
    QVERIFY2(respondedor_->perguntas().last().texto.contains("foi restaurada"),
             qPrintable(respondedor_->perguntas().last().texto));
    QCOMPARE(clientes(banco_), todos);
    QCOMPARE(clientes(guardado), 3);
    QCOMPARE(Module1::rsClientes->RecordCount(), long(todos));
  }

  // What was checked is what is restored: the chosen file swapped for another program's
  // database while the question is up changes nothing of what goes in. The copy checked lies
  // beside the data file, private, and goes when the restore is done.
  void restaurarUsaACopiaVerificadaMesmoSeOArquivoForTrocado() {
    const std::string copia = pasta_->arquivo("copia.mdb");
    fs::copy_file(banco_, copia);
    apoio::executarSql(copia, "DELETE FROM tblClientes WHERE \"Código\" > 5");
    const auto naCopia = clientes(copia);
    escolha_ = QString::fromStdString(copia);
    int modoDaPrivada = -1;
    respondedor_->aoPerguntar([&](const ui::Pergunta& p) {
      if (!p.texto.startsWith("Restaurar a cópia")) return;
      for (const auto& e : fs::directory_iterator(pasta_->caminho()))
        if (e.path().filename().string().find(".parcial-") != std::string::npos)
          modoDaPrivada = modo(e.path().string());
      fs::remove(copia);
      SQLite::Database(copia, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
          .exec("CREATE TABLE contas (nome TEXT); INSERT INTO contas VALUES ('x');");
    });
    respondedor_->responder(ui::Resposta::Yes);
    janela_->mnuRestaurarCopia->trigger();

    QVERIFY2(respondedor_->perguntas().last().texto.contains("foi restaurada"),
             qPrintable(respondedor_->perguntas().last().texto));
    QCOMPARE(modoDaPrivada, 0600);
    QCOMPARE(clientes(banco_), naCopia);
    QCOMPARE(Module1::rsClientes->RecordCount(), long(naCopia));
    for (const auto& e : fs::directory_iterator(pasta_->caminho()))
      QVERIFY2(e.path().filename().string().find(".parcial-") == std::string::npos,
               e.path().c_str());
  }

  // A damaged copy is told in Portuguese; SQLite's findings only behind "Mostrar detalhes...".
  void restaurarCopiaDanificadaDizEmPortuguesComOsAchadosNosDetalhes() {
    const std::string copia = pasta_->arquivo("danificada.mdb");
    danificar(copia);
    escolha_ = QString::fromStdString(copia);
    janela_->mnuRestaurarCopia->trigger();
    const auto& perguntas = respondedor_->perguntas();
    QCOMPARE(perguntas.size(), 1);
    QVERIFY2(perguntas[0].texto.contains("está danificada"), qPrintable(perguntas[0].texto));
    QVERIFY2(!perguntas[0].detalhes.isEmpty(), qPrintable(perguntas[0].texto));
    QVERIFY2(!perguntas[0].texto.contains(perguntas[0].detalhes.left(20)),
             qPrintable(perguntas[0].texto));
    QVERIFY(!perguntas[0].detalhes.contains(".parcial-"));
  }

  // The file changes under every window: with another one open, nothing is even asked.
  void restaurarComOutraJanelaAbertaRecusaSemPerguntar() {
    const std::string antes = apoio::bytesDe(banco_);
    QWidget outra;
    outra.show();
    escolha_ = QString::fromStdString(banco_);
    janela_->mnuRestaurarCopia->trigger();
    QVERIFY(pedidos_.isEmpty());
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY2(respondedor_->perguntas()[0].texto.contains("Feche as outras janelas"),
             qPrintable(respondedor_->perguntas()[0].texto));
    QVERIFY(apoio::bytesDe(banco_) == antes);
  }

  // Restored but not reopened (the program's folder lost meanwhile): the user is asked to
  // start again, and only "Sair" is left.
  void restauradaSemReabrirSoDeixaSair() {
    const std::string copia = pasta_->arquivo("copia.mdb");
    fs::copy_file(banco_, copia);
    escolha_ = QString::fromStdString(copia);
    apoio::PastaTemporaria vazia;
    respondedor_->aoPerguntar([&](const ui::Pergunta& p) {
      if (p.texto.startsWith("Restaurar a cópia"))
        ganchos_->pastaDoPrograma(vazia.caminho().string());
    });
    respondedor_->responder(ui::Resposta::Yes);
    janela_->mnuRestaurarCopia->trigger();
    QVERIFY2(respondedor_->perguntas().last().texto.contains("Feche o Zelmora Financeiro"),
             qPrintable(respondedor_->perguntas().last().texto));
    QVERIFY(!Module1::dbPrincipal);
    QVERIFY(janela_->mnuSair->isEnabled());
    for (QAction* acao :
         {janela_->mnuClientes, janela_->mnuPagamentos, janela_->mnuParcelas, janela_->mnuDevedores,
          janela_->mnuCarne, janela_->mnuReceberParcelas, janela_->mnuEstornarPagamento,
          janela_->mnuRecebimentos, janela_->mnuCopiaDeSeguranca, janela_->mnuRestaurarCopia,
          janela_->mnuExportarDados})
      QVERIFY2(!acao->isEnabled(), qPrintable(acao->objectName()));
  }

  // What a killed upgrade or restore left beside the file, and in "copias", goes at the next
  // start once it is an hour old.
  void partidaRemoveAsSobrasDeMaisDeUmaHora() {
    janela_.reset();
    Module1::liberar();
    fs::create_directories(dados::pastaDasCopias(banco_));
    const std::string velhas[] = {banco_ + ".antes-da-versao-1.parcial-4242",
                                  banco_ + ".a-restaurar.parcial-77-journal",
                                  dados::pastaDasCopias(banco_) + "/copia.mdb.parcial-12"};
    const std::string recente = banco_ + ".antes-da-versao-1.parcial-4343";
    for (const std::string& sobra : velhas) {
      std::ofstream(sobra) << "meia cópia";
      fs::last_write_time(sobra, fs::file_time_type::clock::now() - hours{2});
    }
    std::ofstream(recente) << "em curso";
    janela_ = std::make_unique<shell::frmMain>();
    QVERIFY(janela_->Load());
    for (const std::string& sobra : velhas) QVERIFY2(!fs::exists(sobra), sobra.c_str());
    QVERIFY(fs::exists(recente));
  }

  void restaurarOProprioArquivoOuRespondendoNaoNadaMuda() {
    const std::string antes = apoio::bytesDe(banco_);
    escolha_ = QString::fromStdString(banco_);
    janela_->mnuRestaurarCopia->trigger();
    QVERIFY(respondedor_->perguntas().value(0).texto.contains("próprio arquivo de dados"));

    const std::string copia = pasta_->arquivo("copia.mdb");
    escolha_ = QString::fromStdString(copia);
    janela_->mnuCopiaDeSeguranca->trigger();
    apoio::executarSql(banco_, "DELETE FROM tblVencimentos");
    const std::string depois = apoio::bytesDe(banco_);
    respondedor_->limpar();
    janela_->mnuRestaurarCopia->trigger();  // the question is answered "Não"
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY(apoio::bytesDe(banco_) == depois);
    QVERIFY(!fs::exists(dados::caminhoAntesDaRestauracao(banco_)));
  }

  // Every table whole, every field under a heading, in the spreadsheet's conventions.
  void exportarDadosEmDoisCsv() {
    apoio::executarSql(banco_,
                       "INSERT INTO tblClientes (Nome, Cidade) VALUES ('=SOMA(A1)', 'São Paulo');"
                       "INSERT INTO tblVencimentos VALUES (last_insert_rowid(), '2027-01-31', "
                       "1234.5678, 1);"
                       "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, PagoEm, Multa, "
                       "Juros, Forma) VALUES (1, '2026-12-10', 47.67, '2026-12-22 10:00:00', 2, "
                       "0.33, 'Cartão de crédito');");
    const std::string destino = pasta_->arquivo("exportação");
    fs::create_directory(destino);
    escolha_ = QString::fromStdString(destino);
    janela_->mnuExportarDados->trigger();

    QCOMPARE(pedidos_.last().escolha, ui::Escolha::Pasta);
    const auto cli = apoio::lerCsv(apoio::bytesDe(destino + "/zelmora-clientes-2026-12-22.csv"));
    const auto par = apoio::lerCsv(apoio::bytesDe(destino + "/zelmora-parcelas-2026-12-22.csv"));
    QCOMPARE(long(cli.size()), long(clientes(banco_) + 1));
    QCOMPARE(cli[0],
             (std::vector<std::string>{"\xEF\xBB\xBF"
                                       "Código",
                                       "Nome", "Endereço", "Cidade", "Estado", "CEP", "Telefone"}));
    QCOMPARE(cli.back()[1], std::string("'=SOMA(A1)"));
    QCOMPARE(cli.back()[3], std::string("São Paulo"));
    QCOMPARE(long(par.size()),
             long(apoio::contarLinhas(banco_, "SELECT count(*) FROM tblVencimentos") + 1));
    QCOMPARE(par[0], (std::vector<std::string>{"\xEF\xBB\xBF"
                                               "Código do Cliente",
                                               "Vencimento", "Valor", "Pago"}));
    QCOMPARE(par.back(),
             (std::vector<std::string>{cli.back()[0], "31/01/2027", "1234,5678", "Sim"}));
    const auto pag = apoio::lerCsv(apoio::bytesDe(destino + "/zelmora-pagamentos-2026-12-22.csv"));
    QCOMPARE(long(pag.size()),
             long(apoio::contarLinhas(banco_, "SELECT count(*) FROM tblPagamentos") + 1));
    QCOMPARE(pag[0], (std::vector<std::string>{"\xEF\xBB\xBF"
                                               "Código",
                                               "Código do Cliente", "Vencimento", "Valor",
                                               "Pago em", "Estornado em", "Motivo do Estorno",
                                               "Multa", "Juros", "Forma de Pagamento"}));
    QCOMPARE(pag.back(), (std::vector<std::string>{pag.back()[0], "1", "10/12/2026", "47,6700",
                                                   "2026-12-22 10:00:00", "", "", "2,0000",
                                                   "0,3300", "Cartão de crédito"}));
    const auto& perguntas = respondedor_->perguntas();
    QCOMPARE(perguntas.size(), 1);
    QVERIFY2(perguntas[0].texto.contains("foram exportados"), qPrintable(perguntas[0].texto));

    // Again on the same day: the files are replaced only if the user says so.
    apoio::executarSql(banco_, "DELETE FROM tblVencimentos");
    respondedor_->limpar();
    janela_->mnuExportarDados->trigger();  // "Não"
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY(respondedor_->perguntas()[0].texto.contains("já existem"));
    QCOMPARE(apoio::lerCsv(apoio::bytesDe(destino + "/zelmora-parcelas-2026-12-22.csv")), par);

    escolha_ = QString::fromStdString(pasta_->arquivo("não existe"));
    respondedor_->limpar();
    janela_->mnuExportarDados->trigger();
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY2(respondedor_->perguntas()[0].texto.contains("não foram exportados"),
             qPrintable(respondedor_->perguntas()[0].texto));
  }

  // One of the two files there already is enough for the question, and it names what is there.
  void exportarDadosPerguntaComQualquerUmDosDoisPresente_data() {
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QString>("pergunta");
    QTest::newRow("só o dos clientes")
        << QStringList{"zelmora-clientes-2026-12-22.csv"} << "O arquivo \"%1/zelmora-clientes";
    QTest::newRow("só o das parcelas")
        << QStringList{"zelmora-parcelas-2026-12-22.csv"} << "O arquivo \"%1/zelmora-parcelas";
    QTest::newRow("os dois") << QStringList{"zelmora-clientes-2026-12-22.csv",
                                            "zelmora-parcelas-2026-12-22.csv"}
                             << "Os arquivos \"%1/zelmora-clientes";
    QTest::newRow("só o dos pagamentos")
        << QStringList{"zelmora-pagamentos-2026-12-22.csv"} << "O arquivo \"%1/zelmora-pagamentos";
  }
  void exportarDadosPerguntaComQualquerUmDosDoisPresente() {
    QFETCH(QStringList, presentes);
    QFETCH(QString, pergunta);
    const std::string destino = pasta_->arquivo("exportação");
    fs::create_directory(destino);
    for (const QString& nome : presentes)
      std::ofstream(destino + "/" + nome.toStdString()) << "antigo";
    escolha_ = QString::fromStdString(destino);
    janela_->mnuExportarDados->trigger();  // "Não"
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY2(respondedor_->perguntas()[0].texto.startsWith(pergunta.arg(escolha_)),
             qPrintable(respondedor_->perguntas()[0].texto));
    QCOMPARE(long(std::distance(fs::directory_iterator(destino), {})), long(presentes.size()));
    for (const QString& nome : presentes)
      QCOMPARE(apoio::bytesDe(destino + "/" + nome.toStdString()), std::string("antigo"));

    respondedor_->limpar();
    respondedor_->responder(ui::Resposta::Yes);
    janela_->mnuExportarDados->trigger();
    QVERIFY(respondedor_->perguntas().last().texto.contains("foram exportados"));
    QCOMPARE(long(std::distance(fs::directory_iterator(destino), {})), 3L);  // and the payments
    for (const QString& nome : presentes)
      QVERIFY(apoio::bytesDe(destino + "/" + nome.toStdString()) != "antigo");
  }

  void copiaAutomaticaDoDiaSemEsperarPorEla() {
    janela_->show();
    QSignalSpy fim(janela_->copiaAutomatica(), &shell::CopiaAutomatica::terminada);
    janela_->iniciarCopiaAutomatica();
    // The work may end before wait() begins: it counts only what comes after.
    QVERIFY(!fim.isEmpty() || fim.wait(10'000));
    QCOMPARE(fim[0][0].toString(), QString());
    const std::string copia = dados::pastaDasCopias(banco_) + "/zelmora-2026-12-22.mdb";
    QCOMPARE(clientes(copia), clientes(banco_));
    QCOMPARE(modo(copia), 0600);
    QVERIFY(!janela_->findChild<QMessageBox*>("avisoDaCopiaAutomatica"));
    QVERIFY(respondedor_->perguntas().isEmpty());
  }

  // No place for copies: the program goes on, and says so in a box that waits for no one.
  void copiaAutomaticaImpossivelAvisaSemBloquear() {
    std::ofstream(dados::pastaDasCopias(banco_)) << "um arquivo onde iria a pasta";
    janela_->show();
    QSignalSpy fim(janela_->copiaAutomatica(), &shell::CopiaAutomatica::terminada);
    janela_->iniciarCopiaAutomatica();
    // The work may end before wait() begins: it counts only what comes after.
    QVERIFY(!fim.isEmpty() || fim.wait(10'000));
    QTRY_VERIFY(janela_->findChild<QMessageBox*>("avisoDaCopiaAutomatica"));
    auto* aviso = janela_->findChild<QMessageBox*>("avisoDaCopiaAutomatica");
    QVERIFY(aviso->isVisible());
    QCOMPARE(aviso->windowModality(), Qt::NonModal);
    QVERIFY(aviso->text().contains(QString::fromStdString(dados::pastaDasCopias(banco_))));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(respondedor_->perguntas().isEmpty());
    QVERIFY(janela_->mnuClientes->isEnabled());
  }

 private:
  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::string banco_;
  std::unique_ptr<apoio::RespondedorDeTeste> respondedor_;
  std::unique_ptr<shell::frmMain> janela_;
  QString escolha_;
  QList<ui::PedidoDeArquivo> pedidos_;
  QStringList sugeridos_;
};

ZELMORA_QTEST_MAIN(tst_Copias)
#include "tst_Copias.moc"
