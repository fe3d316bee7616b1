// Files made by hand or by another program: each field of the program's tables is read and
// written by the program's own kind, stored due dates are judged as they show, and a new
// client's code never names instalments left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ArquivoFeitoAMao.h"
#include "dados/Definicoes.h"
#include "dados/Parcelas.h"
#include "engine/Database.h"
#include "engine/Recordset.h"

namespace engine {
// GoogleTest finds this through argument-dependent lookup, so it has to sit in namespace engine
// beside Value. The kind is printed before the text because a failure may be about the kind alone:
// the text "45000" and the number 45000 would otherwise print alike.
void PrintTo(const Value& v, std::ostream* os) {
  *os << static_cast<int>(v.kind()) << ":" << v.toText();
}
}  // namespace engine

namespace {

using namespace std::chrono;
using engine::Day;
using engine::FieldKind;
using engine::Money;
using engine::Value;

// Passing the definitions here is what makes the fields come out in the program's kinds. Opening
// the same path without them yields the file's declared kinds, which a test below relies on.
std::unique_ptr<engine::Database> abrirComoOPrograma(const std::string& caminho) {
  return engine::OpenDatabase(caminho, dados::definicoesDasTabelas());
}

// One way of declaring the instalment table. Each declaration must have the same five columns in
// the same order, since the test inserts without a column list and checks kinds by position.
struct Declaracao {
  // Becomes the end of the test's name, so it must be unique in its list and hold only letters,
  // digits and underscores.
  const char* nome;
  const char* vencimentos;  // CREATE TABLE tblVencimentos ...
};

// Takes any case type with a nome member, so failures show that name instead of the raw bytes of
// the struct.
template <typename Caso>
requires requires(const Caso& c) { c.nome; }
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class CamposPeloPrograma : public ::testing::TestWithParam<Declaracao> {};

// Starts from a row written by plain SQL, reads it through the recordset, then adds a second row
// through the recordset and reads that back by plain SQL. Both directions are thus checked against
// the file itself.
TEST_P(CamposPeloPrograma, lidosEGravadosPeloTipoDoPrograma) {
  apoio::PastaTemporaria pasta;
  const std::string caminho = apoio::criarBancoFeitoAMao(
      pasta, std::string("CREATE TABLE tblClientes (\"Código\" INTEGER PRIMARY KEY, Nome TEXT);") +
                 GetParam().vencimentos +
                 "INSERT INTO tblVencimentos VALUES (1, '2025-03-14', 100.5, 1, 'à vista');");
  const auto db = abrirComoOPrograma(caminho);
  const auto parcelas = db->OpenRecordset("tblVencimentos");
  // In column order: CodCliente, dtVencimento, Valor, Pagou. Obs, the fifth column, is not checked
  // here.
  const std::vector<FieldKind> tipos{FieldKind::Integer, FieldKind::Date, FieldKind::Currency,
                                     FieldKind::Boolean};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(parcelas->fieldKind(i), tipos[i]) << i;
  EXPECT_EQ(parcelas->Field("dtVencimento"), Value(Day{2025y / March / 14}));
  // Money counts ten-thousandths, so the stored 100.5 is 100.5 x 10,000 = 1,005,000.
  EXPECT_EQ(parcelas->Field("Valor"), Value(Money::fromTenThousandths(1'005'000)));
  EXPECT_EQ(parcelas->Field("Pagou"), Value(true));

  parcelas->AddNew();
  parcelas->SetField("CodCliente", 1);
  parcelas->SetField("dtVencimento", Value(Day{2025y / March / 20}));
  parcelas->SetField("Valor", Value(Money::fromTenThousandths(2'500'000)));
  parcelas->SetField("Pagou", Value(false));
  parcelas->Update();
  // The new row has rowid 2 because the table has no integer primary key and the first row took 1.
  // quote() puts quotes around the date only if it was stored as text, and 250.0 rather than 250
  // shows that a real was stored. With the untyped columns SQLite converts nothing, so there the
  // result depends wholly on what the program wrote.
  EXPECT_EQ(apoio::textoDe(caminho,
                           "SELECT quote(dtVencimento) || ' ' || Valor || ' ' || Pagou FROM "
                           "tblVencimentos WHERE rowid = 2"),
            "'2025-03-20' 250.0 0");
}

// The declarations give the columns different SQLite affinities. In CURRENCY REAL it is the word
// REAL that counts: CURRENCY alone would have numeric affinity and turn 250.0 into the integer
// 250.
INSTANTIATE_TEST_SUITE_P(
    , CamposPeloPrograma,
    ::testing::Values(
        Declaracao{"texto_real_inteiro",
                   "CREATE TABLE tblVencimentos (CodCliente INTEGER, dtVencimento TEXT, "
                   "Valor REAL, Pagou INTEGER, Obs TEXT);"},
        Declaracao{"sem_tipo",
                   "CREATE TABLE tblVencimentos (CodCliente, dtVencimento, Valor, "
                   "Pagou, Obs);"},
        Declaracao{"como_a_ferramenta",
                   "CREATE TABLE tblVencimentos (CodCliente INTEGER, dtVencimento DATE, "
                   "Valor CURRENCY REAL, Pagou BOOLEAN NOT NULL DEFAULT 0, Obs TEXT);"},
        Declaracao{"varchar_datetime_float",
                   "CREATE TABLE tblVencimentos (CodCliente BIGINT, dtVencimento VARCHAR(10), "
                   "Valor FLOAT, Pagou TINYINT, Obs VARCHAR(50));"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(CamposDeFora, camposAMaisEOutrosArquivosGuardamOTipoDeclarado) {
  apoio::PastaTemporaria pasta;
  const std::string caminho = apoio::criarBancoFeitoAMao(pasta, apoio::kTabelasFeitasAMao);
  {
    // The Database is a temporary that is gone after this statement, so the recordset has to stay
    // usable without it. The other tests that chain the calls this way depend on the same thing.
    const auto parcelas = abrirComoOPrograma(caminho)->OpenRecordset("tblVencimentos");
    EXPECT_EQ(parcelas->fieldKind(parcelas->fieldIndex("Obs")), FieldKind::Text);
  }
  // Without the program's definitions the engine knows only what the file declares.
  const auto parcelas = engine::OpenDatabase(caminho)->OpenRecordset("tblVencimentos");
  // Columns 1 to 3 are the due date, the amount and the paid flag.
  EXPECT_EQ(parcelas->fieldKind(1), FieldKind::Text);
  EXPECT_EQ(parcelas->fieldKind(2), FieldKind::Real);
  EXPECT_EQ(parcelas->fieldKind(3), FieldKind::Integer);
}

// A due date as another program may have stored it: what it reads as, and whether the overdue
// rule takes it as overdue on 10 November 2024 (a value that is no day always is).
struct VencimentoGuardado {
  const char* nome;
  // Pasted into the INSERT as it stands, so text needs its own SQL quotes while NULL and numbers
  // go bare.
  const char* sql;
  // The kind matters as well as the text: what is no valid day must come back as the original
  // text, or as an empty Value for NULL.
  Value lido;
  bool vencida;
};

class VencimentoDeFora : public ::testing::TestWithParam<VencimentoGuardado> {};

// The row is inserted unpaid for client 1, so the query for that client's open instalments must
// return it whatever its date looks like. The value read from the recordset is the very one handed
// to the overdue rule.
TEST_P(VencimentoDeFora, oQueSeMostraComoDataEJulgadoComoEssaData) {
  apoio::PastaTemporaria pasta;
  const std::string caminho = apoio::criarBancoFeitoAMao(
      pasta, std::string(apoio::kTabelasFeitasAMao) + "INSERT INTO tblVencimentos VALUES (1, " +
                 GetParam().sql + ", 10, 0, NULL);");
  const auto parcelas =
      abrirComoOPrograma(caminho)->OpenRecordset(dados::consultaParcelasEmAberto(1));
  ASSERT_EQ(parcelas->RecordCount(), 1);
  const Value lido = parcelas->Field("dtVencimento");
  EXPECT_EQ(lido, GetParam().lido);
  // Ten in the morning, local time, on 10 November: a due date of the 9th is past and one of the
  // 11th is not.
  const relogio::Instante agora = local_days{2024y / November / 10} + 10h;
  EXPECT_EQ(dados::estaVencida(lido, agora), GetParam().vencida);
}

// Slashed dates are read day first: '09/11/2024' is 9 November, not 11 September, and '12/31/2025'
// has no month 31, so it stays text. '2025-02-30' must likewise stay text rather than roll over
// into March.
INSTANTIATE_TEST_SUITE_P(
    , VencimentoDeFora,
    ::testing::Values(
        VencimentoGuardado{"iso_futuro", "'2024-11-11'", Value(Day{2024y / November / 11}), false},
        VencimentoGuardado{"iso_com_hora", "'2024-11-09 00:00:00'",
                           Value(Day{2024y / November / 9}), true},
        VencimentoGuardado{"dia_mes_ano_futuro", "'31/12/2025'", Value(Day{2025y / December / 31}),
                           false},
        VencimentoGuardado{"dia_mes_ano_passado", "'09/11/2024'", Value(Day{2024y / November / 9}),
                           true},
        VencimentoGuardado{"dia_impossivel", "'2025-02-30'", Value("2025-02-30"), true},
        VencimentoGuardado{"mes_primeiro", "'12/31/2025'", Value("12/31/2025"), true},
        VencimentoGuardado{"palavra", "'ontem'", Value("ontem"), true},
        // A TEXT column keeps the number as its digits.
        VencimentoGuardado{"numero_de_serie", "45000", Value("45000"), true},
        VencimentoGuardado{"sem_data", "NULL", Value(), true}),
    [](const auto& info) { return std::string(info.param.nome); });

// A new client's code, on files that number clients differently.
struct Numeracao {
  const char* nome;
  const char* sql;
  std::int64_t esperado;
};

class CodigoNovo : public ::testing::TestWithParam<Numeracao> {};

// The code is never set by the test, so the one found after Update is what the engine assigned.
TEST_P(CodigoNovo, acimaDeTodoCodigoJaDadoOuComParcelas) {
  apoio::PastaTemporaria pasta;
  const std::string caminho = apoio::criarBancoFeitoAMao(pasta, GetParam().sql);
  const auto clientes = abrirComoOPrograma(caminho)->OpenRecordset("tblClientes");
  clientes->AddNew();
  clientes->SetField("Nome", "Nova");
  clientes->Update();
  // Moves to the row just saved before its code is read.
  clientes->setBookmark(*clientes->LastModified());
  EXPECT_EQ(clientes->Field("Código"), Value(GetParam().esperado));
  // The query selects the code itself, so the number returned here is that code and not a count of
  // rows. It confirms that the file holds what the recordset reported.
  EXPECT_EQ(apoio::contarLinhas(caminho, "SELECT \"Código\" FROM tblClientes WHERE Nome = 'Nova'"),
            GetParam().esperado);
}

// A macro rather than a constant, so that the literal joins with each case's INSERT statements.
// Without AUTOINCREMENT, SQLite itself would go one above the highest code still present and so
// reuse a deleted last one.
#define SEM_AUTOINCREMENT                                                            \
  "CREATE TABLE tblClientes (\"Código\" INTEGER PRIMARY KEY, Nome TEXT);"           \
  "CREATE TABLE tblVencimentos (CodCliente INTEGER, dtVencimento TEXT, Valor REAL, " \
  "Pagou INTEGER);"
// With AUTOINCREMENT, SQLite remembers the highest code ever given, even after its row is deleted,
// but knows nothing of codes found only in tblVencimentos.
#define COM_AUTOINCREMENT                                                                     \
  "CREATE TABLE tblClientes (\"Código\" INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT);"      \
  "CREATE TABLE tblVencimentos (CodCliente INTEGER, dtVencimento DATE, Valor CURRENCY REAL, " \
  "Pagou BOOLEAN);"

// The expected code is one above the highest of the clients present, the remembered sequence and
// the instalments' codes. With client 3 deleted but its instalment left, 2 and 3 give 4; with a
// sequence of 10 and an instalment of 5, the result is 11. Codes stored as text must compare as
// numbers: '9' sorts after '12' as text and would give 10 instead of 13.
INSTANTIATE_TEST_SUITE_P(
    , CodigoNovo,
    ::testing::Values(
        Numeracao{"vazio", SEM_AUTOINCREMENT, 1},
        Numeracao{"ultimo_excluido_com_parcelas",
                  SEM_AUTOINCREMENT "INSERT INTO tblClientes VALUES (1, 'A'), (2, 'B'), (3, 'C');"
                                    "INSERT INTO tblVencimentos VALUES (3, '2024-01-10', 10, 0);"
                                    "DELETE FROM tblClientes WHERE \"Código\" = 3;",
                  4},
        Numeracao{"parcelas_de_codigo_mais_alto",
                  SEM_AUTOINCREMENT "INSERT INTO tblClientes VALUES (1, 'A');"
                                    "INSERT INTO tblVencimentos VALUES (7, '2024-01-10', 10, 0);",
                  8},
        Numeracao{"sequencia_acima_de_tudo",
                  COM_AUTOINCREMENT "INSERT INTO tblClientes VALUES (1, 'A'), (10, 'J');"
                                    "INSERT INTO tblVencimentos VALUES (5, '2024-01-10', 10, 0);"
                                    "DELETE FROM tblClientes WHERE \"Código\" = 10;",
                  11},
        Numeracao{"parcelas_acima_da_sequencia",
                  COM_AUTOINCREMENT "INSERT INTO tblClientes VALUES (1, 'A');"
                                    "INSERT INTO tblVencimentos VALUES (20, '2024-01-10', 10, 0);",
                  21},
        Numeracao{"codigo_guardado_como_texto",
                  "CREATE TABLE tblClientes (\"Código\" INTEGER PRIMARY KEY, Nome TEXT);"
                  "CREATE TABLE tblVencimentos (CodCliente TEXT, dtVencimento TEXT, Valor REAL, "
                  "Pagou INTEGER);"
                  "INSERT INTO tblClientes VALUES (1, 'A');"
                  "INSERT INTO tblVencimentos VALUES ('12', '2024-01-10', 10, 0), "
                  "('9', '2024-01-10', 10, 0);",
                  13}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
