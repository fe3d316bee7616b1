/*
 * Checks the database generator from outside: each test writes into a temporary folder of its own
 * and then inspects the file with plain SQL, or the folder by counting its entries. The first
 * tests cover row counts, repeatability and the shape of the values. One then opens a file through
 * the engine, as the program would, and the last ones check that refused or failed calls throw and
 * leave the folder as it was.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "Fixture.h"
#include "dados/Tabelas.h"
#include "engine/Condition.h"
#include "engine/Database.h"
#include "ferramentas/Gerador.h"

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

// Fixed so that the rows do not depend on the day the tests run. The '2024-03-15' literals in the
// queries below must change together with it.
constexpr year_month_day kHoje{2024y / March / 15d};

std::string conteudo(const std::string& caminho) {
  // Binary mode and a streambuf iterator give the bytes unchanged, whitespace included.
  std::ifstream f(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Counts every entry directly in the folder, so a leftover temporary or journal file shows up as
// well.
std::size_t arquivosEm(const fs::path& pasta) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(pasta), {}));
}

struct Tamanho {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* nome;
  std::int64_t clientes;
  int parcelasPorCliente;
  std::int64_t parcelasEsperadas;
};

class TamanhoDoBanco : public testing::TestWithParam<Tamanho> {};

TEST_P(TamanhoDoBanco, GeraExatamenteOsClientesEAsParcelasPedidos) {
  const Tamanho& t = GetParam();
  apoio::PastaTemporaria pasta;
  const std::string caminho = pasta.arquivo("zelmora.mdb");
  const auto resumo =
      ferramentas::gerarBancoGrande(caminho, t.clientes, t.parcelasPorCliente, kHoje);

  EXPECT_EQ(resumo.clientes, t.clientes);
  EXPECT_EQ(resumo.parcelas, t.parcelasEsperadas);
  // Counted again in the file itself, so that a summary that merely echoes the arguments is not
  // enough to pass.
  EXPECT_EQ(apoio::contarLinhas(caminho, "SELECT count(*) FROM tblClientes"), t.clientes);
  EXPECT_EQ(apoio::contarLinhas(caminho, "SELECT count(*) FROM tblVencimentos"),
            t.parcelasEsperadas);
  // Every instalment belongs to a client that exists.
  EXPECT_EQ(apoio::contarLinhas(caminho,
                                "SELECT count(*) FROM tblVencimentos WHERE CodCliente NOT IN "
                                "(SELECT \"Código\" FROM tblClientes)"),
            0);
}

// Covers both zeros (no clients, and clients without instalments) as well as odd and even counts;
// the expected total is the product, as in 101 * 3 = 303.
INSTANTIATE_TEST_SUITE_P(Gerador, TamanhoDoBanco,
                         testing::Values(Tamanho{"vazio", 0, 5, 0}, Tamanho{"um_cliente", 1, 5, 5},
                                         Tamanho{"par", 2, 5, 10}, Tamanho{"impar", 101, 3, 303},
                                         Tamanho{"sem_parcelas", 10, 0, 0},
                                         Tamanho{"mil", 1000, 5, 5000}),
                         [](const testing::TestParamInfo<Tamanho>& i) { return i.param.nome; });

TEST(Gerador, MesmosArgumentosDaoOMesmoArquivo) {
  apoio::PastaTemporaria pasta;
  const std::string a = pasta.arquivo("a.mdb"), b = pasta.arquivo("b.mdb");
  ferramentas::gerarBancoGrande(a, 300, 5, kHoje);
  ferramentas::gerarBancoGrande(b, 300, 5, kHoje);
  // Folds the rows of both tables into one string, so that a single comparison covers them. The
  // test compares contents, not the bytes of the files.
  const std::string linhas =
      "SELECT group_concat(x, '|') FROM (SELECT quote(\"Código\") || Nome || \"Endereço\" || "
      "Cidade || Estado || CEP || Telefone AS x FROM tblClientes UNION ALL SELECT CodCliente || "
      "dtVencimento || quote(Valor) || Pagou FROM tblVencimentos)";
  EXPECT_EQ(apoio::textoDe(a, linhas), apoio::textoDe(b, linhas));
}

// The figures measured on these files only mean something if the rows look like a shop's.
TEST(Gerador, LinhasTemAFormaQueOProgramaLe) {
  apoio::PastaTemporaria pasta;
  const std::string c = pasta.arquivo("zelmora.mdb");
  ferramentas::gerarBancoGrande(c, 3000, 5, kHoje);
  const auto contar = [&c](const std::string& onde) {
    return apoio::contarLinhas(c, "SELECT count(*) FROM " + onde);
  };

  EXPECT_GT(contar("tblVencimentos WHERE Pagou=1"), 0) << "pagas";
  // An instalment due exactly on kHoje counts neither here nor in the next check, so each needs a
  // day strictly on its own side.
  EXPECT_GT(contar("tblVencimentos WHERE Pagou=0 AND dtVencimento < '2024-03-15'"), 0)
      << "vencidas";
  EXPECT_GT(contar("tblVencimentos WHERE Pagou=0 AND dtVencimento > '2024-03-15'"), 0)
      << "a vencer";
  EXPECT_EQ(contar("tblVencimentos WHERE Pagou NOT IN (0, 1) OR typeof(Pagou) <> 'integer'"), 0);
  // date() gives NULL for text it cannot read and normalises an impossible day, so '2024-02-30'
  // comes back as '2024-03-01' and is counted. IS NOT also counts the NULL case, which <> would
  // let through.
  EXPECT_EQ(contar("tblVencimentos WHERE dtVencimento IS NOT date(dtVencimento)"), 0)
      << "datas ISO válidas";
  // Scaled by 10000, a value with four decimals lands on a whole number, give or take binary
  // rounding, hence the tolerance. 1.23456 becomes 12345.6, which is 0.4 away, and is counted.
  EXPECT_EQ(contar("tblVencimentos WHERE typeof(Valor) <> 'real' OR Valor <= 0 OR "
                   "abs(Valor * 10000 - round(Valor * 10000)) > 1e-6"),
            0)
      << "valores com até 4 casas";

  EXPECT_GT(contar("tblClientes WHERE Nome LIKE '%''%'"), 0) << "apóstrofos";
  // GLOB is case-sensitive, so the set lists the accented letters in both cases; the next check
  // relies on the same to find capitals only.
  EXPECT_GT(contar("tblClientes WHERE Nome GLOB '*[ÁÂÃÉÊÍÓÔÚÇáâãéêíóôúç]*'"), 0) << "acentos";
  EXPECT_GT(contar("tblClientes WHERE Nome GLOB '*JOÃO*'"), 0) << "nomes em maiúsculas";
  // Without a * the pattern fixes the length too, so extra characters before or after the digits
  // are counted as errors.
  EXPECT_EQ(contar("tblClientes WHERE CEP NOT GLOB '[0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9]'"),
            0);
  EXPECT_EQ(contar("tblClientes WHERE Telefone NOT GLOB '([0-9][0-9]) 9[0-9][0-9][0-9][0-9]-"
                   "[0-9][0-9][0-9][0-9]'"),
            0);
  EXPECT_EQ(contar("tblClientes WHERE length(Estado) <> 2 OR Cidade = '' OR \"Endereço\" = ''"), 0);
}

TEST(Gerador, ArquivoAbreNoProgramaComIndiceEstatisticasEWal) {
  apoio::PastaTemporaria pasta;
  const std::string c = pasta.arquivo("zelmora.mdb");
  ferramentas::gerarBancoGrande(c, 500, 5, kHoje);

  // WAL mode is stored in the file, so a fresh connection reports it without setting it.
  EXPECT_EQ(apoio::textoDe(c, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(apoio::contarLinhas(c,
                                "SELECT count(*) FROM sqlite_master WHERE type='index' AND "
                                "name='ixVencimentosClientePagou'"),
            1);
  // sqlite_stat1 is the table ANALYZE fills; rows in it show that the planner has statistics to
  // use.
  EXPECT_GT(apoio::contarLinhas(c, "SELECT count(*) FROM sqlite_stat1"), 0);
  EXPECT_EQ(apoio::textoDe(c, "PRAGMA integrity_check"), "ok");

  const auto db = engine::OpenDatabase(c);
  const auto clientes = db->OpenRecordset(dados::tblClientes::tabela);
  EXPECT_EQ(clientes->RecordCount(), 500);
  // The search text is in lower case with an accent: matching D'Ávila takes case folding beyond
  // ASCII, and matching D'Angelo takes ignoring the accent as well.
  clientes->FindFirst(engine::Condition::contains(std::string(dados::tblClientes::Nome), "d'á"));
  EXPECT_FALSE(clientes->NoMatch()) << "um D'Ávila ou D'Angelo entre 500 clientes";
}

TEST(Gerador, RecusaArquivoExistenteSemTocarNele) {
  apoio::PastaTemporaria pasta;
  const std::string c = pasta.arquivo("zelmora.mdb");
  { std::ofstream(c) << "dados de uma loja"; }

  EXPECT_THROW(ferramentas::gerarBancoGrande(c, 10, 5, kHoje), std::runtime_error);
  // The old contents must survive, and the single entry shows that no second file was left beside
  // them.
  EXPECT_EQ(conteudo(c), "dados de uma loja");
  EXPECT_EQ(arquivosEm(pasta.caminho()), 1u);
}

// Tries each argument just outside its range, at -1 and at one above the maximum. The other
// argument stays valid, so only the one under test can cause the refusal.
TEST(Gerador, RecusaTamanhosForaDoIntervaloSemCriarNada) {
  apoio::PastaTemporaria pasta;
  const std::string c = pasta.arquivo("zelmora.mdb");
  EXPECT_THROW(ferramentas::gerarBancoGrande(c, -1, 5, kHoje), std::runtime_error);
  EXPECT_THROW(ferramentas::gerarBancoGrande(c, ferramentas::kMaximoDeClientes + 1, 5, kHoje),
               std::runtime_error);
  EXPECT_THROW(ferramentas::gerarBancoGrande(c, 10, -1, kHoje), std::runtime_error);
  EXPECT_THROW(
      ferramentas::gerarBancoGrande(c, 10, ferramentas::kMaximoDeParcelasPorCliente + 1, kHoje),
      std::runtime_error);
  EXPECT_EQ(arquivosEm(pasta.caminho()), 0u);
}

// The parent folder \"nao\" does not exist; the zero count at the end also shows that the
// generator did not create it.
TEST(Gerador, PastaInexistenteFalhaSemDeixarProvisorio) {
  apoio::PastaTemporaria pasta;
  EXPECT_THROW(ferramentas::gerarBancoGrande(pasta.arquivo("nao/existe.mdb"), 10, 5, kHoje),
               std::runtime_error);
  EXPECT_EQ(arquivosEm(pasta.caminho()), 0u);
}

}  // namespace
