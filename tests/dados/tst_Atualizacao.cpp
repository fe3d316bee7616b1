#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Bytes.h"
#include "Fixture.h"
#include "dados/Atualizacao.h"
#include "dados/Esquema.h"
#include "dados/VersaoDoArquivo.h"
#include "engine/Database.h"
#include "ferramentas/CriarBanco.h"

namespace {

namespace fs = std::filesystem;

unsigned permissoes(const std::string& caminho) {
  struct stat s {};
  ::stat(caminho.c_str(), &s);
  return s.st_mode & 07777;
}

// Every row of both tables with its row key, in key order: what an upgrade must keep.
std::string linhasDosRegistros(const std::string& banco) {
  return apoio::textoDe(banco,
                        "SELECT group_concat(l, '|') FROM ("
                        "SELECT rowid || ',' || quote(\"Código\") || ',' || quote(Nome) || ',' || "
                        "quote(\"Endereço\") || ',' || quote(Cidade) || ',' || quote(Estado) || "
                        "',' || quote(CEP) || ',' || quote(Telefone) AS l FROM tblClientes "
                        "UNION ALL SELECT rowid || ',' || quote(CodCliente) || ',' || "
                        "quote(dtVencimento) || ',' || quote(Valor) || ',' || quote(Pagou) "
                        "FROM tblVencimentos)") +
         "#" +
         apoio::textoDe(banco,
                        "SELECT group_concat(name || ':' || type, ',') FROM ("
                        "SELECT name, type FROM pragma_table_info('tblVencimentos'))");
}

// Every payment with its fields, in key order ("" without the table): what an upgrade keeps.
std::string pagamentosDe(const std::string& banco) {
  if (apoio::contarLinhas(banco, "SELECT count(*) FROM sqlite_master WHERE name='tblPagamentos'") ==
      0)
    return "";
  return apoio::textoDe(banco,
                        "SELECT group_concat(l, '|') FROM (SELECT quote(\"Código\") || ',' || "
                        "quote(CodCliente) || ',' || quote(dtVencimento) || ',' || quote(Valor) "
                        "|| ',' || quote(PagoEm) || ',' || quote(EstornadoEm) || ',' || "
                        "quote(MotivoDoEstorno) AS l FROM tblPagamentos ORDER BY \"Código\")");
}

// What the upgrade adds, as the schema spells it: the same on an upgraded file as on a new one.
std::string objetosNovos(const std::string& banco) {
  return apoio::textoDe(banco,
                        "SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master "
                        "WHERE name IN ('tblPagamentos', 'ixPagamentosCliente', "
                        "'ixPagamentosPagoEm', 'ixVencimentosPagouVencimento', "
                        "'ixVencimentosEmAbertoPorCliente') ORDER BY name)");
}

// A file as the creation tool made it before files carried a version.
void comoAFerramentaFaziaAntes(const std::string& banco) {
  ferramentas::criarBanco(banco);
  ferramentas::preencherDemo(banco, std::chrono::year{2025} / 3 / 10);
  apoio::executarSql(banco,
                     "DROP TABLE tblPagamentos; DROP INDEX ixVencimentosPagouVencimento;"
                     "DROP INDEX ixVencimentosEmAbertoPorCliente;"
                     "DELETE FROM sqlite_sequence WHERE name = 'tblPagamentos';"
                     "PRAGMA user_version = 0;");
}

// A file of version 1, as the creation tool made it before payments kept their charges and
// form, with payments recorded and one undone.
void daVersaoUm(const std::string& banco) {
  ferramentas::criarBanco(banco);
  ferramentas::preencherDemo(banco, std::chrono::year{2025} / 3 / 10);
  apoio::executarSql(banco,
                     "ALTER TABLE tblPagamentos DROP COLUMN Multa;"
                     "ALTER TABLE tblPagamentos DROP COLUMN Juros;"
                     "ALTER TABLE tblPagamentos DROP COLUMN Forma;"
                     "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, PagoEm) VALUES "
                     "(1, '2025-02-10', 120.5, '2025-02-11 10:00:00'), "
                     "(2, NULL, 33.3333, '2025-02-12 11:00:00');"
                     "UPDATE tblPagamentos SET EstornadoEm = '2025-02-13 09:00:00', "
                     "MotivoDoEstorno = 'engano' WHERE CodCliente = 2;"
                     "PRAGMA user_version = 1;");
}

// As someone would make it with the sqlite3 shell: plain types, rollback journal, odd values.
void feitoAMaoNoSqlite3(const std::string& banco) {
  std::ofstream(banco).close();
  apoio::executarSql(
      banco,
      "CREATE TABLE tblClientes (\"Código\" INTEGER PRIMARY KEY, Nome, \"Endereço\", Cidade, "
      "Estado, CEP, Telefone);"
      "CREATE TABLE tblVencimentos (CodCliente, dtVencimento, Valor, Pagou, Nota TEXT);"
      "INSERT INTO tblClientes VALUES (7, 'Maria D''Ávila', NULL, 'São Paulo', 'SP', '01000-000', "
      "''), (3, 'JOÃO', 'Rua A', NULL, NULL, NULL, NULL);"
      "INSERT INTO tblVencimentos VALUES (7, '2025-01-10', 120.5, 0, 'x'), "
      "(7, '2025-01-10', 120.5, 0, NULL), (3, '2024-12-31', 99, 1, NULL), "
      "(99, 'sem data', 'abc', 'sim', NULL);");
}

struct Origem {
  const char* nome;
  void (*preparar)(const std::string& banco);
  int versao;
};

class AtualizacaoDeArquivoAntigo : public ::testing::TestWithParam<Origem> {};

// Rows and fields kept one for one, the new tables and indexes as a new file has them, the
// version raised, and beside the file a private, checked copy of it as it was.
TEST_P(AtualizacaoDeArquivoAntigo, ChegaAVersaoNovaGuardandoLinhaPorLinha) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");
  GetParam().preparar(banco);
  const std::string antes = linhasDosRegistros(banco);
  const std::string pagamentos = pagamentosDe(banco);
  const int versao = GetParam().versao;
  ASSERT_EQ(dados::versaoDoArquivo(banco), versao);

  EXPECT_EQ(dados::atualizarArquivo(*engine::OpenDatabase(banco)), versao);

  EXPECT_EQ(dados::versaoDoArquivo(banco), dados::kVersaoDoEsquema);
  EXPECT_EQ(linhasDosRegistros(banco), antes);
  EXPECT_EQ(pagamentosDe(banco), pagamentos);
  // Payments made before charges and forms were kept have none.
  EXPECT_EQ(apoio::contarLinhas(banco,
                                "SELECT count(*) FROM tblPagamentos WHERE Multa = 0 AND "
                                "Juros = 0 AND Forma = ''"),
            apoio::contarLinhas(banco, "SELECT count(*) FROM tblPagamentos"));
  const std::string novo = pasta.arquivo("novo.mdb");
  ferramentas::criarBanco(novo);
  EXPECT_EQ(objetosNovos(banco), objetosNovos(novo));
  EXPECT_EQ(apoio::textoDe(banco, "PRAGMA integrity_check"), "ok");

  const std::string nomeDaCopia =
      "zelmora.mdb.antes-da-versao-" + std::to_string(dados::kVersaoDoEsquema);
  const std::string copia = pasta.arquivo(nomeDaCopia);
  EXPECT_EQ(dados::caminhoDaCopiaAntesDaVersao(banco, dados::kVersaoDoEsquema), copia);
  ASSERT_TRUE(fs::is_regular_file(copia));
  EXPECT_EQ(permissoes(copia), 0600u);
  EXPECT_EQ(dados::versaoDoArquivo(copia), versao);
  EXPECT_EQ(linhasDosRegistros(copia), antes);
  EXPECT_EQ(pagamentosDe(copia), pagamentos);
  EXPECT_EQ(apoio::contarLinhas(copia,
                                "SELECT count(*) FROM pragma_table_info('tblPagamentos') WHERE "
                                "name IN ('Multa', 'Juros', 'Forma')"),
            0);
  std::set<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta.caminho())) {
    const std::string nome = e.path().filename();
    // WAL's own, and the writers' queue
    if (!nome.ends_with("-wal") && !nome.ends_with("-shm") && !nome.ends_with("-fila"))
      nomes.insert(nome);
  }
  EXPECT_EQ(nomes, (std::set<std::string>{"zelmora.mdb", nomeDaCopia, "novo.mdb"}));

  // A second start finds nothing to do.
  const std::string depois = apoio::bytesDe(banco);
  EXPECT_EQ(dados::atualizarArquivo(*engine::OpenDatabase(banco)), dados::kVersaoDoEsquema);
  EXPECT_EQ(apoio::bytesDe(banco), depois);
}

INSTANTIATE_TEST_SUITE_P(Origens, AtualizacaoDeArquivoAntigo,
                         ::testing::Values(Origem{"ferramenta", comoAFerramentaFaziaAntes, 0},
                                           Origem{"sqlite3", feitoAMaoNoSqlite3, 0},
                                           Origem{"versao1", daVersaoUm, 1}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(Atualizacao, ArquivoNovoJaEstaNaVersaoMaisNovaENadaEGravado) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  const std::string antes = apoio::bytesDe(banco);
  EXPECT_EQ(dados::atualizarArquivo(*engine::OpenDatabase(banco)), dados::kVersaoDoEsquema);
  EXPECT_EQ(apoio::bytesDe(banco), antes);
  EXPECT_FALSE(fs::exists(dados::caminhoDaCopiaAntesDaVersao(banco, dados::kVersaoDoEsquema)));
}

TEST(Atualizacao, VersaoMaisNovaERecusadaDizendoAsDuas) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");
  feitoAMaoNoSqlite3(banco);
  const int futura = dados::kVersaoDoEsquema + 1;
  apoio::executarSql(banco, "PRAGMA user_version = " + std::to_string(futura));
  const std::string antes = apoio::bytesDe(banco);
  try {
    dados::atualizarArquivo(*engine::OpenDatabase(banco));
    FAIL() << "aceitou um arquivo de versão mais nova";
  } catch (const dados::VersaoMaisNova& e) {
    const std::string texto = e.what();
    EXPECT_NE(texto.find(banco), std::string::npos) << texto;
    EXPECT_NE(texto.find("versão " + std::to_string(futura)), std::string::npos) << texto;
    EXPECT_NE(texto.find("versão " + std::to_string(dados::kVersaoDoEsquema)), std::string::npos)
        << texto;
  }
  EXPECT_EQ(apoio::bytesDe(banco), antes);
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta.caminho()), {}), 1);
}

// Whichever half fails, the file is left byte for byte as it was and the reason is told.
TEST(Atualizacao, FalhaNaCopiaOuNoPassoDeixaOArquivoComoEstava) {
  struct Caso {
    const char* nome;
    void (*estragar)(const std::string& banco);
    const char* noTexto;
  };
  const Caso casos[] = {
      // Nothing can be renamed onto a folder, not even by root.
      {"cópia impossível",
       [](const std::string& b) {
         feitoAMaoNoSqlite3(b);
         fs::create_directory(dados::caminhoDaCopiaAntesDaVersao(b, dados::kVersaoDoEsquema));
       },
       "cópia"},
      {"tabela de mesmo nome já existe",
       [](const std::string& b) {
         feitoAMaoNoSqlite3(b);
         apoio::executarSql(b, "CREATE TABLE tblPagamentos (x);");
       },
       "tblPagamentos"},
      // The last field of the step cannot be added: the two before it go too.
      {"campo de mesmo nome já existe",
       [](const std::string& b) {
         daVersaoUm(b);
         apoio::executarSql(b, "ALTER TABLE tblPagamentos ADD COLUMN Forma TEXT;");
       },
       "Forma"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    apoio::PastaTemporaria pasta;
    const std::string banco = pasta.arquivo("zelmora.mdb");
    caso.estragar(banco);
    const int versao = dados::versaoDoArquivo(banco);
    const std::string antes = apoio::bytesDe(banco);
    try {
      dados::atualizarArquivo(*engine::OpenDatabase(banco));
      FAIL() << "a atualização não falhou";
    } catch (const dados::FalhaNaAtualizacao& e) {
      const std::string texto = e.what();
      EXPECT_NE(texto.find(banco), std::string::npos) << texto;
      EXPECT_NE(texto.find(caso.noTexto), std::string::npos) << texto;
      EXPECT_NE(texto.find("não foi alterado"), std::string::npos) << texto;
    }
    EXPECT_EQ(apoio::bytesDe(banco), antes);
    EXPECT_EQ(dados::versaoDoArquivo(banco), versao);
  }
}

}  // namespace
