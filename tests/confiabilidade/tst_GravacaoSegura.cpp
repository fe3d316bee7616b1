// How the program writes, seen from the store: every connection it opens syncs each commit to
// the disk (synchronous FULL) in WAL mode, and every write transaction reserves the file as it
// begins (BEGIN IMMEDIATE). A transaction begun plainly would only take the write lock at its
// first write, and a second copy that committed in between would make it fail at once instead
// of waiting its turn.
#include <sqlite3.h>

#include <QScopeGuard>
#include <QtTest>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "CopiaDoPrograma.h"
#include "Fixture.h"
#include "Module1.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "dados/Atualizacao.h"
#include "dados/Caminho.h"
#include "frmMain.h"
#include "relogio/Relogio.h"

namespace {

// Watches the connections this process opens from its construction on: which are open, and,
// at the start of each of their write statements, whether a second connection of the test's
// own could begin writing too. It should never can: the write lock is already taken.
class VigiaDasConexoes {
 public:
  struct Escrita {
    std::string sql;
    int outroAoComecar;  // what BEGIN IMMEDIATE returned on the second connection
  };

  explicit VigiaDasConexoes(const std::string& banco) {
    if (sqlite3_open_v2(banco.c_str(), &outro_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      qFatal("não abriu a segunda conexão");
    ativa_ = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&aoAbrir));
  }
  ~VigiaDasConexoes() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&aoAbrir));
    // Connections that outlive the watch must not call back into it.
    for (sqlite3* db : abertas_) sqlite3_trace_v2(db, 0, nullptr, nullptr);
    ativa_ = nullptr;
    sqlite3_close_v2(outro_);
  }

  const std::set<sqlite3*>& abertas() const { return abertas_; }
  const std::vector<Escrita>& escritas() const { return escritas_; }
  // Checks of the file the program's connections ran (quick_check, integrity_check).
  const std::vector<std::string>& verificacoes() const { return verificacoes_; }

  // Another copy, at this moment: may it begin writing? SQLITE_OK when it could.
  int outroPodeEscrever() {
    const int rc = sqlite3_exec(outro_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) sqlite3_exec(outro_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  void outroExecuta(const char* sql) {
    if (sqlite3_exec(outro_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      qFatal("a segunda conexão não gravou: %s", sqlite3_errmsg(outro_));
  }

 private:
  static int aoAbrir(sqlite3* db, const char**, const sqlite3_api_routines*) {
    if (ativa_) {
      ativa_->abertas_.insert(db);
      sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, &rastrear, ativa_);
    }
    return SQLITE_OK;
  }

  static bool escreve(const char* sql) {
    while (*sql == ' ' || *sql == '\n' || *sql == '\t') ++sql;
    for (const char* verbo : {"INSERT", "UPDATE", "DELETE", "REPLACE", "CREATE", "ALTER", "DROP"})
      if (sqlite3_strnicmp(sql, verbo, int(std::strlen(verbo))) == 0) return true;
    return false;
  }

  static int rastrear(unsigned tipo, void* contexto, void* p, void*) {
    auto* vigia = static_cast<VigiaDasConexoes*>(contexto);
    if (tipo == SQLITE_TRACE_CLOSE) {
      vigia->abertas_.erase(static_cast<sqlite3*>(p));
      return 0;
    }
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    if (sql == nullptr) return 0;
    if (sqlite3_strlike("%quick_check%", sql, 0) == 0 ||
        sqlite3_strlike("%integrity_check%", sql, 0) == 0)
      vigia->verificacoes_.push_back(sql);
    if (!escreve(sql)) return 0;
    vigia->escritas_.push_back({sql, vigia->outroPodeEscrever()});
    return 0;
  }

  static inline VigiaDasConexoes* ativa_ = nullptr;
  sqlite3* outro_ = nullptr;  // no busy timeout: it answers at once
  std::set<sqlite3*> abertas_;
  std::vector<Escrita> escritas_;
  std::vector<std::string> verificacoes_;
};

std::string textoDoPragma(sqlite3* db, const char* pragma) {
  sqlite3_stmt* s = nullptr;
  std::string texto;
  if (sqlite3_prepare_v2(db, pragma, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    texto = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  return texto;
}

using Operacao = std::function<void(apoio::CopiaDoPrograma&, std::int64_t cliente)>;

// A write refused because another copy deleted its row while the user was deciding: `operacao`
// drives the window, `excluir` is what the other copy deletes, at the question the window asks
// (`naPergunta`) or, with none, through the operation's own hook.
struct Exclusao {
  std::function<void(apoio::CopiaDoPrograma&, const std::function<void()>& excluir)> operacao;
  const char* excluir;
  QString naPergunta;
  QString aviso;  // part of what the user is told afterwards
};

}  // namespace

Q_DECLARE_METATYPE(Operacao)
Q_DECLARE_METATYPE(Exclusao)

class tst_GravacaoSegura : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    banco_ = apoio::criarBancoVazio(*pasta_);
    // A client with one open instalment, for the plan, the grid and the payment to work on.
    apoio::executarSql(banco_,
                       "INSERT INTO tblClientes (\"Código\", Nome) VALUES (1, 'Ana');"
                       "INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) "
                       "VALUES (1, '2026-11-10', 50, 0);");
    relogio::fixar(std::chrono::local_days{std::chrono::year{2026} / 12 / 22} +
                   std::chrono::hours{10});
  }
  void cleanup() {
    Module1::liberar();
    relogio::fixar(std::nullopt);
    pasta_.reset();
  }

  void cadaEscritaComecaComOArquivoReservado_data() {
    QTest::addColumn<Operacao>("operacao");
    QTest::newRow("cliente no cadastro")
        << Operacao([](apoio::CopiaDoPrograma& p, std::int64_t) { p.novoCliente("Bia"); });
    QTest::newRow("plano") << Operacao(
        [](apoio::CopiaDoPrograma& p, std::int64_t c) { p.parcelar(c); });
    QTest::newRow("linha digitada na grade")
        << Operacao([](apoio::CopiaDoPrograma& p, std::int64_t c) { p.digitarNaGrade(c); });
    QTest::newRow("pagamento") << Operacao(
        [](apoio::CopiaDoPrograma& p, std::int64_t c) { QVERIFY(p.pagar(c).has_value()); });
  }

  void cadaEscritaComecaComOArquivoReservado() {
    QFETCH(Operacao, operacao);
    apoio::RespondedorDeTeste respostas;
    respostas.responder(ui::Resposta::OK);  // the payment's question
    VigiaDasConexoes vigia(banco_);
    apoio::CopiaDoPrograma programa(banco_);
    operacao(programa, 1);
    for (const ui::Pergunta& p : respostas.perguntas())
      QVERIFY2(p.icone == ui::Icone::Pergunta, qPrintable(p.texto));

    QVERIFY2(!vigia.escritas().empty(), "nothing was written");
    for (const auto& escrita : vigia.escritas())
      QVERIFY2((escrita.outroAoComecar & 0xff) == SQLITE_BUSY,
               qPrintable(QStringLiteral("another copy could begin writing while this one ran: ") +
                          QString::fromStdString(escrita.sql)));
  }

  // The start-up upgrade of an old file writes with the file reserved too: a second copy
  // started at once must wait for it, not find the file changed under its own upgrade.
  void atualizacaoComecaComOArquivoReservado() {
    apoio::executarSql(banco_,
                       "DROP TABLE tblPagamentos; DROP INDEX ixVencimentosPagouVencimento;"
                       "DROP INDEX ixVencimentosEmAbertoPorCliente;"
                       "DELETE FROM sqlite_sequence WHERE name = 'tblPagamentos';"
                       "PRAGMA user_version = 0;");
    VigiaDasConexoes vigia(banco_);
    QCOMPARE(dados::atualizarArquivo(*engine::OpenDatabase(banco_)), 0);
    QVERIFY2(!vigia.escritas().empty(), "nothing was written");
    for (const auto& escrita : vigia.escritas())
      QVERIFY2((escrita.outroAoComecar & 0xff) == SQLITE_BUSY,
               qPrintable(QStringLiteral("another copy could begin writing while this one ran: ") +
                          QString::fromStdString(escrita.sql)));
  }

  // Another copy deletes the row a window is about to write: the user is told once the
  // transaction has ended (a second copy may write while the message is up), and nothing
  // checks the file for it (a deleted row is no damage).
  void excluidoPelaOutraCopiaNaoPrendeOArquivo_data() {
    QTest::addColumn<Exclusao>("caso");
    QTest::newRow("pagamento") << Exclusao{
        [](apoio::CopiaDoPrograma& p, const auto&) { p.pagar(1); },
        "DELETE FROM tblVencimentos WHERE CodCliente = 1",
        QStringLiteral("Confirma o pagamento desta parcela?"), QStringLiteral("excluída")};
    QTest::newRow("plano") << Exclusao{
        [](apoio::CopiaDoPrograma& p, const auto& excluir) { p.parcelar(1, excluir); },
        "DELETE FROM tblClientes WHERE \"Código\" = 1", QString(),
        QStringLiteral("não está mais no cadastro")};
    QTest::newRow("estorno") << Exclusao{[](apoio::CopiaDoPrograma& p, const auto&) {
                                           if (!p.pagar(1))
                                             throw std::runtime_error("nada a pagar");
                                           p.estornar(1);
                                         },
                                         "DELETE FROM tblVencimentos WHERE CodCliente = 1",
                                         QStringLiteral("Confirma o estorno deste pagamento?"),
                                         QStringLiteral("excluída")};
  }

  void excluidoPelaOutraCopiaNaoPrendeOArquivo() {
    QFETCH(Exclusao, caso);
    VigiaDasConexoes vigia(banco_);
    QStringList textos;
    QStringList comOArquivoPreso;
    ui::fixarRespondedor([&](const ui::Pergunta& p) {
      textos << p.texto;
      if ((vigia.outroPodeEscrever() & 0xff) != SQLITE_OK) comOArquivoPreso << p.texto;
      if (p.texto == caso.naPergunta) vigia.outroExecuta(caso.excluir);
      return p.botoes == ui::Botoes::OK         ? ui::Resposta::OK
             : p.botoes == ui::Botoes::OKCancel ? ui::Resposta::OK
                                                : ui::Resposta::Yes;
    });
    {
      apoio::CopiaDoPrograma programa(banco_);
      try {
        caso.operacao(programa, [&] { vigia.outroExecuta(caso.excluir); });
      } catch (const std::runtime_error&) {
        // the copy says the undo did not happen: the user was told, below
      }
    }
    ui::fixarRespondedor({});
    QVERIFY2(textos.filter(caso.aviso).size() == 1, qPrintable(textos.join(" | ")));
    QVERIFY2(comOArquivoPreso.isEmpty(), qPrintable(comOArquivoPreso.join(" | ")));
    QVERIFY2(vigia.verificacoes().empty(),
             vigia.verificacoes().empty() ? "" : vigia.verificacoes().front().c_str());
  }

  // The main window's handle and every window's navigators, after a write; each waits for a
  // locked file as long as the setting says.
  void cadaConexaoGravaEmWalComSincroniaTotal() {
    ::setenv("ZELMORA_ESPERA_DO_ARQUIVO_MS", "1234", 1);
    const auto desfaz = qScopeGuard([] { ::unsetenv("ZELMORA_ESPERA_DO_ARQUIVO_MS"); });
    apoio::RespondedorDeTeste respostas;
    VigiaDasConexoes vigia(banco_);
    dados::fixarPastaDoPrograma(pasta_->caminho().string());
    shell::frmMain principal;
    QVERIFY(principal.Load());
    apoio::CopiaDoPrograma programa(banco_);
    programa.parcelar(1);
    QVERIFY(respostas.perguntas().isEmpty());

    QVERIFY2(vigia.abertas().size() >= 4, "the program's windows open connections of their own");
    for (sqlite3* conexao : vigia.abertas()) {
      QCOMPARE(textoDoPragma(conexao, "PRAGMA synchronous"), std::string("2"));  // FULL
      QCOMPARE(textoDoPragma(conexao, "PRAGMA journal_mode"), std::string("wal"));
      QCOMPARE(textoDoPragma(conexao, "PRAGMA busy_timeout"), std::string("1234"));
    }
  }

 private:
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::string banco_;
};

ZELMORA_QTEST_MAIN(tst_GravacaoSegura)
#include "tst_GravacaoSegura.moc"
