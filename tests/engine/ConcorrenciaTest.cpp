#include <SQLiteCpp/Database.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "BancoDeTeste.h"
#include "SqlDoArmazem.h"
#include "engine/RecordSource.h"
#include "engine/Recordset.h"

using engine::EngineError;
using engine::Money;
using engine::Value;

namespace apoio {
namespace {

// Client `codigo`'s city written through `db`, as a window would.
void mudarCidade(engine::Database& db, int codigo) {
  auto rs = db.OpenRecordset(engine::parseRecordSource(
      "SELECT * FROM tblClientes WHERE \"Código\"=" + std::to_string(codigo)));
  rs->Edit();
  rs->SetField("Cidade", "Olinda");
  rs->Update();
}

// Whether anyone holds byte 0 of the writers' queue.
bool filaTemAlguem(const std::string& fila) {
  const int fd = ::open(fila.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock trava {};
  trava.l_type = F_WRLCK;
  trava.l_whence = SEEK_SET;
  trava.l_start = 0;
  trava.l_len = 1;
  const bool alguem = ::fcntl(fd, F_OFD_GETLK, &trava) == 0 && trava.l_type != F_UNLCK;
  ::close(fd);
  return alguem;
}

class OutraCopia : public BancoDeTeste {
 protected:
  void SetUp() override {
    BancoDeTeste::SetUp();
    inserirClientes({"Ana", "Bia", "Caio"});
  }
};

TEST_F(OutraCopia, mudancasDaOutraAparecemAoReabrir) {
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  executarSql(caminho,
              "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Davi');"
              "UPDATE \"tblClientes\" SET \"Nome\"='Beatriz' WHERE \"Nome\"='Bia';"
              "DELETE FROM \"tblClientes\" WHERE \"Nome\"='Ana'");
  EXPECT_EQ(rs->RecordCount(), 3) << "um dynaset guarda as chaves que leu";
  rs->MoveNext();
  EXPECT_EQ(rs->Field("Nome"), Value("Beatriz")) << "a linha é lida quando fica atual";
  auto reaberto = db->OpenRecordset("tblClientes");
  std::string nomes;
  for (; !reaberto->isEOF(); reaberto->MoveNext()) nomes += reaberto->Field("Nome").toText() + ",";
  EXPECT_EQ(nomes, "Beatriz,Caio,Davi,");
}

TEST_F(OutraCopia, linhaExcluidaPelaOutraNaoSeGravaCalada) {
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  rs->MoveNext();  // Bia
  rs->Edit();
  rs->SetField("Nome", "Beatriz");
  executarSql(caminho, "DELETE FROM \"tblClientes\" WHERE \"Nome\"='Bia'");
  const std::string msg = erroDe([&] { rs->Update(); }, EngineError::kRowDeleted);
  EXPECT_NE(msg.find("excluído"), std::string::npos) << msg;
  EXPECT_EQ(rs->editMode(), engine::Recordset::EditMode::Edit) << "o que foi digitado se perdeu";
  EXPECT_EQ(rs->Field("Nome"), Value("Beatriz"));
  rs->CancelUpdate();

  EXPECT_TRUE(rs->Field("Nome").isNull());
  erroDe([&] { rs->Edit(); }, EngineError::kRowDeleted);
  erroDe([&] { rs->Delete(); }, EngineError::kRowDeleted);
  EXPECT_EQ(contarLinhas(caminho, "SELECT count(*) FROM \"tblClientes\""), 2);
}

// The program's wait for a locked file, shortened as a user may set it (README).
class EsperaCurta {
 public:
  EsperaCurta() { ::setenv("ZELMORA_ESPERA_DO_ARQUIVO_MS", "300", 1); }
  ~EsperaCurta() { ::unsetenv("ZELMORA_ESPERA_DO_ARQUIVO_MS"); }
};

// Held by another program (SQLite's own lock) or by another copy of this one (its turn in the
// writers' queue and then SQLite's lock): a write waits the busy timeout out, then says so.
TEST_F(OutraCopia, arquivoBloqueadoDizQueEstaBloqueado) {
  SO_NO_ARQUIVO();
  for (const bool outroPrograma : {true, false}) {
    SCOPED_TRACE(outroPrograma ? "outro programa" : "outra cópia");
    const EsperaCurta espera;
    std::optional<SQLite::Database> outra;
    std::unique_ptr<engine::Database> outraCopia;
    if (outroPrograma) {
      outra.emplace(caminho, SQLite::OPEN_READWRITE);
      outra->exec("BEGIN IMMEDIATE; UPDATE tblClientes SET Cidade='Olinda'");
    } else {
      outraCopia = abrir();
      outraCopia->BeginTrans();
      mudarCidade(*outraCopia, 1);
    }
    auto db = abrir();
    auto rs = db->OpenRecordset("tblClientes");
    EXPECT_EQ(rs->Field("Cidade"), Value("Recife")) << "quem lê não espera quem grava";
    rs->Edit();
    rs->SetField("Nome", "Ana Maria");
    try {
      rs->Update();  // waits the whole busy timeout first
      FAIL() << "gravou com o arquivo bloqueado";
    } catch (const EngineError& e) {
      EXPECT_TRUE(e.isBusy()) << e.code();
      EXPECT_NE(std::string(e.what()).find("bloqueado por outro programa"), std::string::npos)
          << e.what();
    }
    if (outra) outra->exec("COMMIT");
    if (outraCopia) outraCopia->CommitTrans();
    rs->Update();
    EXPECT_EQ(
        textoDe(caminho, "SELECT \"Nome\" || \"Cidade\" FROM \"tblClientes\" WHERE \"Código\"=1"),
        "Ana MariaOlinda");
    executarSql(caminho, "UPDATE \"tblClientes\" SET \"Nome\"='Ana', \"Cidade\"='Recife'");
  }
}

// A copy that writes again right after its commit waits behind the one that was already
// waiting, however short its writes: SQLite alone lets it win again while the other sleeps.
TEST_F(OutraCopia, quemEsperaGravaAntesDeQuemVoltaAGravar) {
  SO_NO_ARQUIVO();
  auto a = abrir();
  auto b = abrir();
  std::mutex guarda;
  std::string ordem;
  const auto anotar = [&](char quem) {
    const std::lock_guard<std::mutex> g(guarda);
    ordem += quem;
  };
  a->BeginTrans();
  std::thread outra([&] {
    b->BeginTrans();
    anotar('b');
    mudarCidade(*b, 2);
    b->CommitTrans();
  });
  // B is in the queue once it holds the entrance (byte 0 of the lock file); however loaded the
  // machine, within seconds.
  for (int i = 0; i < 30000 && !filaTemAlguem(caminho + "-fila"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  mudarCidade(*a, 1);
  a->CommitTrans();
  a->BeginTrans();
  anotar('a');
  a->CommitTrans();
  outra.join();
  EXPECT_EQ(ordem, "ba");
}

// A write the file refuses (here Pagou's NOT NULL) leaves the row pending, writes nothing and
// leaves no transaction behind that would lock out the other copies.
TEST_F(OutraCopia, gravacaoRecusadaNaoDeixaNadaPelaMetade) {
  auto db = abrir();
  auto rs = db->OpenRecordset("tblVencimentos");
  rs->AddNew();
  rs->SetField("CodCliente", 1);
  rs->SetField("Pagou", Value());
  const int recusa =
      noServidor() ? EngineError::kServerError : 1299 /* SQLITE_CONSTRAINT_NOTNULL */;
  const std::string msg = erroDe([&] { rs->Update(); }, recusa);
  EXPECT_NE(msg.find("Pagou"), std::string::npos) << msg;
  EXPECT_EQ(rs->editMode(), engine::Recordset::EditMode::AddNew);
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_FALSE(db->inTransaction());
  executarSql(caminho, "INSERT INTO \"tblVencimentos\" (\"CodCliente\") VALUES (2)");  // not locked
  rs->SetField("Pagou", false);
  rs->Update();
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(contarLinhas(caminho, "SELECT count(*) FROM \"tblVencimentos\""), 2);

  db->BeginTrans();
  rs->AddNew();
  rs->SetField("Pagou", Value());
  EXPECT_THROW(rs->Update(), EngineError);
  EXPECT_TRUE(db->inTransaction()) << "a falha de uma linha desfez a transação inteira";
  rs->SetField("Pagou", true);
  rs->Update();
  db->CommitTrans();
  EXPECT_EQ(contarLinhas(caminho, "SELECT count(*) FROM \"tblVencimentos\" WHERE \"Pagou\"=TRUE"),
            1);
}

// Each table's layout is read once per connection, but a column another program added must
// show up when the same Database opens the table again.
TEST_F(OutraCopia, campoNovoApareceAoReabrir) {
  // A server's tables change only by its administrator, with the terminals closed.
  SO_NO_ARQUIVO();
  auto db = abrir();
  EXPECT_EQ(
      db->OpenRecordset(engine::parseRecordSource("SELECT * FROM tblClientes WHERE \"Código\"=1"))
          ->fieldCount(),
      7);
  executarSql(caminho,
              "ALTER TABLE \"tblClientes\" ADD COLUMN Email TEXT;"
              "UPDATE \"tblClientes\" SET Email='ana@exemplo.com' WHERE \"Código\"=1");
  auto rs =
      db->OpenRecordset(engine::parseRecordSource("SELECT * FROM tblClientes WHERE \"Código\"=1"));
  ASSERT_EQ(rs->fieldCount(), 8);
  EXPECT_EQ(rs->Field("Email"), Value("ana@exemplo.com"));
  EXPECT_EQ(db->OpenRecordset("tblClientes")->fieldIndex("email"), 7);
}

class Transacao : public OutraCopia {};

TEST_F(Transacao, confirmarGravaTudoDesfazerNada) {
  auto db = abrir();
  auto rs = db->OpenRecordset("tblVencimentos");
  for (bool confirmar : {false, true}) {
    db->BeginTrans();
    EXPECT_TRUE(db->inTransaction());
    for (int i = 0; i < 3; ++i) {
      rs->AddNew();
      rs->SetField("CodCliente", 1);
      rs->SetField("Valor", 100.0 / 3);
      rs->Update();
    }
    EXPECT_EQ(contarLinhas(caminho, "SELECT count(*) FROM \"tblVencimentos\""), 0)
        << "outra conexão viu linhas ainda não confirmadas";
    confirmar ? db->CommitTrans() : db->Rollback();
    EXPECT_FALSE(db->inTransaction());
  }
  EXPECT_EQ(contarLinhas(caminho, "SELECT count(*) FROM \"tblVencimentos\""), 3);
  EXPECT_EQ(textoDe(caminho, "SELECT sum(\"Valor\") FROM \"tblVencimentos\""), "99.9999");
}

TEST_F(Transacao, naoSeAninhaENaoSeFechaSemAbrir) {
  auto db = abrir();
  erroDe([&] { db->CommitTrans(); }, EngineError::kNoTransaction);
  erroDe([&] { db->Rollback(); }, EngineError::kNoTransaction);
  db->BeginTrans();
  erroDe([&] { db->BeginTrans(); }, EngineError::kTransactionOpen);
  EXPECT_TRUE(db->inTransaction());
  db->CommitTrans();
}

TEST_F(Transacao, fecharOBancoComTransacaoAbertaDesfaz) {
  std::unique_ptr<engine::Recordset> sobrevivente;
  {
    auto db = abrir();
    sobrevivente = db->OpenRecordset("tblClientes");
    db->BeginTrans();
    sobrevivente->Delete();
  }
  EXPECT_EQ(contarLinhas(caminho, "SELECT count(*) FROM \"tblClientes\""), 3);
  // The result set outlives its Database and still writes, now on its own.
  sobrevivente->MoveFirst();
  sobrevivente->Delete();
  EXPECT_EQ(contarLinhas(caminho, "SELECT count(*) FROM \"tblClientes\""), 2);
}

// A file made by hand with the sqlite3 shell: no AUTOINCREMENT, loose or missing types, dates
// as text, amounts REAL, Pagou 0/1.
TEST(ArquivoFeitoAMao, funcionaComoOsNossos) {
  PastaTemporaria pasta;
  const std::string caminho = pasta.arquivo("zelmora.mdb");
  SQLite::Database(caminho, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
      .exec(
          "CREATE TABLE tblClientes (\"Código\" INTEGER PRIMARY KEY, Nome, \"Endereço\", "
          "Cidade, Estado, CEP, Telefone);"
          "CREATE TABLE tblVencimentos (CodCliente INT, dtVencimento TEXT, Valor REAL, Pagou);"
          "INSERT INTO tblClientes (Nome) VALUES ('JOÃO');"
          "INSERT INTO tblVencimentos VALUES (1, '2024-12-10', 100.5, FALSE), "
          "(1, '2024-11-10', 33.3333, TRUE)");
  auto db = engine::OpenDatabase(caminho);
  auto clientes = db->OpenRecordset("tblClientes");
  clientes->FindFirst(engine::Condition::contains("Nome", "joão"));
  EXPECT_EQ(clientes->Field("Código"), Value(1));

  auto abertas = db->OpenRecordset(engine::parseRecordSource(
      "SELECT * FROM tblVencimentos WHERE CodCliente=1 AND Pagou=False;"));
  ASSERT_EQ(abertas->RecordCount(), 1);
  EXPECT_EQ(abertas->Field("dtVencimento").toDate(),
            engine::Day{std::chrono::year{2024} / 12 / 10});
  EXPECT_EQ(abertas->Field("Valor").toMoney(), Money::fromTenThousandths(1'005'000));
  EXPECT_EQ(abertas->Field("Pagou").toBool(), false);

  abertas->Edit();
  abertas->SetField("Pagou", true);
  abertas->Update();
  EXPECT_EQ(textoDe(caminho, "SELECT " + citado(caminho, "\"Pagou\"") +
                                 " FROM \"tblVencimentos\" WHERE \"Valor\"=100.5"),
            "1");
  abertas->AddNew();
  abertas->SetField("CodCliente", 1);
  abertas->SetField("Valor", Money::fromTenThousandths(1'005'000));
  abertas->Update();
  EXPECT_EQ(textoDe(caminho, "SELECT " + citado(caminho, "\"Valor\"") +
                                 " FROM \"tblVencimentos\" WHERE rowid=3"),
            "100.5");
}

}  // namespace
}  // namespace apoio
