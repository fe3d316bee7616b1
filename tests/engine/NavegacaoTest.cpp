/*
 * These tests cover how a Recordset moves, what it reads and tells others on the way, and which
 * record sources it can be opened from. The fixture opens a set on three clients, and most
 * position checks compare the single line that onde builds. Some tests write to the store after
 * the set is open, to fix what it shows of rows changed or deleted by others. The parameterised
 * suites at the end take source texts: the accepted ones must count the same rows as SQLite does,
 * and the others must be refused with one error code.
 */
#include <gtest/gtest.h>

#include "BancoDeTeste.h"
#include "engine/RecordSource.h"
#include "engine/Recordset.h"

using engine::EngineError;
using engine::Recordset;
using engine::Value;

namespace apoio {
namespace {

using apoio::PrintTo;

// Where a result set stands, in one comparable line: "pos=1 bof=0 eof=0 nome=Bia".
std::string onde(const Recordset& rs) {
  // to_string turns the two flags into 0 or 1. With no current row the position is -1 and the name
  // is empty, so this line can be built in any state.
  return "pos=" + std::to_string(rs.AbsolutePosition()) + " bof=" + std::to_string(rs.isBOF()) +
         " eof=" + std::to_string(rs.isEOF()) + " nome=" + rs.Field("Nome").toText();
}

class Navegacao : public BancoDeTeste {
 protected:
  // The three clients are stored before the set is opened, so it lists them from the start and
  // stands on Ana, with code 1.
  void SetUp() override {
    BancoDeTeste::SetUp();
    inserirClientes({"Ana", "Bia", "Caio"});
    db = abrir();
    rs = db->OpenRecordset("tblClientes");
  }
  // Members are destroyed in reverse order, so the set goes before the database it came from.
  std::unique_ptr<engine::Database> db;
  std::unique_ptr<Recordset> rs;
};

TEST_F(Navegacao, abreNaPrimeiraLinhaEMoveAteAsPontas) {
  EXPECT_EQ(onde(*rs), "pos=0 bof=0 eof=0 nome=Ana");
  EXPECT_EQ(rs->RecordCount(), 3);
  rs->MoveNext();
  EXPECT_EQ(onde(*rs), "pos=1 bof=0 eof=0 nome=Bia");
  rs->MoveLast();
  EXPECT_EQ(onde(*rs), "pos=2 bof=0 eof=0 nome=Caio");
  // Past the last row is a place of its own: another MoveNext stays there, and one MovePrevious
  // comes back to Caio, not to Bia. The beginning mirrors this below.
  rs->MoveNext();
  EXPECT_EQ(onde(*rs), "pos=-1 bof=0 eof=1 nome=");
  rs->MoveNext();  // already past the end: stays there
  EXPECT_EQ(onde(*rs), "pos=-1 bof=0 eof=1 nome=");
  rs->MovePrevious();
  EXPECT_EQ(onde(*rs), "pos=2 bof=0 eof=0 nome=Caio");
  rs->MoveFirst();
  rs->MovePrevious();
  EXPECT_EQ(onde(*rs), "pos=-1 bof=1 eof=0 nome=");
  rs->MovePrevious();
  EXPECT_EQ(onde(*rs), "pos=-1 bof=1 eof=0 nome=");
  rs->MoveNext();
  EXPECT_EQ(onde(*rs), "pos=0 bof=0 eof=0 nome=Ana");
}

TEST_F(Navegacao, semLinhaAtualOsCamposSaoNulosEAsOperacoesFalham) {
  rs->MoveLast();
  rs->MoveNext();
  EXPECT_TRUE(rs->Field("Nome").isNull());
  EXPECT_FALSE(rs->bookmark());
  erroDe([&] { rs->Edit(); }, EngineError::kNoCurrentRow);
  erroDe([&] { rs->Delete(); }, EngineError::kNoCurrentRow);
  // Without Edit or AddNew, the missing edit is what gets reported, even though there is no
  // current row either.
  erroDe([&] { rs->SetField("Nome", "X"); }, EngineError::kNotEditing);
  erroDe([&] { rs->Update(); }, EngineError::kNotEditing);
  // An unknown field is an error even with no current row, while a known one just reads as null.
  erroDe([&] { rs->Field("NaoExiste"); }, EngineError::kNoSuchField);
  erroDe([&] { rs->Field(99); }, EngineError::kNoSuchField);
}

TEST_F(Navegacao, posicaoEMarcadoresLevamALinha) {
  rs->setAbsolutePosition(2);
  EXPECT_EQ(onde(*rs), "pos=2 bof=0 eof=0 nome=Caio");
  const engine::Bookmark caio = *rs->bookmark();
  rs->MoveFirst();
  rs->setBookmark(caio);
  EXPECT_EQ(onde(*rs), "pos=2 bof=0 eof=0 nome=Caio");
  // With three rows the valid positions are 0 to 2, so -1 is refused as well, although
  // AbsolutePosition returns it for no row.
  erroDe([&] { rs->setAbsolutePosition(3); }, EngineError::kNoCurrentRow);
  erroDe([&] { rs->setAbsolutePosition(-1); }, EngineError::kNoCurrentRow);
  // No row has code 103. A bookmark that leads to no row is reported as deleted, not as a missing
  // current row.
  erroDe([&] { rs->setBookmark(caio + 100); }, EngineError::kRowDeleted);
  // None of the three refused calls moved the set.
  EXPECT_EQ(onde(*rs), "pos=2 bof=0 eof=0 nome=Caio");
}

TEST_F(Navegacao, peekRowNaoMoveEMostraNulosDeLinhaSumida) {
  // Deleted after the set was opened: the set goes on listing three positions, and the third one
  // has no row behind it.
  executarSql(caminho, "DELETE FROM \"tblClientes\" WHERE \"Nome\"='Caio'");
  // Column 0 is the code and column 1 the name. Positions start at 0, so position 1 is Bia, with
  // code 2.
  EXPECT_EQ(rs->peekRow(1)[1], Value("Bia"));
  EXPECT_EQ(rs->peekRow(1)[0], Value(2));
  EXPECT_EQ(onde(*rs), "pos=0 bof=0 eof=0 nome=Ana");
  const std::vector<Value> sumida = rs->peekRow(2);
  ASSERT_EQ(sumida.size(), 7u);
  EXPECT_TRUE(sumida[1].isNull());
  // Positions outside the set give the same answer as a vanished row: one null for each of the
  // seven columns, and no error.
  EXPECT_EQ(rs->peekRow(3), std::vector<Value>(7));
  EXPECT_EQ(rs->peekRow(-1), std::vector<Value>(7));
}

// Rows a grid has painted are kept, but another program's commit sends them to be read again.
TEST(PeekRowGrande, leEmBlocosEVeOQueOutroProgramaGravou) {
  PastaTemporaria pasta;
  const std::string caminho = criarBancoVazio(pasta);
  executarSql(caminho,
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
              "INSERT INTO \"tblClientes\" (\"Nome\") SELECT 'Cliente ' || i FROM n");
  auto db = engine::OpenDatabase(caminho);
  auto rs = db->OpenRecordset("tblClientes");
  // Position p holds code p + 1, so the first pass checks that each row read in blocks lands in
  // its own position.
  for (long p = 0; p < rs->RecordCount(); ++p) {
    ASSERT_EQ(rs->peekRow(p)[1], Value("Cliente " + std::to_string(p + 1)));
  }
  // Goes back from 499 in steps of 7, down to position 2, so that rows are also asked for against
  // the reading order.
  for (long p = rs->RecordCount() - 1; p >= 0; p -= 7) {
    ASSERT_EQ(rs->peekRow(p)[0], Value(p + 1));
  }
  // Reads the last row just before it is renamed, so the old name is the one most likely to be
  // kept.
  EXPECT_EQ(rs->peekRow(499)[1], Value("Cliente 500"));
  executarSql(caminho,
              "UPDATE \"tblClientes\" SET \"Nome\" = 'Renomeado' WHERE \"Código\" IN (1, 500)");
  rs->peekRow(250);  // a row not kept: the next read notices the commit
  EXPECT_EQ(rs->peekRow(499)[1], Value("Renomeado"));
  EXPECT_EQ(rs->peekRow(0)[1], Value("Renomeado"));
}

TEST_F(Navegacao, vaziaEstaEmBofEEofAoMesmoTempo) {
  auto vazia = db->OpenRecordset("tblVencimentos");
  // The same five facts are checked after each move: in an empty set every move is allowed and
  // changes nothing.
  const auto ver = [&] {
    EXPECT_TRUE(vazia->isBOF());
    EXPECT_TRUE(vazia->isEOF());
    EXPECT_EQ(vazia->AbsolutePosition(), -1);
    EXPECT_EQ(vazia->RecordCount(), 0);
    EXPECT_TRUE(vazia->Field("Valor").isNull());
  };
  ver();
  vazia->MoveFirst();
  ver();
  vazia->MoveNext();
  ver();
  vazia->MoveLast();
  ver();
  vazia->MovePrevious();
  ver();
}

// Records what it is told, and shows the state the set is in at that moment.
class Ouvinte : public engine::RecordsetObserver {
 public:
  // Holds only a reference, so the set must outlive the listener.
  explicit Ouvinte(const Recordset& rs) : rs_(rs) {}
  // Reads the field at the moment of the call, so the log proves the timing: the old row is still
  // current here, and the new one is already current in afterMove.
  void beforeMove() override { log += "antes(" + rs_.Field("Nome").toText() + ") "; }
  void afterMove() override { log += "depois(" + rs_.Field("Nome").toText() + ") "; }
  void beforeUpdate() override { log += "gravando "; }
  void afterAddNew() override { log += "novo "; }
  void afterChange() override { log += "mudou "; }
  std::string log;

 private:
  const Recordset& rs_;
};

TEST_F(Navegacao, observadoresSabemDeCadaMovimentoEMudanca) {
  Ouvinte ouvinte(*rs);
  rs->addObserver(&ouvinte);
  rs->MoveNext();
  rs->MoveLast();
  rs->MoveNext();
  // The third move runs past Caio, so its last entry has no name.
  EXPECT_EQ(ouvinte.log, "antes(Ana) depois(Bia) antes(Bia) depois(Caio) antes(Caio) depois() ");
  ouvinte.log.clear();
  rs->MoveFirst();
  rs->FindFirst(engine::Condition::contains("Nome", "aio"));
  rs->FindFirst(engine::Condition::contains("Nome", "zzz"));  // no match: nobody told
  rs->setAbsolutePosition(1);
  // The first move starts from past the end, hence "antes()". Finding "aio" goes from Ana to Caio,
  // the search for "zzz" leaves no trace, and position 1 is Bia.
  EXPECT_EQ(ouvinte.log, "antes() depois(Ana) antes(Ana) depois(Caio) antes(Caio) depois(Bia) ");
  ouvinte.log.clear();
  rs->AddNew();
  rs->SetField("Nome", "Davi");
  rs->Update();
  rs->Edit();
  rs->CancelUpdate();
  rs->Delete();
  // One "gravando" for two edits, because the second was cancelled. Neither saving the new row nor
  // deleting Bia is told as a move.
  EXPECT_EQ(ouvinte.log, "novo gravando mudou mudou mudou ");
  rs->removeObserver(&ouvinte);
  ouvinte.log.clear();
  rs->MoveFirst();
  EXPECT_EQ(ouvinte.log, "");
}

// A window closing in answer to a move takes its observers off the set while being told.
class SaiAoSerAvisado : public engine::RecordsetObserver {
 public:
  // Takes the second observer to remove along with itself, so that one notice changes the list in
  // two places.
  SaiAoSerAvisado(Recordset& rs, engine::RecordsetObserver* tambem) : rs_(rs), tambem_(tambem) {}
  void afterMove() override {
    rs_.removeObserver(this);
    rs_.removeObserver(tambem_);
  }

 private:
  Recordset& rs_;
  engine::RecordsetObserver* tambem_;
};

// The order of registration matters: sai is told first and removes both itself and removido, whose
// turn has not come yet. The set must skip removido and still reach depois, although the list
// shrank during the round.
TEST_F(Navegacao, observadorPodeSairDuranteOAviso) {
  Ouvinte removido(*rs), depois(*rs);
  SaiAoSerAvisado sai(*rs, &removido);
  rs->addObserver(&sai);
  rs->addObserver(&removido);
  rs->addObserver(&depois);
  rs->MoveNext();
  EXPECT_EQ(removido.log, "antes(Ana) ") << "avisado depois de sair";
  EXPECT_EQ(depois.log, "antes(Ana) depois(Bia) ");
  // A second move shows that depois stayed registered and is told once for each event.
  rs->MoveNext();
  EXPECT_EQ(depois.log, "antes(Ana) depois(Bia) antes(Bia) depois(Caio) ");
}

TEST_F(Navegacao, consultaTrazSoAsLinhasDaCondicao) {
  executarSql(
      caminho,
      "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-01-10', 10, FALSE), (2, '2024-01-10', "
      "20, FALSE),"
      " (1, '2024-02-10', 30, TRUE), (1, '2024-03-10', 40, FALSE)");
  // Of client 1's three instalments the one of 30 is paid, and the one of 20 belongs to client 2,
  // which leaves 10 and 40.
  auto abertas = db->OpenRecordset(engine::parseRecordSource(
      "SELECT * FROM tblVencimentos WHERE CodCliente=1 AND Pagou=False;"));
  EXPECT_EQ(abertas->RecordCount(), 2);
  std::vector<std::string> valores;
  for (; !abertas->isEOF(); abertas->MoveNext())
    valores.push_back(abertas->Field("Valor").toText());
  EXPECT_EQ(valores, (std::vector<std::string>{"10", "40"})) << "na ordem das chaves";
  const auto contar = [&](const char* fonte) {
    return db->OpenRecordset(engine::parseRecordSource(fonte))->RecordCount();
  };
  // A condition that matches nothing opens an empty set; it is not an error.
  EXPECT_EQ(contar("select * from tblVencimentos where CodCliente=3"), 0);
  EXPECT_EQ(contar("  SELECT  *  FROM  \"tblVencimentos\"  "), 4);
  EXPECT_EQ(contar("tblVencimentos"), 4);
}

// A record source as a form writes it is read into a query whose values are bound, so one
// statement serves every client: whatever its spelling, each text must keep selecting exactly
// what SQLite itself selects with it.
class FonteLida : public BancoDeTeste, public ::testing::WithParamInterface<const char*> {};

TEST_P(FonteLida, selecionaOQueOSqliteSeleciona) {
  SO_NO_ARQUIVO();
  // The codes are chosen to be confused if a value is read badly: 1, 2, 12, 21 and -1 share
  // digits, and 12 is the only one paid.
  executarSql(
      caminho,
      "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-01-10', 10, FALSE), (2, '2024-01-10', "
      "1.5, FALSE),"
      " (12, '2024-02-10', 30, TRUE), (-1, '2024-03-10', 100, FALSE), (21, '2021-12-01', "
      "0.5, FALSE)");
  auto db = abrir();
  const std::string condicao = GetParam();
  // SQLite evaluates the raw condition here, so the expected count does not depend on the engine's
  // own reading of it.
  const std::int64_t esperado =
      contarLinhas(caminho, "SELECT count(*) FROM \"tblVencimentos\" WHERE " + condicao);
  const auto abrirFonte = [&](const std::string& fonte) {
    return db->OpenRecordset(engine::parseRecordSource(fonte));
  };
  // Twice, and the first again: the kept statement must take each query's own values.
  EXPECT_EQ(abrirFonte("SELECT * FROM tblVencimentos WHERE " + condicao)->RecordCount(), esperado);
  // Same shape of query with another value, in between the two openings: if its 2 stayed bound,
  // the next count would be that of client 2.
  abrirFonte("SELECT * FROM tblVencimentos WHERE CodCliente=2");
  auto rs = abrirFonte("SELECT * FROM tblVencimentos WHERE " + condicao + ";");
  EXPECT_EQ(rs->RecordCount(), esperado);
  rs->FindFirst(engine::Condition::equals("Pagou", false));
  // The search must look only at the rows of the condition. With code 12 the single row is paid,
  // so nothing is found although other clients have unpaid rows. The parentheses keep the
  // condition whole before AND is added.
  EXPECT_EQ(rs->NoMatch(), contarLinhas(caminho, "SELECT count(*) FROM \"tblVencimentos\" WHERE (" +
                                                     condicao + ") AND \"Pagou\"=FALSE") == 0);
}

// With the five rows above, "0=1" gives none and "1=1" all of them. The January range gives two,
// the range with equal bounds none, and codes from 2 up to but not including 21 give 2 and 12.
// Field names are taken with or without quotes and in any case.
INSTANTIATE_TEST_SUITE_P(
    Casos, FonteLida,
    ::testing::Values("\"CodCliente\"=1 AND \"Pagou\"=False", "\"CodCliente\"=12",
                      "\"CodCliente\" = -1", "codcliente=1 and pagou=false", "\"CodCliente\" = 2",
                      "\"Pagou\" = TRUE", "\"CodCliente\"=21 AND \"Pagou\"=False", "0=1", "1=1",
                      "1=1 AND \"CodCliente\"=2",
                      "\"dtVencimento\" >= '2024-01-01' AND \"dtVencimento\" < '2024-02-01'",
                      "\"dtVencimento\" >= '2024-01-10' AND \"dtVencimento\" < '2024-01-10'",
                      "\"CodCliente\" >= 2 AND \"CodCliente\" < 21"));

class FonteRecusada : public BancoDeTeste, public ::testing::WithParamInterface<const char*> {};

TEST_P(FonteRecusada, naoEhTabelaNemConsultaDoPrograma) {
  executarSql(caminho, noServidor() ? "CREATE TABLE semRowid (a text PRIMARY KEY);"
                                      "CREATE VIEW vClientes AS SELECT * FROM \"tblClientes\""
                                    : "CREATE TABLE semRowid (a PRIMARY KEY) WITHOUT ROWID;"
                                      "CREATE VIEW vClientes AS SELECT * FROM \"tblClientes\"");
  auto db = abrir();
  // Parsing and opening are wrapped together, so the refusal may come from either step.
  erroDe([&] { db->OpenRecordset(engine::parseRecordSource(GetParam())); },
         EngineError::kUnsupportedSource);
  // Also shows that the connection still works after the refusal, and that the DROP TABLE in one
  // of the texts was not run.
  EXPECT_TRUE(db->hasTable("tblClientes"));
}

// Conditions other than a field compared with a literal by =, >= or < are turned away here: other
// operators, IN, IS NULL, OR, a literal on the left, a field against a field. So are column lists,
// ORDER BY, a second table or statement, and comments. The UNION case would balance its
// parentheses if the condition were pasted between a pair of them. A fraction and a number beyond
// 64 bits are refused as codes.
INSTANTIATE_TEST_SUITE_P(
    Casos, FonteRecusada,
    ::testing::Values("", "   ", "tblFornecedores", "tblClientes WHERE 1",
                      "SELECT Nome FROM tblClientes", "SELECT * FROM tblClientes ORDER BY Nome",
                      "SELECT * FROM tblClientes WHERE",
                      "SELECT * FROM tblClientes, tblVencimentos",
                      "SELECT * FROM tblClientes WHERE 1; DROP TABLE tblClientes",
                      "SELECT * FROM tblClientes WHERE 1) UNION SELECT * FROM tblClientes WHERE (1",
                      "DELETE FROM tblClientes", "sqlite_master",
                      "SELECT * FROM tblClientes WHERE \"Código\" IN (1, 2)",
                      "SELECT * FROM tblClientes WHERE \"Código\" > 1",
                      "SELECT * FROM tblClientes WHERE \"Código\" <= 1",
                      "SELECT * FROM tblClientes WHERE \"Código\" <> 1",
                      "SELECT * FROM tblClientes WHERE Nome IS NULL",
                      "SELECT * FROM tblClientes WHERE Nome = 'a' OR Nome = 'b'",
                      "SELECT * FROM tblClientes WHERE \"Código\" = 1 -- 2",
                      "SELECT * FROM tblClientes WHERE \"Código\" = 1.5",
                      "SELECT * FROM tblClientes WHERE \"Código\" = 99999999999999999999",
                      "SELECT * FROM tblClientes WHERE 1 = \"Código\"",
                      "SELECT * FROM tblClientes WHERE Nome = Cidade",
                      "SELECT * FROM tblClientes WHERE Nome = 'sem fim",
                      "SELECT * FROM \"tblClientes WHERE 1"));

// A field the table lacks is named as such.
TEST_F(Navegacao, fonteComCampoQueNaoExiste) {
  // The text has an accepted shape, so the error is about the field and not kUnsupportedSource.
  erroDe(
      [&] {
        db->OpenRecordset(
            engine::parseRecordSource("SELECT * FROM tblClientes WHERE Inexistente = 1"));
      },
      EngineError::kNoSuchField);
}

}  // namespace
}  // namespace apoio
