#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "BancoDeTeste.h"
#include "engine/Condition.h"
#include "engine/RecordSource.h"
#include "engine/Recordset.h"

using engine::Condition;
using engine::EngineError;
using engine::Value;

namespace apoio {
namespace {

using apoio::PrintTo;

// Codes 1..n in this order; several names hold the characters that mean something to LIKE,
// GLOB, Jet's wildcards or SQL quoting, so a search that gave them meaning would find others.
const std::vector<std::string> kClientes = {
    "Ana Souza",            // 1
    "JOÃO D'ÁVILA",         // 2
    "Maria da CONCEIÇÃO",   // 3
    "100% Algodão Ltda",    // 4
    "Loja_Central",         // 5
    "Estrela * Brilhante",  // 6
    "Quem? Eu",             // 7
    "Casa [Nova]",          // 8
    "Bar #1",               // 9
    "O \"Rei\" do Pastel",  // 10
    "Ærøskøbing Ølstue",    // 11
    "ΣΩΚΡΑΤΗΣ",             // 12
    "ПЕТРОВ",               // 13
    "Łukasz Żółć",          // 14
    "joão d'ávila",         // 15
    "NGUYỄN VĂN ƠN",        // 16
};

struct CasoDeProcura {
  const char* nome;
  Condition condicao;
  std::optional<std::int64_t> codigo;  // nullopt: NoMatch
};

class Procura : public BancoDeTeste, public ::testing::WithParamInterface<CasoDeProcura> {
 protected:
  void SetUp() override {
    BancoDeTeste::SetUp();
    inserirClientes(kClientes);
    executarSql(caminho, "INSERT INTO \"tblClientes\" (\"Cidade\") VALUES ('sem nome')");  // 17
  }
};

TEST_P(Procura, primeiraLinhaQueAtendeFicaAtual) {
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  rs->MoveLast();
  rs->FindFirst(GetParam().condicao);
  if (!GetParam().codigo) {
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Field("Código"), Value(17)) << "a linha atual mudou sem resultado";
    return;
  }
  EXPECT_FALSE(rs->NoMatch());
  EXPECT_EQ(rs->Field("Código"), Value(*GetParam().codigo)) << rs->Field("Nome").toText();
  EXPECT_EQ(rs->AbsolutePosition(), *GetParam().codigo - 1);
}

Condition nome(const char* texto) { return Condition::contains("Nome", texto); }
Condition codigo(Value v) { return Condition::equals("Código", std::move(v)); }

INSTANTIATE_TEST_SUITE_P(
    Contem, Procura,
    ::testing::Values(CasoDeProcura{"minusculas_acham_maiusculas_acentuadas", nome("joão"), 2},
                      CasoDeProcura{"conceicao", nome("conceição"), 3},
                      CasoDeProcura{"maiusculas_acham_minusculas", nome("SOUZA"), 1},
                      CasoDeProcura{"apostrofo", nome("d'ávila"), 2},
                      CasoDeProcura{"apostrofo_sozinho", nome("'"), 2},
                      CasoDeProcura{"porcento_literal", nome("%"), 4},
                      CasoDeProcura{"porcento_nao_e_curinga", nome("a%o"), std::nullopt},
                      CasoDeProcura{"sublinhado_literal", nome("_"), 5},
                      CasoDeProcura{"sublinhado_nao_e_curinga", nome("a_s"), std::nullopt},
                      CasoDeProcura{"asterisco_literal", nome("*"), 6},
                      CasoDeProcura{"asterisco_nao_e_curinga", nome("Estrela*Brilhante"),
                                    std::nullopt},
                      CasoDeProcura{"interrogacao_literal", nome("?"), 7},
                      CasoDeProcura{"colchete_literal", nome("[nova]"), 8},
                      CasoDeProcura{"colchete_nao_e_classe", nome("[abc]"), std::nullopt},
                      CasoDeProcura{"cerquilha_literal", nome("#1"), 9},
                      CasoDeProcura{"cerquilha_nao_e_digito", nome("Bar #2"), std::nullopt},
                      CasoDeProcura{"aspas_duplas", nome("\"rei\""), 10},
                      CasoDeProcura{"injecao", nome("' OR 1=1 --"), std::nullopt},
                      CasoDeProcura{"latin1_dinamarques", nome("ærøskøbing øl"), 11},
                      CasoDeProcura{"grego_com_sigma_final", nome("σωκρατης"), 12},
                      CasoDeProcura{"grego_sigma_final_minusculo", nome("ς"), 12},
                      CasoDeProcura{"cirilico", nome("петров"), 13},
                      CasoDeProcura{"latin_extended_a", nome("ŁUKASZ ŻÓŁĆ"), 14},
                      CasoDeProcura{"latin_extended_b_e_vietnamita", nome("nguyễn văn ơn"), 16},
                      CasoDeProcura{"vazio_acha_o_primeiro_com_nome", nome(""), 1},
                      CasoDeProcura{"texto_inexistente", nome("zzz"), std::nullopt},
                      CasoDeProcura{"sem_acento_nao_e_com_acento", nome("joao"), std::nullopt},
                      CasoDeProcura{"emoji", nome("😀"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    Combinacoes, Procura,
    ::testing::Values(CasoDeProcura{"codigo", codigo(3), 3},
                      CasoDeProcura{"codigo_em_texto", codigo("7"), 7},
                      CasoDeProcura{"codigo_inexistente", codigo(99), std::nullopt},
                      CasoDeProcura{"codigo_que_nao_e_numero", codigo("1 OR 1=1"), std::nullopt},
                      CasoDeProcura{"igual_a_texto", Condition::equals("Nome", "Bar #1"), 9},
                      CasoDeProcura{"igual_a_nulo", Condition::equals("Nome", Value()), 17},
                      CasoDeProcura{"ou_o_primeiro_na_ordem", codigo(9) || nome("joão"), 2},
                      CasoDeProcura{"e_os_dois", codigo(15) && nome("joão"), 15},
                      CasoDeProcura{"e_sem_nome_que_bata", codigo(1) && nome("joão"), std::nullopt},
                      CasoDeProcura{"nunca", Condition::never(), std::nullopt},
                      CasoDeProcura{"nunca_ou_nome", Condition::never() || nome("петров"), 13},
                      CasoDeProcura{"cirilico_nao_e_latino", Condition::never() || nome("petrov"),
                                    std::nullopt},
                      CasoDeProcura{"nome_e_nunca", nome("a") && Condition::never(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.nome); });

class ProcuraNoBanco : public BancoDeTeste {};

TEST_F(ProcuraNoBanco, campoDesconhecidoEhErroENaoBusca) {
  inserirClientes({"Ana"});
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  erroDe([&] { rs->FindFirst(Condition::contains("Nome\" OR 1=1 --", "a")); },
         EngineError::kNoSuchField);
  erroDe([&] { rs->FindFirst(Condition::never() && Condition::equals("Apelido", 1)); },
         EngineError::kNoSuchField);
}

// "Never" must not reach the store at all: with the table gone, asking would fail.
TEST_F(ProcuraNoBanco, nuncaNaoPerguntaAoArquivo) {
  inserirClientes({"Ana"});
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  executarSql(caminho, "DROP TABLE \"tblClientes\"");
  rs->FindFirst(Condition::never());
  EXPECT_TRUE(rs->NoMatch());
  EXPECT_THROW(rs->FindFirst(Condition::contains("Nome", "a")), EngineError);
}

TEST_F(ProcuraNoBanco, soLinhasDoConjuntoNaOrdemDoConjunto) {
  inserirClientes({"Ana", "Bia"});
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  // Added after the set was opened: not part of it, even though it matches first by code...
  executarSql(caminho,
              "DELETE FROM \"tblClientes\" WHERE \"Nome\"='Ana';"
              "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana Nova')");
  rs->FindFirst(Condition::contains("Nome", "ana"));
  EXPECT_TRUE(rs->NoMatch());
  rs->FindFirst(Condition::contains("Nome", "a"));
  EXPECT_EQ(rs->Field("Nome"), Value("Bia"));
}

TEST_F(ProcuraNoBanco, consultaAchaSoDentroDaSuaCondicao) {
  executarSql(
      caminho,
      "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-03-10', 30, FALSE), (2, '2024-01-10', "
      "10, FALSE),"
      " (1, '2024-01-10', 10, TRUE), (1, '2024-02-10', 20, FALSE)");
  auto db = abrir();
  auto rs = db->OpenRecordset(engine::parseRecordSource(
      "SELECT * FROM tblVencimentos WHERE CodCliente=1 AND Pagou=False;"));
  ASSERT_EQ(rs->RecordCount(), 2);
  rs->MoveLast();
  rs->FindFirst(Condition::contains("dtVencimento", "2024"));
  EXPECT_EQ(rs->AbsolutePosition(), 0);
  rs->FindFirst(Condition::equals("Valor", 10));  // client 2's and a paid one: not in the set
  EXPECT_TRUE(rs->NoMatch());
  rs->FindFirst(Condition::equals("dtVencimento", "2024-02-10"));
  EXPECT_EQ(rs->Field("Valor"), Value(engine::Money::fromTenThousandths(200'000)));
}

// SQLite would find these rows through the index of open instalments, client 1's before
// client 2's and each client's by due date: a query still lists them in key order, as the
// server does, and searches and adds by that order.
TEST_F(ProcuraNoBanco, consultaPorOutroIndiceVemNaOrdemDasChaves) {
  executarSql(
      caminho,
      "INSERT INTO \"tblVencimentos\" VALUES (2, '2024-01-10', 10, FALSE), (1, '2024-03-10', "
      "20, FALSE),"
      " (1, '2024-02-10', 30, FALSE)");
  auto db = abrir();
  auto rs = db->OpenRecordset(engine::parseRecordSource(
      "SELECT * FROM tblVencimentos WHERE CodCliente >= 1 AND Pagou = False"));
  ASSERT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->Field("CodCliente"), Value(2)) << "a primeira linha é a de menor chave";
  EXPECT_EQ(rs->peekRow(2)[2].toText(), "30");
  rs->MoveLast();
  rs->FindFirst(Condition::equals("Valor", 20) || Condition::equals("Valor", 30));
  EXPECT_EQ(rs->AbsolutePosition(), 1);
  EXPECT_EQ(rs->Field("Valor").toText(), "20");
  rs->AddNew();
  rs->SetField("CodCliente", 3);
  rs->SetField("Valor", 5);
  rs->Update();
  rs->FindFirst(Condition::equals("CodCliente", 3));
  EXPECT_EQ(rs->AbsolutePosition(), 3) << "a nova linha entra no fim do conjunto";
}

// More rows than are read with the keys, found in the reverse of key order: each row still
// shows its own values, the first at once and the others as they become current.
TEST_F(ProcuraNoBanco, muitasLinhasForaDaOrdemDasChaves) {
  // Without the index by (CodCliente, Pagou) SQLite takes the one of open instalments.
  std::string sql = noServidor() ? "" : "DROP INDEX ixVencimentosClientePagou;";
  sql += "INSERT INTO \"tblVencimentos\" VALUES ";
  for (int i = 0; i < 40; ++i) {
    char linha[64];
    std::snprintf(linha, sizeof linha, "%s(1, '2024-%02d-%02d', %d, FALSE)", i ? ", " : "",
                  12 - i / 4, 28 - i % 4, i + 1);
    sql += linha;
  }
  executarSql(caminho, sql);
  if (!noServidor()) {
    ASSERT_EQ(
        contarLinhas(
            caminho,
            "SELECT rowid FROM \"tblVencimentos\" WHERE \"CodCliente\" = 1 AND \"Pagou\" = FALSE"),
        40)
        << "o plano não leu as linhas fora da ordem das chaves";
  }
  auto db = abrir();
  auto rs = db->OpenRecordset(engine::parseRecordSource(
      "SELECT * FROM tblVencimentos WHERE CodCliente = 1 AND Pagou = False"));
  ASSERT_EQ(rs->RecordCount(), 40);
  for (int i = 0; i < 40; ++i, rs->MoveNext()) {
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(rs->Field("Valor").toText(), std::to_string(i + 1)) << "posição " << i;
  }
  EXPECT_TRUE(rs->isEOF());
}

// A query's condition selects what SQLite selects with the same condition written by hand:
// yes/no written as -1 or 2 by another program, a day compared with due dates that are no
// date, amounts, and either side of OR.
TEST_F(ProcuraNoBanco, condicaoDaConsultaSelecionaOQueOSqliteSeleciona) {
  SO_NO_ARQUIVO();
  executarSql(
      caminho,
      "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-01-10', 10, -1), (1, '2024-02-10', 20, 1),"
      " (1, '2024-03-10', 30, 0), (2, 'True', 40, 0), (2, 'False', 50, 2)");
  const struct {
    Condition condicao;
    const char* sql;
  } casos[] = {
      {Condition::equals("CodCliente", 1) && Condition::equals("Pagou", false),
       "\"CodCliente\" = 1 AND \"Pagou\" = 0"},
      {Condition::equals("CodCliente", 1) && Condition::equals("Pagou", true),
       "\"CodCliente\" = 1 AND \"Pagou\" = 1"},
      {Condition::equals("Pagou", 0) || Condition::equals("CodCliente", 2),
       "\"Pagou\" = 0 OR \"CodCliente\" = 2"},
      {Condition::atLeast("dtVencimento", "2024-02-10"), "dtVencimento >= '2024-02-10'"},
      {Condition::atLeast("dtVencimento", "2024-02-10") &&
           Condition::below("dtVencimento", "2024-03-10"),
       "\"dtVencimento\" >= '2024-02-10' AND \"dtVencimento\" < '2024-03-10'"},
      {Condition::below("Valor", 30), "Valor < 30"},
      {Condition::atLeast("Valor", Value()), "0"},
      {Condition::equals("dtVencimento", Value()), "\"dtVencimento\" IS NULL"},
  };
  auto db = abrir();
  for (const auto& c : casos) {
    EXPECT_EQ(db->OpenRecordset(engine::Query("tblVencimentos", c.condicao))->RecordCount(),
              contarLinhas(caminho,
                           std::string("SELECT count(*) FROM \"tblVencimentos\" WHERE ") + c.sql))
        << c.sql;
  }
}

// Many different queries in one session (each of its own shape, so each its own statement):
// the connection's store of statements fills up and is emptied while searches and reads are
// under way.
TEST_F(ProcuraNoBanco, muitasConsultasDiferentesNumaSessao) {
  inserirClientes({"Ana", "Bia", "Caio"});
  auto db = abrir();
  auto clientes = db->OpenRecordset("tblClientes");
  for (int i = 0; i < 600; ++i) {
    // Every client's name is below "x": AND and OR by the bits of i, one statement for each.
    Condition outra = Condition::below("Nome", "x" + std::to_string(i));
    for (int bit = 0; bit < 9; ++bit) {
      Condition mais = Condition::below("Nome", "y");
      outra = (i >> bit) & 1 ? std::move(outra) && std::move(mais)
                             : std::move(outra) || std::move(mais);
    }
    auto rs = db->OpenRecordset(engine::Query("tblClientes", outra));
    ASSERT_EQ(rs->RecordCount(), 3) << i;
    rs->FindFirst(Condition::contains("Nome", "ai"));
    ASSERT_EQ(rs->Field("Nome"), Value("Caio")) << i;
    clientes->FindFirst(Condition::equals("Código", 1 + i % 3));
    ASSERT_EQ(clientes->AbsolutePosition(), i % 3);
  }
}

// The program's folding, written out: each character decoded under C.UTF-8 and folded as lower
// of upper.
std::wstring dobradoComoOPrograma(const std::string& texto) {
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  const locale_t anterior = uselocale(unicode);
  std::wstring dobrado;
  std::mbstate_t estado{};
  for (std::size_t i = 0; i < texto.size();) {
    wchar_t c = 0;
    const std::size_t n = std::mbrtowc(&c, texto.data() + i, texto.size() - i, &estado);
    dobrado +=
        static_cast<wchar_t>(towlower_l(towupper_l(static_cast<wint_t>(c), unicode), unicode));
    i += n;
  }
  uselocale(anterior);
  return dobrado;
}

// Whoever narrows the rows down (the file's own function, the server's match of every form of
// each letter), a name search finds each name exactly when the program's folding says it holds
// the text: capitals without a one-letter lower case, letters with more than two forms, title
// case, accents, and what a pattern would take for an operator.
TEST_F(ProcuraNoBanco, procuraDeNomeAchaOQueADobraDoProgramaAcha) {
  const std::vector<std::string> nomes = {
      "Straße",      "STRAẞE",   "STRASSE",      "İlknur",       "ılgın",        "Iris",
      "ΟΔΥΣΣΕΥΣ",    "Οδυσσευς", "ǅorđe",        "ǄORĐE",        "José Ávila",   "JOSE AVILA",
      "\u212Aelvin", "ſão",      "100% _certo_", "a\\b.c*d[e]f", "(g)^h$i|j+k?", "l{2}m"};
  const std::vector<std::string> procurados = {
      "straße", "STRASSE", "ss",  "ẞ",   "i",    "I",    "ı",    "İ",      "σ", "ς", "Σ", "ǅ",
      "ǆ",      "Ǆ",       "é",   "É",   "e",    "k",    "K",    "\u212A", "s", "ſ", "%", "_",
      "\\",     ".",       ".*",  "[",   "]",    "(",    "^",    "$",      "|", "+", "?", "{2}",
      "a\\b",   "% _",     "Ávi", "ávi", "JOSÉ", "ΣΕΥΣ", "σευς", "đe",     "Đ"};
  inserirClientes(nomes);
  auto db = abrir();
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    auto rs = db->OpenRecordset(
        engine::Query("tblClientes", Condition::equals("Código", static_cast<int>(i) + 1)));
    const std::wstring nome = dobradoComoOPrograma(nomes[i]);
    for (const std::string& procurado : procurados) {
      rs->FindFirst(Condition::contains("Nome", procurado));
      EXPECT_EQ(!rs->NoMatch(), nome.find(dobradoComoOPrograma(procurado)) != std::wstring::npos)
          << nomes[i] << " / " << procurado;
    }
  }
}

}  // namespace
}  // namespace apoio
