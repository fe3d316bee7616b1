// The client register when what the user typed cannot be saved: the row deleted by another
// copy, no row at all, a file that refuses every write, a client changed by another copy, a
// file locked when the window opened. The user is told why and can always leave.
#include <SQLiteCpp/Database.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <chrono>
#include <memory>
#include <optional>

#include "AmbienteDeJanela.h"
#include "Fixture.h"
#include "Ganchos.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "ServidorDeTeste.h"
#include "SqlDoArmazem.h"
#include "dados/Caminho.h"
#include "engine/Database.h"
#include "engine/Recordset.h"
#include "janelas/PainelProcura.h"
#include "janelas/frmClientes.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"

namespace {

using namespace std::chrono;

constexpr const char* kValoresDosTresClientes = R"sql( VALUES
  (1, 'Ana Souza', 'Recife'), (2, 'Bruno Lima', 'Natal'), (3, 'Carla Dias', 'Olinda');
)sql";
std::string tresClientes(const std::string& banco) {
  return apoio::inserirComCodigo(banco, "\"tblClientes\" (\"Código\", \"Nome\", \"Cidade\")") +
         kValoresDosTresClientes;
}

// Stands for a damaged file: every write to the register fails.
std::string todaGravacaoRecusada(const std::string& banco) {
  constexpr const char* kDanificado = "database disk image is malformed";
  return apoio::gatilhoQueRecusa(banco, "recusa_alteracao", "BEFORE UPDATE ON \"tblClientes\"",
                                 kDanificado) +
         apoio::gatilhoQueRecusa(banco, "recusa_inclusao", "BEFORE INSERT ON \"tblClientes\"",
                                 kDanificado);
}

enum class Armadilha { ClienteExcluido, CadastroVazio, GravacaoRecusada };
enum class Saida { Fechar, Proximo, Procurar, Novo };

template <class T>
T* controle(QWidget* janela, const char* nome) {
  T* c = janela->findChild<T*>(QString::fromUtf8(nome));
  if (!c) qFatal("no control %s", nome);
  return c;
}

}  // namespace

Q_DECLARE_METATYPE(Armadilha)
Q_DECLARE_METATYPE(Saida)

class tst_SaidaDoCadastro : public QObject, apoio::AmbienteDeJanela {
  Q_OBJECT
  std::unique_ptr<engine::Database> dbPrincipal_;
  std::unique_ptr<janelas::frmClientes> janela_;

  void abrir() {
    janela_ = std::make_unique<janelas::frmClientes>(*dbPrincipal_);
    janela_->show();
  }
  QLineEdit* caixa(const char* nome) { return controle<QLineEdit>(janela_.get(), nome); }
  QString codigoMostrado() { return controle<QLabel>(janela_.get(), "lblCódigo")->text(); }
  void clicar(const char* botao) {
    QTest::mouseClick(controle<QPushButton>(janela_.get(), botao), Qt::LeftButton);
  }
  void digitarNome(const QString& nome) {
    caixa("txtNome")->setFocus();
    caixa("txtNome")->selectAll();
    QTest::keyClicks(caixa("txtNome"), nome);
  }
  std::string clientesNoArquivo() {
    return apoio::textoDe(
        banco_,
        "SELECT coalesce(" +
            apoio::juntados(
                banco_, "\"Código\" || ':' || \"Nome\" || ':' || coalesce(\"Cidade\", '')", ";") +
            ", '') FROM \"tblClientes\"");
  }
  void sair(Saida saida) {
    switch (saida) {
      case Saida::Fechar:
        janela_->close();
        return;
      case Saida::Proximo:
        controle<QToolButton>(janela_.get(), "proximo")->click();
        return;
      case Saida::Procurar: {
        auto* painel = controle<janelas::PainelProcura>(janela_.get(), "PainelProcura");
        painel->txtCodProc->setText(QStringLiteral("3"));
        QTest::mouseClick(painel->cmdProcurar, Qt::LeftButton);
        return;
      }
      case Saida::Novo:
        clicar("cmdNovo");
        return;
    }
  }
  static bool ehAPergunta(const ui::Pergunta& p) {
    return p.botoes == ui::Botoes::YesNo && p.texto.contains(QStringLiteral("continuar editando"));
  }

 private slots:
  void init() {
    abrirAmbiente();
    ganchos_->relogio(local_days{2024y / June / 15} + 10h);
    dbPrincipal_ = engine::OpenDatabase(banco_);
  }
  void cleanup() {
    janela_.reset();
    dbPrincipal_.reset();
    fecharAmbiente();
  }

  // Each way out first asks: "Sim" keeps the window, the row and the text as they are; "Não"
  // drops the text and the way out goes on, with nothing written.
  void gravacaoImpossivelNaoPrendeOUsuario_data() {
    QTest::addColumn<Armadilha>("armadilha");
    QTest::addColumn<Saida>("saida");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("codigoDepois");  // shown after leaving by "Não"
    const struct {
      const char* nome;
      Armadilha armadilha;
      const char* motivo;
    } armadilhas[] = {
        {"cliente excluído por outra cópia", Armadilha::ClienteExcluido, "excluído por outro"},
        // The register says how to begin a client.
        {"cadastro vazio", Armadilha::CadastroVazio,
         "Não há registro atual onde gravar o que foi digitado em \"Nome\". Para incluir um "
         "cliente, clique em \"Novo\" antes de digitar os dados."},
        {"toda gravação recusada", Armadilha::GravacaoRecusada, "malformed"},
    };
    const struct {
      const char* nome;
      Saida saida;
      const char* codigo;
      const char* codigoSemClientes;
    } saidas[] = {
        {"fechar", Saida::Fechar, "1", ""},
        {"próximo", Saida::Proximo, "2", ""},
        {"procurar", Saida::Procurar, "3", ""},
        {"novo", Saida::Novo, "", ""},
    };
    for (const auto& a : armadilhas)
      for (const auto& s : saidas) {
        // A search in an empty register finds nobody and moves nowhere: nothing is written
        // then, and the text stays for closing to ask about.
        if (a.armadilha == Armadilha::CadastroVazio && s.saida == Saida::Procurar) continue;
        QTest::addRow("%s, %s", a.nome, s.nome)
            << a.armadilha << s.saida << QString::fromUtf8(a.motivo)
            << QString::fromUtf8(a.armadilha == Armadilha::CadastroVazio ? s.codigoSemClientes
                                                                         : s.codigo);
      }
  }
  void gravacaoImpossivelNaoPrendeOUsuario() {
    QFETCH(Armadilha, armadilha);
    QFETCH(Saida, saida);
    QFETCH(QString, motivo);
    QFETCH(QString, codigoDepois);
    if (armadilha != Armadilha::CadastroVazio) apoio::executarSql(banco_, tresClientes(banco_));
    if (armadilha == Armadilha::GravacaoRecusada)
      apoio::executarSql(banco_, todaGravacaoRecusada(banco_));
    abrir();
    if (armadilha == Armadilha::ClienteExcluido)
      apoio::executarSql(banco_, "DELETE FROM \"tblClientes\" WHERE \"Código\" = 1");
    const std::string antes = clientesNoArquivo();
    digitarNome(QStringLiteral("Nome Digitado"));

    respostas_->responder(ui::Resposta::Yes);
    sair(saida);
    QCOMPARE(respostas_->perguntas().size(), 1);
    const ui::Pergunta primeira = respostas_->perguntas().front();
    QVERIFY2(ehAPergunta(primeira) && primeira.texto.contains(motivo), qPrintable(primeira.texto));
    QVERIFY(janela_->isVisible());
    QCOMPARE(caixa("txtNome")->text(), QStringLiteral("Nome Digitado"));
    QCOMPARE(controle<ui::Data>(janela_.get(), "Data1")->Recordset()->editMode(),
             engine::Recordset::EditMode::None);

    respostas_->responder(ui::Resposta::No);
    sair(saida);
    QVERIFY(respostas_->perguntas().size() >= 2);  // the search may then find nobody
    QVERIFY(ehAPergunta(respostas_->perguntas()[1]));
    QCOMPARE(clientesNoArquivo(), antes);
    if (saida == Saida::Fechar) {
      QVERIFY(!janela_->isVisible());
      return;
    }
    QVERIFY(janela_->isVisible());
    QCOMPARE(caixa("txtNome")->text().contains(QStringLiteral("Digitado")), false);
    QCOMPARE(codigoMostrado(), codigoDepois);
    // Nothing is left that would ask again.
    respostas_->limpar();
    QVERIFY(janela_->close());
    QVERIFY(respostas_->perguntas().isEmpty());
  }

  // Another copy changed the client after it was shown. Only the fields the user typed into
  // are compared: a change to another field survives the save; a change to the same field is
  // never overwritten unseen.
  void clienteAlteradoPorOutraCopia_data() {
    QTest::addColumn<QString>("daOutra");
    QTest::addColumn<ui::Resposta>("resposta");
    QTest::addColumn<int>("perguntas");
    QTest::addColumn<QString>("mostradoDepois");
    QTest::addColumn<QString>("noArquivo");  // client 1 after a second "&Atualizar"
    QTest::newRow("outro campo: gravado sem pergunta")
        << "\"Cidade\" = 'Paulista'" << ui::Resposta::No << 0 << "Ana Digitada"
        << "1:Ana Digitada:Paulista";
    QTest::newRow("mesmo campo, descartar: mostra o do outro")
        << "\"Nome\" = 'Ana Maria'" << ui::Resposta::No << 1 << "Ana Maria"
        << "1:Ana Maria:Recife";
    QTest::newRow("mesmo campo, continuar: o usuário grava de novo, avisado")
        << "\"Nome\" = 'Ana Maria'" << ui::Resposta::Yes << 1 << "Ana Digitada"
        << "1:Ana Digitada:Recife";
  }
  void clienteAlteradoPorOutraCopia() {
    QFETCH(QString, daOutra);
    QFETCH(ui::Resposta, resposta);
    QFETCH(int, perguntas);
    QFETCH(QString, mostradoDepois);
    QFETCH(QString, noArquivo);
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    apoio::executarSql(
        banco_, "UPDATE \"tblClientes\" SET " + daOutra.toStdString() + " WHERE \"Código\" = 1");
    digitarNome(QStringLiteral("Ana Digitada"));
    respostas_->responder(resposta);
    clicar("cmdAtualizar");
    QCOMPARE(respostas_->perguntas().size(), perguntas);
    if (perguntas) {
      const QString texto = respostas_->perguntas().front().texto;
      QVERIFY2(ehAPergunta(respostas_->perguntas().front()) &&
                   texto.contains(QStringLiteral("alterado por outro usuário")),
               qPrintable(texto));
      QCOMPARE(apoio::textoDe(banco_, "SELECT \"Nome\" FROM \"tblClientes\" WHERE \"Código\" = 1"),
               std::string("Ana Maria"));
    }
    QCOMPARE(caixa("txtNome")->text(), mostradoDepois);
    clicar("cmdAtualizar");
    QCOMPARE(respostas_->perguntas().size(), perguntas);
    QCOMPARE(QString::fromStdString(apoio::textoDe(
                 banco_,
                 "SELECT \"Código\" || ':' || \"Nome\" || ':' || \"Cidade\" FROM \"tblClientes\" "
                 "WHERE \"Código\" = 1")),
             noArquivo);
  }

  void clienteAlteradoPorOutraCopiaNaoSeExclui() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    apoio::executarSql(banco_,
                       "UPDATE \"tblClientes\" SET \"Cidade\" = 'Paulista' WHERE \"Código\" = 1");
    respostas_->responder(ui::Resposta::Yes);
    clicar("cmdExcluir");
    QCOMPARE(respostas_->perguntas().size(), 2);
    QVERIFY2(respostas_->perguntas()[1].texto.contains(QStringLiteral("não foi excluído")),
             qPrintable(respostas_->perguntas()[1].texto));
    QCOMPARE(apoio::contarLinhas(banco_, "SELECT count(*) FROM \"tblClientes\""), 3);
    QCOMPARE(codigoMostrado(), QStringLiteral("1"));
    QCOMPARE(caixa("txtCidade")->text(), QStringLiteral("Paulista"));
  }

  // The file was locked by another program while the window opened (the engine waits its
  // busy timeout first): the register stays empty and takes no typing, and once the lock is
  // gone "&Novo" opens it and works.
  void travadoAoAbrirNaoPerdeOQueForDigitado() {
    if (apoio::noServidor()) QSKIP("trava do arquivo de dados: o servidor não tem");
    apoio::executarSql(banco_, tresClientes(banco_));
    // A file in the rollback-journal mode, where a writer's exclusive lock keeps readers out.
    dbPrincipal_.reset();
    apoio::executarSql(banco_, "PRAGMA journal_mode = DELETE");
    dbPrincipal_ = engine::OpenDatabase(banco_);
    {
      SQLite::Database trava(banco_, SQLite::OPEN_READWRITE);
      trava.exec("BEGIN EXCLUSIVE");
      abrir();
      QCOMPARE(respostas_->perguntas().size(), 1);
      QVERIFY2(respostas_->perguntas().front().texto.contains(QStringLiteral("bloqueado")),
               qPrintable(respostas_->perguntas().front().texto));
      QVERIFY(caixa("txtNome")->isReadOnly());
      digitarNome(QStringLiteral("Perdido"));
      QVERIFY(caixa("txtNome")->text().isEmpty());
    }
    clicar("cmdNovo");
    QCOMPARE(respostas_->perguntas().size(), 1);
    QVERIFY(!caixa("txtNome")->isReadOnly());
    digitarNome(QStringLiteral("Depois da Trava"));
    clicar("cmdAtualizar");
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(codigoMostrado(), QStringLiteral("4"));
    QCOMPARE(apoio::textoDe(banco_, "SELECT \"Nome\" FROM \"tblClientes\" WHERE \"Código\" = 4"),
             std::string("Depois da Trava"));
  }
};

ZELMORA_QTEST_MAIN(tst_SaidaDoCadastro)
#include "tst_SaidaDoCadastro.moc"
