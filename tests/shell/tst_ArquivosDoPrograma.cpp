// No save the program offers writes over one of its own files: every save against every such
// name, written straight, through a symbolic link, through a linked folder and spelt another
// way. Each is refused before any "já existe" question, saying why, and the file is untouched.
#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "Bytes.h"
#include "Fixture.h"
#include "Ganchos.h"
#include "Module1.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "arquivos/GravacaoSegura.h"
#include "dados/Atualizacao.h"
#include "dados/Caminho.h"
#include "dados/Copias.h"
#include "dados/ExportacaoCsv.h"
#include "dados/Tabelas.h"
#include "ferramentas/CriarBanco.h"
#include "frmMain.h"
#include "impressao/Impresso.h"
#include "impressao/Saida.h"
#include "janelas/frmDevedores.h"
#include "janelas/frmRecebimentos.h"
#include "relogio/Relogio.h"
#include "ui/EscolhaDeArquivo.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

class UmaPagina : public impressao::Impresso {
 public:
  QString titulo() const override { return QStringLiteral("Teste"); }
  int paginar(QPainter&, const impressao::Pagina&) override { return 1; }
  void pintarPagina(QPainter& p, const impressao::Pagina&, int) override {
    p.drawText(0, 100, QStringLiteral("página"));
  }
};

enum class Gravacao {
  CopiaDeSeguranca,
  SalvarPdf,
  ImprimirEmArquivo,
  ExportarCsvDeJanela,
  GravacaoSegura
};
enum class Grafia { Direta, OutraGrafia, LinkSimbolico, PastaPorLink };

// Every file and folder of the test, as protected or not, named relative to the data folder.
struct Caso {
  const char* nome;
  const char* motivo;
};
const Caso kProtegidos[] = {
    {"zelmora.mdb", "próprio arquivo de dados"},
    {"zelmora.mdb-wal", "diário do arquivo de dados"},
    {"zelmora.mdb-shm", "diário do arquivo de dados"},
    {"zelmora.mdb-journal", "diário do arquivo de dados"},
    {"zelmora.mdb-fila", "fila de gravação"},
    {"zelmora.mdb.antes-da-versao-1", "antes de atualizá-lo"},
    {"zelmora.mdb.antes-da-restauracao", "antes da última restauração"},
    {"copias/zelmora-2026-12-22.mdb", "cópias diárias"},
    {"copias/relatorio.pdf", "cópias diárias"},
};

}  // namespace

Q_DECLARE_METATYPE(Gravacao)
Q_DECLARE_METATYPE(Grafia)

class tst_ArquivosDoPrograma : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    ganchos_->relogio(local_days{2026y / 12 / 22} + hours{9} + minutes{30});
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    dados_ = pasta_->caminho() / "dados";
    fs::create_directory(dados_);
    banco_ = (dados_ / "zelmora.mdb").string();
    ferramentas::criarBanco(banco_);
    ferramentas::preencherDemo(banco_, 2026y / 12 / 22);
    ganchos_->pastaDoPrograma(dados_.string());
    fs::create_directory(dados_ / "copias");
    fs::create_directory(dados_ / "sub");
    fs::create_directory(pasta_->caminho() / "outra");
    fs::create_directory_symlink(dados_, pasta_->caminho() / "outra" / "atalho");
    for (const char* copia : {"zelmora.mdb.antes-da-versao-1", "zelmora.mdb.antes-da-restauracao",
                              "copias/zelmora-2026-12-22.mdb"}) {
      fs::copy_file(banco_, dados_ / copia);
    }
    respondedor_ = std::make_unique<apoio::RespondedorDeTeste>();
    ganchos_->dialogosDeImpressao(
        {[this](QWidget*, const QString&, const QString&, const QString&) { return escolha_; },
         {}});
    ganchos_->escolhedorDeArquivo([this](const ui::PedidoDeArquivo&) { return escolha_; });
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

  void nenhumaGravacaoSobreOsArquivosDoPrograma_data() {
    QTest::addColumn<Gravacao>("gravacao");
    QTest::addColumn<Grafia>("grafia");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("motivo");
    const std::pair<Gravacao, const char*> gravacoes[] = {
        {Gravacao::CopiaDeSeguranca, "Cópia de Segurança"},
        {Gravacao::SalvarPdf, "Salvar PDF"},
        {Gravacao::ImprimirEmArquivo, "Imprimir em arquivo"},
        {Gravacao::ExportarCsvDeJanela, "Exportar CSV"},
        {Gravacao::GravacaoSegura, "gravação direta"}};
    const std::pair<Grafia, const char*> grafias[] = {{Grafia::Direta, "direto"},
                                                      {Grafia::OutraGrafia, "./ e .."},
                                                      {Grafia::LinkSimbolico, "link"},
                                                      {Grafia::PastaPorLink, "pasta por link"}};
    for (const auto& [gravacao, g] : gravacoes)
      for (const auto& [grafia, f] : grafias)
        for (const Caso& caso : kProtegidos)
          QTest::addRow("%s, %s, %s", g, f, caso.nome)
              << gravacao << grafia << QString::fromUtf8(caso.nome)
              << QString::fromUtf8(caso.motivo);
  }

  void nenhumaGravacaoSobreOsArquivosDoPrograma() {
    QFETCH(Gravacao, gravacao);
    QFETCH(Grafia, grafia);
    QFETCH(QString, nome);
    QFETCH(QString, motivo);
    const fs::path protegido = dados_ / nome.toStdString();
    const bool existia = fs::exists(protegido);
    const std::string antes = apoio::bytesDe(protegido.string());
    const fs::path destino = comGrafia(grafia, nome.toStdString());
    escolha_ = QString::fromStdString(destino.string());

    QString recusa;
    switch (gravacao) {
      case Gravacao::CopiaDeSeguranca:
        janela_->mnuCopiaDeSeguranca->trigger();
        break;
      case Gravacao::SalvarPdf: {
        UmaPagina pagina;
        QVERIFY(!impressao::salvarPdfComDialogo(nullptr, pagina, QStringLiteral("x.pdf")));
        break;
      }
      case Gravacao::ImprimirEmArquivo: {  // the print dialog's own file name
        impressao::fixarDialogos({{}, [&](QWidget*, QPrinter& impressora) {
                                    impressora.setOutputFormat(QPrinter::PdfFormat);
                                    impressora.setOutputFileName(escolha_);
                                    return true;
                                  }});
        UmaPagina pagina;
        QVERIFY(!impressao::imprimirComDialogo(nullptr, pagina));
        break;
      }
      case Gravacao::ExportarCsvDeJanela:  // as the debtors' and the cash windows do
        QVERIFY(impressao::escolherArquivoParaSalvar(
                    nullptr, QStringLiteral("Exportar CSV"), QStringLiteral("x.csv"),
                    QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"))
                    .isEmpty());
        break;
      case Gravacao::GravacaoSegura:
        try {
          dados::exportarTabela(*Module1::dbPrincipal, dados::tblClientes::tabela,
                                destino.string());
          QFAIL("gravou");
        } catch (const std::exception& erro) {
          recusa = QString::fromUtf8(erro.what());
        }
        break;
    }
    if (gravacao != Gravacao::GravacaoSegura) {
      const auto& perguntas = respondedor_->perguntas();
      QCOMPARE(perguntas.size(), 1);  // the refusal, and no "já existe" question before it
      recusa = perguntas[0].texto;
      QCOMPARE(perguntas[0].botoes, ui::Botoes::OK);
    }
    QVERIFY2(recusa.contains(QStringLiteral("Não é possível gravar")), qPrintable(recusa));
    QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
    QCOMPARE(fs::exists(protegido), existia);
    QVERIFY(apoio::bytesDe(protegido.string()) == antes);
    for (const auto& e : fs::directory_iterator(protegido.parent_path()))
      QVERIFY2(e.path().filename().string().find(".parcial-") == std::string::npos,
               e.path().c_str());
  }

  // The windows' own buttons, as a user presses them.
  void botoesDasJanelasRecusamOArquivoDeDados_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("nome");
    for (const char* janela : {"frmDevedores", "frmRecebimentos"})
      for (const char* botao : {"cmdSalvarPdf", "cmdExportarCsv"})
        for (const char* nome : {"zelmora.mdb", "zelmora.mdb-wal"})
          QTest::addRow("%s, %s, %s", janela, botao, nome) << janela << botao << nome;
  }
  void botoesDasJanelasRecusamOArquivoDeDados() {
    QFETCH(QString, janela);
    QFETCH(QString, botao);
    QFETCH(QString, nome);
    apoio::executarSql(banco_,
                       "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, PagoEm) "
                       "VALUES (1, '2026-12-01', 10, '2026-12-22 09:00:00')");
    const fs::path protegido = dados_ / nome.toStdString();
    const std::string antes = apoio::bytesDe(protegido.string());
    escolha_ = QString::fromStdString(protegido.string());
    std::unique_ptr<QWidget> aberta;
    QPushButton* b = nullptr;
    if (janela == "frmDevedores") {
      auto devedores = std::make_unique<janelas::frmDevedores>(*Module1::dbPrincipal);
      QVERIFY(devedores->calcular());
      b = botao == "cmdSalvarPdf" ? devedores->cmdSalvarPdf : devedores->cmdExportarCsv;
      aberta = std::move(devedores);
    } else {
      auto recebimentos = std::make_unique<janelas::frmRecebimentos>(*Module1::dbPrincipal);
      b = botao == "cmdSalvarPdf" ? recebimentos->cmdSalvarPdf : recebimentos->cmdExportarCsv;
      aberta = std::move(recebimentos);
    }
    aberta->show();
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY2(respondedor_->perguntas()[0].texto.contains("Não é possível gravar"),
             qPrintable(respondedor_->perguntas()[0].texto));
    QVERIFY(apoio::bytesDe(protegido.string()) == antes);
  }

  // "Exportar Dados (CSV)" writes fixed names into a folder: the folder of the daily copies, or
  // a name there that is a link to the data file, is refused before anything is written.
  void exportarDadosRecusaAPastaDasCopiasEUmLinkParaOArquivo() {
    escolha_ = QString::fromStdString((dados_ / "copias").string());
    janela_->mnuExportarDados->trigger();
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY(respondedor_->perguntas()[0].texto.contains("cópias diárias"));
    QVERIFY(!fs::exists(dados_ / "copias" / "zelmora-clientes-2026-12-22.csv"));

    const std::string antes = apoio::bytesDe(banco_);
    const fs::path armadilha = pasta_->caminho() / "outra";
    fs::create_symlink(banco_, armadilha / "zelmora-parcelas-2026-12-22.csv");
    escolha_ = QString::fromStdString(armadilha.string());
    respondedor_->limpar();
    janela_->mnuExportarDados->trigger();
    QCOMPARE(respondedor_->perguntas().size(), 1);
    QVERIFY2(respondedor_->perguntas()[0].texto.contains("próprio arquivo de dados"),
             qPrintable(respondedor_->perguntas()[0].texto));
    QVERIFY(apoio::bytesDe(banco_) == antes);
    QVERIFY(!fs::exists(armadilha / "zelmora-clientes-2026-12-22.csv"));
  }

  // A file of the same names in another folder is the user's: saved after the usual question.
  void osMesmosNomesEmOutraPastaSaoDoUsuario() {
    const fs::path outra = pasta_->caminho() / "outra" / "zelmora.mdb";
    std::ofstream(outra) << "do usuário";
    escolha_ = QString::fromStdString(outra.string());
    respondedor_->responder(ui::Resposta::Yes);
    UmaPagina pagina;
    QVERIFY(impressao::salvarPdfComDialogo(nullptr, pagina, QStringLiteral("x.pdf")));
    QCOMPARE(respondedor_->perguntas().size(), 2);  // then where the PDF went
    QVERIFY(respondedor_->perguntas()[0].texto.contains("já existe"));
    QVERIFY(apoio::bytesDe(outra.string()).starts_with("%PDF"));
  }

 private:
  fs::path comGrafia(Grafia grafia, const std::string& nome) const {
    switch (grafia) {
      case Grafia::Direta:
        return dados_ / nome;
      case Grafia::OutraGrafia:
        return fs::path(dados_.string() + "/./sub/../" + nome);
      case Grafia::LinkSimbolico: {
        const fs::path link = pasta_->caminho() / "outra" / "um atalho.pdf";
        fs::create_symlink(dados_ / nome, link);
        return link;
      }
      case Grafia::PastaPorLink:
        return pasta_->caminho() / "outra" / "atalho" / nome;
    }
    return {};
  }

  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  fs::path dados_;
  std::string banco_;
  std::unique_ptr<apoio::RespondedorDeTeste> respondedor_;
  std::unique_ptr<shell::frmMain> janela_;
  QString escolha_;
};

ZELMORA_QTEST_MAIN(tst_ArquivosDoPrograma)
#include "tst_ArquivosDoPrograma.moc"
