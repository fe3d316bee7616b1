// A whole table opens without reading its keys; they come with the first move, count or
// position. Every case here runs twice, once with the keys forced at opening (RecordCount at
// once, which is what an eager opening did) and once left to the first use, and both runs
// must tell the same story.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <tuple>

#include "BancoDeTeste.h"
#include "SqlDoArmazem.h"
#include "engine/Recordset.h"

using engine::Condition;
using engine::EngineError;
using engine::Recordset;

namespace apoio {
namespace {

struct Tabela {
  const char* nome;
  std::vector<std::string> clientes;
};

// What another copy of the program does to the file between the opening and the first use.
struct Mudanca {
  const char* nome;
  const char* sql;
};

// The first thing asked of the set, the one that makes a lazy set read its keys.
struct PrimeiroUso {
  const char* nome;
  std::function<void(Recordset&)> fazer;
};

const Tabela kTabelas[] = {
    {"vazia", {}},
    {"um_cliente", {"Ana"}},
    {"tres_clientes", {"Ana", "Bia", "Caio"}},
};

const Mudanca kMudancas[] = {
    {"nenhuma", ""},
    {"outro_acrescenta", "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Davi')"},
    {"outro_altera", "UPDATE \"tblClientes\" SET \"Nome\" = \"Nome\" || '!'"},
    {"outro_apaga_a_primeira", "DELETE FROM \"tblClientes\" WHERE \"Código\" = 1"},
};

const PrimeiroUso kPrimeirosUsos[] = {
    {"RecordCount", [](Recordset& rs) { rs.RecordCount(); }},
    {"AbsolutePosition", [](Recordset& rs) { rs.AbsolutePosition(); }},
    {"MoveNext", [](Recordset& rs) { rs.MoveNext(); }},
    {"MovePrevious", [](Recordset& rs) { rs.MovePrevious(); }},
    {"MoveLast", [](Recordset& rs) { rs.MoveLast(); }},
    {"FindFirst", [](Recordset& rs) { rs.FindFirst(Condition::contains("Nome", "i")); }},
    {"bookmark", [](Recordset& rs) { rs.bookmark(); }},
    {"peekRow", [](Recordset& rs) { rs.peekRow(1); }},
    {"AddNew",
     [](Recordset& rs) {
       rs.AddNew();
       rs.SetField("Nome", "Zeca");
       rs.Update();
     }},
    {"Edit",
     [](Recordset& rs) {
       rs.Edit();
       rs.SetField("Nome", "Alterada");
       rs.Update();
     }},
    {"Delete", [](Recordset& rs) { rs.Delete(); }},
};

// Where the set stands, in one line.
std::string onde(const Recordset& rs) {
  const auto marca = rs.bookmark();
  return "n=" + std::to_string(rs.RecordCount()) + " pos=" + std::to_string(rs.AbsolutePosition()) +
         " bof=" + std::to_string(rs.isBOF()) + " eof=" + std::to_string(rs.isEOF()) +
         " marca=" + (marca ? std::to_string(*marca) : "-") + " nome=" + rs.Field("Nome").toText();
}

// Runs one action, writing down its result or the error it raised.
void anotar(std::string& historia, const char* acao, const std::function<void()>& f) {
  historia += std::string(acao) + ": ";
  try {
    f();
  } catch (const EngineError& e) {
    historia += " erro " + std::to_string(e.code());
  }
  historia += "\n";
}

class ChavesPreguicosas
    : public ::testing::TestWithParam<std::tuple<Tabela, Mudanca, PrimeiroUso>> {
 protected:
  // Each run on a file of its own.
  std::string historia(bool chavesNaAbertura) {
    const auto& [tabela, mudanca, primeiroUso] = GetParam();
    PastaTemporaria pasta;
    const std::string caminho = criarBancoVazio(pasta);
    std::string sql = "BEGIN;";
    for (const std::string& nome : tabela.clientes) {
      sql += "INSERT INTO \"tblClientes\" (\"Nome\") VALUES (" + literal(nome) + ");";
    }
    executarSql(caminho, sql + "COMMIT;");
    auto db = engine::OpenDatabase(caminho);
    auto rs = db->OpenRecordset("tblClientes");
    if (chavesNaAbertura) rs->RecordCount();
    std::string h;
    // Asked before the keys: the first row and whether there is one.
    h += "antes: eof=" + std::to_string(rs->isEOF()) + " bof=" + std::to_string(rs->isBOF()) +
         " nome=" + rs->Field("Nome").toText() + "\n";
    if (*mudanca.sql) executarSql(caminho, mudanca.sql);
    anotar(h, primeiroUso.nome, [&] { primeiroUso.fazer(*rs); });
    h += onde(*rs) + "\n";
    anotar(h, "volta", [&] {
      for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) h += onde(*rs) + "; ";
    });
    anotar(h, "ida", [&] {
      for (rs->MoveLast(); !rs->isBOF(); rs->MovePrevious()) h += onde(*rs) + "; ";
    });
    anotar(h, "procura", [&] {
      rs->FindFirst(Condition::contains("Nome", "a"));
      h += std::to_string(rs->NoMatch()) + " " + onde(*rs);
    });
    anotar(h, "espia", [&] {
      for (long p = -1; p <= rs->RecordCount(); ++p) h += rs->peekRow(p)[1].toText() + ",";
    });
    anotar(h, "posicao", [&] {
      rs->setAbsolutePosition(rs->RecordCount() - 1);
      h += onde(*rs);
    });
    return h + "no arquivo: " +
           std::to_string(contarLinhas(caminho, "SELECT count(*) FROM \"tblClientes\""));
  }
};

TEST_P(ChavesPreguicosas, contamOMesmoQueLidasNaAbertura) {
  const std::string lidasNaAbertura = historia(true);
  const std::string lidasNoPrimeiroUso = historia(false);
  EXPECT_EQ(lidasNoPrimeiroUso, lidasNaAbertura);
}

INSTANTIATE_TEST_SUITE_P(Casos, ChavesPreguicosas,
                         ::testing::Combine(::testing::ValuesIn(kTabelas),
                                            ::testing::ValuesIn(kMudancas),
                                            ::testing::ValuesIn(kPrimeirosUsos)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).nome) + "_" +
                                  std::get<1>(info.param).nome + "_" + std::get<2>(info.param).nome;
                         });

class AberturaSemChaves : public BancoDeTeste {};

// The first row may already be on screen when another copy deletes it: it stays the set's
// first row, reads as deleted, and a change typed over it is refused rather than written to
// the row that now comes first.
TEST_F(AberturaSemChaves, primeiraLinhaApagadaAntesDoUsoNaoDesviaAGravacao) {
  inserirClientes({"Ana", "Bia"});
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  EXPECT_EQ(rs->Field("Nome").toText(), "Ana");
  executarSql(caminho, "DELETE FROM \"tblClientes\" WHERE \"Nome\" = 'Ana'");
  erroDe([&] { rs->Edit(); }, EngineError::kRowDeleted);
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(textoDe(caminho, "SELECT " + juntados(caminho, "\"Nome\"") + " FROM \"tblClientes\""),
            "Bia");
}

// A row deleted further on before the keys are read is simply not in the set: the set is the
// table as it stood at opening, less what was gone by the first use.
TEST_F(AberturaSemChaves, linhaDoMeioApagadaAntesDoUsoFicaDeFora) {
  // The server store reads a table's keys when it opens: a row deleted later reads as deleted.
  SO_NO_ARQUIVO();
  inserirClientes({"Ana", "Bia", "Caio"});
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  executarSql(caminho, "DELETE FROM \"tblClientes\" WHERE \"Nome\" = 'Bia'");
  EXPECT_EQ(rs->RecordCount(), 2);
  rs->MoveNext();
  EXPECT_EQ(rs->Field("Nome").toText(), "Caio");
}

// The opening still proves the table readable: a missing table, or one whose tree is damaged,
// fails there, not at some later first use.
TEST_F(AberturaSemChaves, tabelaIlegivelFalhaNaAbertura) {
  SO_NO_ARQUIVO();
  inserirClientes({"Ana", "Bia"});
  {
    auto db = abrir();
    erroDe([&] { db->OpenRecordset("tblNada"); }, EngineError::kUnsupportedSource);
  }
  const int raiz = static_cast<int>(
      contarLinhas(caminho, "SELECT rootpage FROM sqlite_master WHERE name = 'tblClientes'"));
  const int pagina = static_cast<int>(contarLinhas(caminho, "PRAGMA page_size"));
  {
    std::fstream f(caminho, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(raiz - 1) * pagina);
    const std::string lixo(static_cast<std::size_t>(pagina), '\xA5');
    f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
  }
  auto db = abrir();
  EXPECT_THROW(db->OpenRecordset("tblClientes"), EngineError);
}

}  // namespace
}  // namespace apoio
