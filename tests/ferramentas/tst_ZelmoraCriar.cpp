/*
 * Runs the built zelmora-criar as a separate process and judges it by its exit code, its error
 * text and what it leaves on disk. The tests work in temporary folders, and the files made there
 * are then read with SQL helpers and stat. Exit code 0 means the file was made, 1 that the path
 * could not be used and 2 that the arguments were wrong. Most behaviour is checked over tables of
 * cases: umasks, occupied paths, bad arguments and places where the program may be installed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "Bytes.h"
#include "Execucao.h"
#include "Fixture.h"
#include "dados/Esquema.h"
#include "ferramentas/CriarBanco.h"

namespace {

namespace fs = std::filesystem;

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. If
// stat fails, the zeroed struct gives 0, which matches none of the modes expected here.
unsigned permissoes(const std::string& caminho) {
  struct stat s {};
  ::stat(caminho.c_str(), &s);
  return s.st_mode & 07777;
}

// The parameter is the umask the tool is started with.
class CriacaoSobMascara : public ::testing::TestWithParam<unsigned> {};

// The file holds personal data: private whatever the user's umask would have allowed.
TEST_P(CriacaoSobMascara, CriaArquivoSoDoDonoComAsDuasTabelasVazias) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");

  const apoio::Execucao r = apoio::executar(ZELMORA_CRIAR, {banco}, GetParam());

  // Stops here on failure, because every check below reads the file that should have been made.
  ASSERT_EQ(r.saida, 0) << r.erros;
  EXPECT_EQ(permissoes(banco), 0600u);
  // The inner query sorts by column position, so the comparison fixes the order of the columns as
  // well as their names.
  EXPECT_EQ(apoio::textoDe(banco,
                           "SELECT group_concat(name, ',') FROM (SELECT name FROM "
                           "pragma_table_info('tblClientes') ORDER BY cid)"),
            "Código,Nome,Endereço,Cidade,Estado,CEP,Telefone");
  EXPECT_EQ(apoio::textoDe(banco,
                           "SELECT group_concat(name, ',') FROM (SELECT name FROM "
                           "pragma_table_info('tblVencimentos') ORDER BY cid)"),
            "CodCliente,dtVencimento,Valor,Pagou");
  EXPECT_EQ(apoio::contarLinhas(banco, "SELECT count(*) FROM tblClientes"), 0);
  EXPECT_EQ(apoio::contarLinhas(banco, "SELECT count(*) FROM tblVencimentos"), 0);
  // WAL mode is stored in the database file, so a new connection sees what the tool chose.
  EXPECT_EQ(apoio::textoDe(banco, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(apoio::textoDe(banco, "PRAGMA user_version"), std::to_string(dados::kVersaoDoEsquema));
  EXPECT_EQ(apoio::textoDe(banco,
                           "SELECT group_concat(name, ',') FROM (SELECT name FROM "
                           "pragma_index_info('ixVencimentosClientePagou') ORDER BY seqno)"),
            "CodCliente,Pagou");
}

// A deleted client's instalments stay behind; a new client given its code would inherit them.
TEST(ZelmoraCriar, CodigoDeClienteExcluidoNuncaVoltaAServir) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");
  ASSERT_EQ(apoio::executar(ZELMORA_CRIAR, {banco}).saida, 0);

  // Ana gets 1 and Bia 2. With Bia gone, a plain SQLite key would take the highest remaining code
  // plus one and give Caio 2 again; he must get 3.
  apoio::executarSql(banco,
                     "INSERT INTO tblClientes (Nome) VALUES ('Ana'), ('Bia');"
                     "DELETE FROM tblClientes WHERE \"Código\" = 2;"
                     "INSERT INTO tblClientes (Nome) VALUES ('Caio');");
  EXPECT_EQ(apoio::textoDe(banco, "SELECT \"Código\" FROM tblClientes WHERE Nome = 'Caio'"), "3");
}

// The names show the mask in decimal: octal 0022 becomes umask18 and 0077 becomes umask63.
INSTANTIATE_TEST_SUITE_P(Mascaras, CriacaoSobMascara, ::testing::Values(0000u, 0022u, 0077u),
                         [](const auto& info) { return "umask" + std::to_string(info.param); });

// What already lies at the path, and how to prove it was not touched.
struct CaminhoOcupado {
  const char* nome;
  // Plain function pointers are enough because the lambdas capture nothing; the path comes in as
  // the argument.
  void (*preparar)(const std::string& caminho);
  bool (*intacto)(const std::string& caminho);
};

const std::string kDadosDeOutroArquivo = "dados do lojista, que não podem ser perdidos\n";

// Each entry pairs a way to occupy the path with a test that would notice the smallest change: the
// bytes, the size, the row count, the emptiness of a folder, or the link still pointing to
// nothing.
const CaminhoOcupado kCaminhosOcupados[] = {
    {"ArquivoComDados",
     [](const std::string& c) { std::ofstream(c, std::ios::binary) << kDadosDeOutroArquivo; },
     [](const std::string& c) { return apoio::bytesDe(c) == kDadosDeOutroArquivo; }},
    {"ArquivoVazio", [](const std::string& c) { std::ofstream{c}; },
     [](const std::string& c) { return fs::is_regular_file(c) && fs::file_size(c) == 0; }},
    {"BancoJaCriado",
     [](const std::string& c) {
       // The database is made through the library, so this case does not rest on the tool under
       // test. The single client is the mark: a database made again would have none.
       ferramentas::criarBanco(c);
       apoio::executarSql(c, "INSERT INTO tblClientes (Nome) VALUES ('Maria D''Ávila')");
     },
     [](const std::string& c) {
       return apoio::contarLinhas(c, "SELECT count(*) FROM tblClientes") == 1;
     }},
    {"Pasta", [](const std::string& c) { fs::create_directory(c); },
     [](const std::string& c) { return fs::is_directory(c) && fs::is_empty(c); }},
    // A dangling link must not be followed to create a file elsewhere.
    {"LinkQuebrado", [](const std::string& c) { fs::create_symlink(c + ".alvo", c); },
     [](const std::string& c) { return fs::is_symlink(c) && !fs::exists(c + ".alvo"); }},
};

class CaminhoExistente : public ::testing::TestWithParam<CaminhoOcupado> {};

// Both modes run against the same occupied path, and the contents are checked after each run, so
// neither --demo nor a repeated attempt may overwrite what is there.
TEST_P(CaminhoExistente, RecusaSemTocarNoQueExiste) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");
  GetParam().preparar(banco);

  for (const bool demo : {false, true}) {
    const apoio::Execucao r = demo ? apoio::executar(ZELMORA_CRIAR, {"--demo", banco})
                                   : apoio::executar(ZELMORA_CRIAR, {banco});
    EXPECT_EQ(r.saida, 1) << (demo ? "--demo" : "");
    EXPECT_NE(r.erros.find(banco), std::string::npos) << r.erros;
    EXPECT_NE(r.erros.find("já existe"), std::string::npos) << r.erros;
    EXPECT_TRUE(GetParam().intacto(banco));
  }
}

INSTANTIATE_TEST_SUITE_P(Ocupados, CaminhoExistente, ::testing::ValuesIn(kCaminhosOcupados),
                         [](const auto& info) { return std::string(info.param.nome); });

struct UsoErrado {
  const char* nome;
  std::vector<std::string> argumentos;  // "@" stands for a path in the test's folder
};

class ArgumentosErrados : public ::testing::TestWithParam<UsoErrado> {};

TEST_P(ArgumentosErrados, MostramOUsoECriamNada) {
  apoio::PastaTemporaria pasta;
  std::vector<std::string> argumentos;
  // The table of cases is built before any temporary folder exists, so the real path can replace
  // "@" only here.
  for (const std::string& a : GetParam().argumentos)
    argumentos.push_back(a == "@" ? pasta.arquivo("zelmora.mdb") : a);

  const apoio::Execucao r = apoio::executar(ZELMORA_CRIAR, argumentos);

  // Bad usage has its own code, 2, so a script can tell it from a path that was refused, which
  // gives 1.
  EXPECT_EQ(r.saida, 2);
  EXPECT_NE(r.erros.find("Uso: zelmora-criar [--demo] [CAMINHO]"), std::string::npos) << r.erros;
  EXPECT_TRUE(fs::is_empty(pasta.caminho()));
}

INSTANTIATE_TEST_SUITE_P(Usos, ArgumentosErrados,
                         ::testing::Values(UsoErrado{"OpcaoDesconhecida", {"--sobrescrever", "@"}},
                                           UsoErrado{"DoisCaminhos", {"@", "@"}}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The parent folder is missing, and the tool must not create it: the test's folder has to stay
// empty.
TEST(ZelmoraCriar, PastaInexistenteDaErroClaroSemCriarNada) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("nao-existe/zelmora.mdb");

  const apoio::Execucao r = apoio::executar(ZELMORA_CRIAR, {"--demo", banco});

  EXPECT_EQ(r.saida, 1);
  EXPECT_NE(r.erros.find(banco), std::string::npos) << r.erros;
  EXPECT_TRUE(fs::is_empty(pasta.caminho()));
}

// The demo is dated from the machine's today, as the program will read it.
TEST(ZelmoraCriar, DemoTemParcelasVencidasDeHojeAVencerEPagas) {
  apoio::PastaTemporaria pasta;
  const std::string banco = pasta.arquivo("zelmora.mdb");

  const apoio::Execucao r = apoio::executar(ZELMORA_CRIAR, {"--demo", banco});

  ASSERT_EQ(r.saida, 0) << r.erros;
  EXPECT_EQ(permissoes(banco), 0600u);
  // The dates are ISO text, so comparing them as strings follows the calendar. 'localtime' matters
  // because SQLite's 'now' is in UTC, which near midnight can be a different day from the
  // machine's.
  const auto contar = [&](const std::string& condicao) {
    return apoio::contarLinhas(banco, "SELECT count(*) FROM tblVencimentos WHERE " + condicao);
  };
  EXPECT_GT(contar("Pagou = 0 AND dtVencimento < date('now', 'localtime')"), 0);
  EXPECT_GT(contar("Pagou = 0 AND dtVencimento = date('now', 'localtime')"), 0);
  EXPECT_GT(contar("Pagou = 0 AND dtVencimento > date('now', 'localtime')"), 0);
  EXPECT_GT(contar("Pagou = 1"), 0);
}

}  // namespace

// Without a path the tool makes the file the program would open: beside itself in a portable
// copy, in the user's data folder (made owner-only) in an installed one.
struct CopiaDoPrograma {
  const char* nome;
  const char* pastaDoExecutavel;  // inside the test's folder
  bool instalado;                 // with "../share/zelmora-financeiro" beside the `bin`
  const char* xdgDataHome;        // nullptr: unset; "@" stands for the test's folder
  const char* esperado;           // the file made, inside the test's folder
  const char* pastaSoDoDono;      // a folder the tool made with mode 0700, or nullptr
};

// The last case has a relative XDG_DATA_HOME. The XDG rules call for an absolute path, so the
// value is ignored and the result is the same as with the variable unset.
const CopiaDoPrograma kCopias[] = {
    {"Portatil", "build/bin", false, "@/xdg", "build/bin/zelmora.mdb", nullptr},
    {"InstaladoComXdg", "usr/bin", true, "@/xdg", "xdg/zelmora-financeiro/zelmora.mdb",
     "xdg/zelmora-financeiro"},
    {"InstaladoSemXdg", "usr/bin", true, nullptr,
     "casa/.local/share/zelmora-financeiro/zelmora.mdb", "casa/.local/share/zelmora-financeiro"},
    {"InstaladoXdgRelativo", "usr/bin", true, "relativo",
     "casa/.local/share/zelmora-financeiro/zelmora.mdb", "casa/.local/share/zelmora-financeiro"},
};

class SemCaminho : public ::testing::TestWithParam<CopiaDoPrograma> {};

TEST_P(SemCaminho, CriaOArquivoQueOProgramaUsa) {
  const CopiaDoPrograma& copia = GetParam();
  // Each mode gets a new folder, because the file made by the first would cause the second to be
  // refused.
  for (const bool demo : {false, true}) {
    apoio::PastaTemporaria pasta;
    const fs::path raiz = pasta.caminho();
    fs::create_directories(raiz / copia.pastaDoExecutavel);
    // This folder is what sets an installed copy apart from a portable one.
    if (copia.instalado) fs::create_directories(raiz / "usr/share/zelmora-financeiro");
    fs::create_directories(raiz / "casa");
    const fs::path criar = raiz / copia.pastaDoExecutavel / "zelmora-criar";
    // The program is copied because its own location decides where the file goes.
    fs::copy_file(ZELMORA_CRIAR, criar);
    // For "@/xdg" the first character is skipped and the rest appended, so a folder /tmp/a gives
    // /tmp/a/xdg. "relativo" is passed on as it stands.
    const std::string xdg = copia.xdgDataHome == nullptr ? std::string()
                            : std::string_view(copia.xdgDataHome).starts_with("@")
                                ? raiz.string() + std::string(copia.xdgDataHome + 1)
                                : std::string(copia.xdgDataHome);
    if (copia.xdgDataHome)
      ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    // The variables belong to this process and the tool inherits them. HOME points into the test's
    // folder during the runs, so the user's real data folder is not touched, and is put back
    // afterwards.
    const std::string casaDeAntes = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", (raiz / "casa").c_str(), 1);

    const apoio::Execucao r = demo ? apoio::executar(criar.string(), {"--demo"}, 0022)
                                   : apoio::executar(criar.string(), {}, 0022);
    // A second run refuses the file the first made, as for any path that exists.
    const apoio::Execucao deNovo = apoio::executar(criar.string(), {});

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", casaDeAntes.c_str(), 1);
    // Asserted only after the environment is restored, since a failed ASSERT returns at once and
    // would leave later tests with the wrong HOME.
    ASSERT_EQ(r.saida, 0) << r.erros;
    const std::string banco = (raiz / copia.esperado).string();
    EXPECT_EQ(permissoes(banco), 0600u);
    // One comparison for both modes: there are clients with --demo and none without it.
    EXPECT_EQ(apoio::contarLinhas(banco, "SELECT count(*) FROM tblClientes") > 0, demo);
    if (copia.pastaSoDoDono) {
      // The umask of 0022 alone would have left the folder readable by others, so 0700 shows that
      // the tool sets the mode itself.
      EXPECT_EQ(permissoes((raiz / copia.pastaSoDoDono).string()), 0700u);
    }
    EXPECT_EQ(deNovo.saida, 1);
    EXPECT_NE(deNovo.erros.find(banco), std::string::npos) << deNovo.erros;
  }
}

INSTANTIATE_TEST_SUITE_P(Copias, SemCaminho, ::testing::ValuesIn(kCopias),
                         [](const auto& info) { return std::string(info.param.nome); });
