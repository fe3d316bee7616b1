/*
 * These tests change rows through a Recordset and check the result twice: in the set itself and in
 * the store, read separately by SQL. The usual path is AddNew or Edit, then SetField, then Update,
 * with CancelUpdate, Delete or a move as the ways out. The main fixture starts on the first of
 * three clients, with codes 1 to 3. The parameterised suites cover the position left by a
 * deletion, the key of an added row and the conversion of values to a field's kind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "BancoDeTeste.h"
#include "SqlDoArmazem.h"
#include "engine/RecordSource.h"
#include "engine/Recordset.h"

using engine::Bookmark;
using engine::Day;
using engine::EngineError;
using engine::FieldKind;
using engine::Money;
using engine::Recordset;
using engine::Value;
using namespace std::chrono;

namespace apoio {
namespace {

using apoio::PrintTo;

class Edicao : public BancoDeTeste {
 protected:
  // The rows go in before the set is opened, so its list already holds them and it stands on Ana.
  void SetUp() override {
    BancoDeTeste::SetUp();
    inserirClientes({"Ana", "Bia", "Caio"});
    db = abrir();
    rs = db->OpenRecordset("tblClientes");
  }
  // Joins the saved names in code order, as in "Ana,Bia,Caio". It reads the store and not rs, so
  // an edit still pending does not show. The ordering sits in the subquery, ahead of the joining.
  std::string nomes() {
    return textoDe(caminho,
                   "SELECT " + juntados(caminho, "\"Nome\"") +
                       " FROM (SELECT \"Nome\" FROM \"tblClientes\" ORDER BY \"Código\") AS t");
  }
  // Declared before rs, so that the set is destroyed first and the database after it.
  std::unique_ptr<engine::Database> db;
  std::unique_ptr<Recordset> rs;
};

TEST_F(Edicao, novaLinhaEntraNoFimEALinhaAtualFica) {
  rs->MoveNext();  // Bia
  rs->AddNew();
  // A pending row has no place in the set yet, so there is no position to give.
  EXPECT_EQ(rs->AbsolutePosition(), -1);
  EXPECT_TRUE(rs->Field("Código").isNull());
  rs->SetField("Nome", "Davi");
  rs->SetField("Código", "");  // a bound control handing back the empty code is harmless
  EXPECT_EQ(rs->Field("Nome"), Value("Davi"));
  rs->Update();
  EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
  // Saving an added row returns to the row that was current before AddNew, here Bia at position 1.
  EXPECT_EQ(rs->Field("Nome"), Value("Bia"));
  EXPECT_EQ(rs->AbsolutePosition(), 1);
  EXPECT_EQ(rs->RecordCount(), 4);
  // Codes 1 to 3 are taken, so the new row gets 4. The assertion also guards the dereference of
  // the optional in the next line.
  ASSERT_EQ(rs->LastModified(), 4);
  rs->setBookmark(*rs->LastModified());
  EXPECT_EQ(rs->AbsolutePosition(), 3);
  EXPECT_EQ(rs->Field("Código"), Value(4));
  EXPECT_EQ(nomes(), "Ana,Bia,Caio,Davi");
}

TEST_F(Edicao, novaLinhaNumConjuntoVazioNaoViraALinhaAtual) {
  executarSql(caminho, "DELETE FROM \"tblClientes\"");
  // A second set is needed because rs was opened before the DELETE and listed three rows.
  auto vazio = db->OpenRecordset("tblClientes");
  vazio->AddNew();
  vazio->SetField("Nome", "Eva");
  vazio->Update();
  EXPECT_EQ(vazio->RecordCount(), 1);
  // The count grows to 1 and yet no row is current; the new row is reached through LastModified.
  EXPECT_EQ(vazio->AbsolutePosition(), -1);
  vazio->setBookmark(*vazio->LastModified());
  EXPECT_EQ(vazio->Field("Nome"), Value("Eva"));
}

TEST_F(Edicao, editarGravaSoOQueMudou) {
  rs->MoveNext();
  rs->Edit();
  rs->SetField("Nome", "Beatriz");
  // Another copy changes a field this one did not touch: it must survive our save.
  executarSql(caminho, "UPDATE \"tblClientes\" SET \"Cidade\"='Olinda' WHERE \"Nome\"='Bia'");
  rs->Update();
  // After Update the set shows the row as stored: its own new name next to the city written
  // meanwhile. Saving every field would have put the old city back.
  EXPECT_EQ(rs->Field("Nome"), Value("Beatriz"));
  EXPECT_EQ(rs->Field("Cidade"), Value("Olinda"));
  EXPECT_EQ(rs->LastModified(), 2);
  EXPECT_EQ(nomes(), "Ana,Beatriz,Caio");
}

TEST_F(Edicao, cancelarDescartaEMoverTambem) {
  rs->Edit();
  rs->SetField("Nome", "Xuxa");
  rs->CancelUpdate();
  EXPECT_EQ(rs->Field("Nome"), Value("Ana"));
  rs->AddNew();
  rs->SetField("Nome", "Yara");
  // A move with a new row pending drops it without saving, so Yara is neither counted nor stored.
  rs->MoveLast();
  EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(nomes(), "Ana,Bia,Caio");
}

// One deletion among Ana, Bia and Caio and the names expected on either side of it. An empty name
// doubles as the mark that the move ran off that end.
struct CasoDeExclusao {
  const char* nome;
  long posicao;
  const char* depoisDoProximo;   // Nome after MoveNext, "" for EOF
  const char* depoisDoAnterior;  // Nome after MovePrevious, "" for BOF
};

class Exclusao : public Edicao, public ::testing::WithParamInterface<CasoDeExclusao> {};

// A deletion leaves the set in the gap, on no row, but the gap keeps its place. In the case
// "meio", Bia goes from position 1 and MoveNext lands on Caio instead of skipping it.
TEST_P(Exclusao, deixaAPosicaoOndeALinhaEstava) {
  rs->setAbsolutePosition(GetParam().posicao);
  rs->Delete();
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->AbsolutePosition(), -1);
  EXPECT_TRUE(rs->Field("Nome").isNull());
  // In the gap there is nothing to delete, and the refusal must not disturb the place that
  // MoveNext starts from.
  erroDe([&] { rs->Delete(); }, EngineError::kNoCurrentRow);
  rs->MoveNext();
  EXPECT_EQ(rs->Field("Nome").toText(), GetParam().depoisDoProximo);
  EXPECT_EQ(rs->isEOF(), std::string(GetParam().depoisDoProximo).empty());
}

INSTANTIATE_TEST_SUITE_P(Casos, Exclusao,
                         ::testing::Values(CasoDeExclusao{"primeira", 0, "Bia", ""},
                                           CasoDeExclusao{"meio", 1, "Caio", "Ana"},
                                           CasoDeExclusao{"ultima", 2, "", "Bia"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Kept apart from the MoveNext test because the first move leaves the gap, so each direction needs
// a fresh deletion.
TEST_P(Exclusao, voltarVaiParaALinhaAnterior) {
  rs->setAbsolutePosition(GetParam().posicao);
  rs->Delete();
  rs->MovePrevious();
  EXPECT_EQ(rs->Field("Nome").toText(), GetParam().depoisDoAnterior);
  EXPECT_EQ(rs->isBOF(), std::string(GetParam().depoisDoAnterior).empty());
}

TEST_F(Edicao, excluirOMaiorCodigoNaoDevolveOCodigo) {
  rs->MoveLast();
  rs->Delete();
  rs->AddNew();
  rs->SetField("Nome", "Davi");
  rs->Update();
  // Caio had code 3, the highest. Taking the highest code left plus one would give 3 again, and
  // whatever still refers to the old client would then point at the new one.
  EXPECT_EQ(rs->LastModified(), 4) << "o código 3 foi dado de novo";
  // Also through a fresh connection, as the next run of the program would.
  auto db2 = abrir();
  auto rs2 = db2->OpenRecordset("tblClientes");
  // This set lists Ana, Bia and Davi, so the last row is Davi with code 4; once it is deleted, the
  // next code must be 5.
  rs2->MoveLast();
  rs2->Delete();
  rs2->AddNew();
  rs2->SetField("Nome", "Eva");
  rs2->Update();
  EXPECT_EQ(rs2->LastModified(), 5);
}

// Another copy deleted the table's last instalment, which an open set still lists: a row
// added through the set takes a key of its own, shows once, and deletes as itself.
struct LinhaNovaDepoisDaExclusao {
  const char* nome;
  // What the set is opened from: a table's name or a whole query.
  const char* fonte;
};

class ChaveDaLinhaNova : public BancoDeTeste,
                         public ::testing::WithParamInterface<LinhaNovaDepoisDaExclusao> {};

TEST_P(ChaveDaLinhaNova, nuncaAChaveDeUmaLinhaListada) {
  inserirClientes({"Ana"});
  executarSql(caminho,
              "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-07-01', 10, FALSE), "
              "(1, '2024-08-01', 10, FALSE), (1, '2024-09-01', 10, FALSE)");
  auto db = abrir();
  auto rs = db->OpenRecordset(engine::parseRecordSource(GetParam().fonte));
  ASSERT_EQ(rs->RecordCount(), 3);
  // Takes away the September row behind the set's back. A plain SQLite table gives the highest
  // rowid plus one, which would be 3 again, the key the set still lists.
  executarSql(caminho, "DELETE FROM \"tblVencimentos\" WHERE rowid = 3");
  rs->AddNew();
  rs->SetField("CodCliente", 1);
  rs->SetField("dtVencimento", Value(Day{2024y / October / 1}));
  rs->SetField("Valor", 20);
  rs->Update();
  ASSERT_TRUE(rs->LastModified());
  EXPECT_GT(*rs->LastModified(), 3);
  // The three rows listed at opening, the deleted one among them, plus the new one.
  ASSERT_EQ(rs->RecordCount(), 4);
  std::vector<Bookmark> chaves;
  for (long p = 0; p < 4; ++p) {
    rs->setAbsolutePosition(p);
    chaves.push_back(*rs->bookmark());
  }
  EXPECT_TRUE(std::is_sorted(chaves.begin(), chaves.end()));
  EXPECT_EQ(std::set<Bookmark>(chaves.begin(), chaves.end()).size(), 4u) << "uma linha duas vezes";
  // The loop left the set on position 3, the last, where the row with the highest key must be: the
  // one just added.
  EXPECT_EQ(rs->Field("Valor").toDouble().value_or(0), 20.0);
  rs->Delete();
  // Three rows, less the one deleted outside, plus the new one, less the new one again. Had Delete
  // used a key shared with another row, the count or the rows left would differ.
  EXPECT_EQ(contarLinhas(caminho, "SELECT count(*) FROM \"tblVencimentos\""), 2);
  EXPECT_EQ(
      contarLinhas(caminho, "SELECT count(*) FROM \"tblVencimentos\" WHERE \"Valor\" IS NULL"), 0);
}

// The added row never sets Pagou; the table's default of false is what makes it fit the condition
// of the query too.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChaveDaLinhaNova,
    ::testing::Values(LinhaNovaDepoisDaExclusao{"tabelaInteira", "tblVencimentos"},
                      LinhaNovaDepoisDaExclusao{
                          "consulta",
                          "SELECT * FROM tblVencimentos WHERE CodCliente=1 AND "
                          "Pagou=False"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Edicao, excluirComNovaLinhaPendenteSoCancela) {
  // Ana is the current row underneath, so a Delete that ignored the pending row would remove her.
  rs->AddNew();
  rs->Delete();
  EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
  EXPECT_EQ(nomes(), "Ana,Bia,Caio");
}

// Values go in as the field's kind, whatever form they came in, or are refused.
struct CasoDeValor {
  const char* nome;
  const char* campo;
  // Given to SetField as it is, in whatever type the case uses.
  Value entrada;
  std::optional<Value> guardado;  // nullopt: refused with kBadValue
  const char* noArquivo;          // the column as the sqlite3 shell shows it
};

class ValorDoCampo : public BancoDeTeste, public ::testing::WithParamInterface<CasoDeValor> {};

TEST_P(ValorDoCampo, convertidoParaOTipoOuRecusado) {
  executarSql(caminho, "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-01-10', 10, FALSE)");
  auto db = abrir();
  auto rs = db->OpenRecordset("tblVencimentos");
  rs->Edit();
  const CasoDeValor& c = GetParam();
  if (!c.guardado) {
    erroDe([&] { rs->SetField(c.campo, c.entrada); }, EngineError::kBadValue);
    // The refused value leaves the edit open and untouched, so Update still succeeds and the row
    // keeps its four original values, which the count below checks.
    rs->Update();
    EXPECT_EQ(contarLinhas(caminho,
                           "SELECT count(*) FROM \"tblVencimentos\" WHERE \"CodCliente\"=1 AND "
                           "\"dtVencimento\"='2024-01-10' AND \"Valor\"=10 AND \"Pagou\"=FALSE"),
              1);
    return;
  }
  rs->SetField(c.campo, c.entrada);
  // The conversion happens in SetField already: the field reads the same before and after it is
  // saved.
  EXPECT_EQ(rs->Field(c.campo), *c.guardado);
  rs->Update();
  EXPECT_EQ(rs->Field(c.campo), *c.guardado);
  EXPECT_EQ(textoDe(caminho, "SELECT " + citado(caminho, "\"" + std::string(c.campo) + "\"") +
                                 " FROM \"tblVencimentos\""),
            c.noArquivo);
}

const Day k10DeDezembro = year{2024} / 12 / 10;

// Amounts are whole ten-thousandths: 100.0 / 3 is cut to 333333, shown as 33.3333, and "1.234,56"
// becomes 12345600. In "1.23,456" the point does not separate thousands, so it is refused. 1e400
// is beyond a double, and 9223372036854775808 is one more than a signed 64-bit integer holds. For
// Pagou, -1 counts as true and is stored as 1.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValorDoCampo,
    ::testing::Values(
        CasoDeValor{"valor_um_terco", "Valor", Value(100.0 / 3),
                    Value(Money::fromTenThousandths(333'333)), "33.3333"},
        CasoDeValor{"valor_moeda", "Valor", Value(Money::fromTenThousandths(1'005'000)),
                    Value(Money::fromTenThousandths(1'005'000)), "100.5"},
        CasoDeValor{"valor_texto", "Valor", Value("99.99"),
                    Value(Money::fromTenThousandths(999'900)), "99.99"},
        CasoDeValor{"valor_inteiro", "Valor", Value(7), Value(Money::fromTenThousandths(70'000)),
                    "7.0"},
        CasoDeValor{"valor_vazio_e_nulo", "Valor", Value(""), Value(), "NULL"},
        // A text is read as the register shows amounts, "1.234,56"; anything else is refused.
        CasoDeValor{"valor_brasileiro", "Valor", Value("1.234,56"),
                    Value(Money::fromTenThousandths(12'345'600)), "1234.56"},
        CasoDeValor{"valor_invalido", "Valor", Value("1.23,456"), std::nullopt, ""},
        CasoDeValor{"valor_palavra", "Valor", Value("abc"), std::nullopt, ""},
        CasoDeValor{"valor_enorme", "Valor", Value("1e400"), std::nullopt, ""},
        CasoDeValor{"data", "dtVencimento", Value(k10DeDezembro), Value(k10DeDezembro),
                    "'2024-12-10'"},
        CasoDeValor{"data_iso", "dtVencimento", Value("2024-12-10"), Value(k10DeDezembro),
                    "'2024-12-10'"},
        CasoDeValor{"data_impossivel", "dtVencimento", Value("2024-02-30"), std::nullopt, ""},
        CasoDeValor{"data_de_numero", "dtVencimento", Value(3), std::nullopt, ""},
        CasoDeValor{"pagou_sim", "Pagou", Value(true), Value(true), "1"},
        CasoDeValor{"pagou_menos_um", "Pagou", Value(-1), Value(true), "1"},
        CasoDeValor{"pagou_texto", "Pagou", Value("abc"), std::nullopt, ""},
        CasoDeValor{"codigo_texto", "CodCliente", Value("42"), Value(42), "42"},
        CasoDeValor{"codigo_quebrado", "CodCliente", Value("4.5"), std::nullopt, ""},
        CasoDeValor{"codigo_fora", "CodCliente", Value("9223372036854775808"), std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Edicao, codigoDoClienteNaoSeAltera) {
  rs->Edit();
  rs->SetField("Código", 1);  // the same code: accepted
  // The refusal does not end the edit, so the Update that follows is still valid.
  erroDe([&] { rs->SetField("Código", 7); }, EngineError::kBadValue);
  rs->Update();
  EXPECT_EQ(nomes(), "Ana,Bia,Caio");
}

TEST_F(Edicao, camposNuncaDadosFicamComOPadraoDaTabela) {
  auto parcelas = db->OpenRecordset("tblVencimentos");
  EXPECT_EQ(parcelas->fieldKind(0), FieldKind::Integer);
  EXPECT_EQ(parcelas->fieldKind(1), FieldKind::Date);
  EXPECT_EQ(parcelas->fieldKind(2), FieldKind::Currency);
  EXPECT_EQ(parcelas->fieldKind(3), FieldKind::Boolean);
  parcelas->AddNew();
  parcelas->SetField("CodCliente", 1);
  parcelas->SetField("Valor", Money::fromTenThousandths(1));
  parcelas->Update();
  // An added row does not become current in a set that was empty, so the test has to move to it
  // before reading.
  parcelas->MoveFirst();
  EXPECT_EQ(parcelas->Field("Pagou"), Value(false));
  EXPECT_EQ(parcelas->Field("Valor"), Value(Money::fromTenThousandths(1)));
  // The smallest amount Money can hold must reach the store as 0.0001, not rounded to zero.
  EXPECT_EQ(textoDe(caminho, "SELECT " + citado(caminho, "\"Valor\"") + " FROM \"tblVencimentos\""),
            "0.0001");
}

}  // namespace
}  // namespace apoio
