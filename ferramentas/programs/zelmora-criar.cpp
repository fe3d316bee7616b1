// zelmora-criar [--demo] [CAMINHO]: creates a new data file for Zelmora Financeiro (by default
// the program's own, where the program looks for it).
// zelmora-criar --servidor "CONEXAO": creates the tables in an empty database on a server.
// zelmora-criar --atualizar-servidor "CONEXAO": brings a server's tables to the newest version.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dados/Caminho.h"
#include "dados/Esquema.h"
#include "ferramentas/CriarBanco.h"
#include "ferramentas/Servidor.h"
#include "relogio/Relogio.h"

namespace {

// Scripts can tell the two apart: 1 means the work failed, 2 that the command line was wrong and
// nothing was tried.
constexpr int kSaidaErro = 1;
constexpr int kSaidaUso = 2;

// The caller chooses the stream: stdout when help was asked for, stderr when it accompanies a
// usage error.
void mostrarUso(std::FILE* saida) {
  std::fputs(
      "Uso: zelmora-criar [--demo] [CAMINHO]\n"
      "     zelmora-criar --servidor \"CONEXAO\"\n"
      "     zelmora-criar --atualizar-servidor \"CONEXAO\"\n"
      "\n"
      "Cria um novo arquivo de dados do Zelmora Financeiro na versão mais nova, com as\n"
      "tabelas tblClientes, tblVencimentos e tblPagamentos. Sem CAMINHO, cria o arquivo\n"
      "que o programa usa: \"zelmora.mdb\" na pasta do programa (cópia portátil) ou em\n"
      "~/.local/share/zelmora-financeiro ($XDG_DATA_HOME; programa instalado).\n"
      "O arquivo fica legível e gravável só pelo seu dono. Um arquivo existente nunca é\n"
      "sobrescrito.\n"
      "\n"
      "  --demo   preenche o arquivo com clientes e parcelas de demonstração (vencidas,\n"
      "           vencendo hoje, a vencer e pagas), com datas a partir de hoje\n"
      "  --servidor \"CONEXAO\"\n"
      "           cria as tabelas num banco vazio de um servidor PostgreSQL; CONEXAO é uma\n"
      "           descrição de conexão da libpq (\"host=loja dbname=zelmora user=zelmora\"),\n"
      "           sem senha (a senha fica no arquivo ~/.pgpass). Um banco que já tem as\n"
      "           tabelas do programa é recusado\n"
      "  --atualizar-servidor \"CONEXAO\"\n"
      "           leva as tabelas do programa no servidor à versão mais nova, numa só\n"
      "           transação (tudo ou nada); faça antes uma cópia com pg_dump\n"
      "  --ajuda  mostra este texto\n"
      "\n"
      "Saída: 0 arquivo criado; 1 erro (nenhum arquivo incompleto fica para trás);\n"
      "2 uso incorreto.\n",
      saida);
}

// A file that was only half made must not be mistaken for a good one later.
void removerArquivoIncompleto(const std::string& caminho) {
  // Not read afterwards: the side files are often absent, and the caller already has an error of
  // its own to report.
  std::error_code ignorado;
  for (const char* sufixo : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(caminho + sufixo, ignorado);
}

}  // namespace

// Runs in two stages: the whole command line is read first, and only then is a server or a file
// touched. A server request ends inside its own branch; the rest of the function deals with a data
// file alone.
int main(int argc, char** argv) {
  bool demo = false;
  std::string caminho;
  std::optional<std::string> servidor;
  bool atualizar = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    if (argumento == "--demo") {
      demo = true;
    } else if (argumento == "--servidor" || argumento == "--atualizar-servidor") {
      atualizar = argumento == "--atualizar-servidor";
      // Refuses a missing connection string and also a second server option, whether the same one
      // repeated or the other one, because both fill the same variable.
      if (i + 1 >= argc || servidor) {
        std::fprintf(stderr, "zelmora-criar: %s pede uma única CONEXAO.\n\n", argv[i]);
        mostrarUso(stderr);
        return kSaidaUso;
      }
      // Takes the next argument whole, whatever it begins with, and steps over it so that the loop
      // does not read it as a CAMINHO.
      servidor = argv[++i];
    } else if (argumento == "--ajuda" || argumento == "-h" || argumento == "--help") {
      // Acts as soon as it is reached: an error in an earlier argument wins, and later arguments
      // are not looked at.
      mostrarUso(stdout);
      return 0;
    } else if (argumento.starts_with("-") && argumento != "-") {
      // A lone "-" does not come here; it is handled as a CAMINHO like any other name.
      std::fprintf(stderr, "zelmora-criar: opção desconhecida: %s\n\n", argv[i]);
      mostrarUso(stderr);
      return kSaidaUso;
    } else if (!caminho.empty()) {
      std::fputs("zelmora-criar: informe um único CAMINHO.\n\n", stderr);
      mostrarUso(stderr);
      return kSaidaUso;
    } else {
      caminho = argumento;
    }
  }
  if (servidor) {
    // Checked after the loop, so the combination is refused in whatever order the arguments were
    // given.
    if (!caminho.empty() || demo) {
      std::fputs(
          "zelmora-criar: --servidor e --atualizar-servidor não se combinam com CAMINHO nem com "
          "--demo.\n\n",
          stderr);
      mostrarUso(stderr);
      return kSaidaUso;
    }
    try {
      if (!atualizar) {
        ferramentas::criarBancoNoServidor(*servidor);
        std::puts("Tabelas criadas no servidor.");
        return 0;
      }
      // The version found before the update tells the two outcomes apart: if it is already the
      // newest, nothing was written.
      const int antes = ferramentas::atualizarServidor(*servidor);
      if (antes == dados::kVersaoDoEsquema)
        std::printf("O servidor já está na versão %d; nada foi alterado.\n", antes);
      else
        std::printf("Servidor atualizado da versão %d para a versão %d.\n", antes,
                    dados::kVersaoDoEsquema);
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zelmora-criar: %s\n", e.what());
      return kSaidaErro;
    }
  }
  // The folder is prepared for the default location only. A CAMINHO given by the user is taken as
  // it is, and its folder is not created here.
  if (caminho.empty()) {
    try {
      dados::prepararPastaDosDados();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zelmora-criar: %s\n", e.what());
      return kSaidaErro;
    }
    caminho = dados::caminhoDoBanco(dados::pastaDosDados());
  }

  // Not read: if the path cannot be examined, the test below counts it as absent and criarBanco
  // then meets the problem and reports it. The test mainly gives a clearer message, as criarBanco
  // itself refuses an existing path.
  std::error_code erro;
  // symlink_status: a link, even a dangling one, counts as existing and is not followed.
  if (std::filesystem::exists(std::filesystem::symlink_status(caminho, erro))) {
    std::fprintf(stderr,
                 "zelmora-criar: \"%s\" já existe; nada foi alterado. Um arquivo de dados "
                 "existente nunca é sobrescrito.\n",
                 caminho.c_str());
    return kSaidaErro;
  }

  try {
    ferramentas::criarBanco(caminho);
  } catch (const std::exception& e) {
    // Nothing is removed here, unlike after a failed demo: criarBanco may have failed because a
    // file appeared at this path in the meantime, and that file is not ours to delete.
    std::fprintf(stderr, "zelmora-criar: %s\n", e.what());
    return kSaidaErro;
  }
  // A second step on a file that is already complete and valid without the demo rows.
  if (demo) {
    try {
      // The time of day is what remains after taking away the start of the day, cut to whole
      // minutes: 14:07:45 gives 847. preencherDemo uses it to keep today's payment out of the
      // future.
      const relogio::Instante agora = relogio::agora();
      ferramentas::preencherDemo(caminho, relogio::hoje(),
                                 std::chrono::floor<std::chrono::minutes>(
                                     agora - std::chrono::floor<std::chrono::days>(agora)));
    } catch (const std::exception& e) {
      // This run created the file a moment ago, so it can be deleted whole; otherwise the next
      // attempt would be refused because the path exists.
      removerArquivoIncompleto(caminho);
      std::fprintf(
          stderr, "zelmora-criar: não foi possível gravar os dados de demonstração em \"%s\": %s\n",
          caminho.c_str(), e.what());
      return kSaidaErro;
    }
  }
  // Both texts hold exactly one %s, so the single argument fits whichever is chosen.
  std::printf(demo ? "Arquivo criado com dados de demonstração: %s\n" : "Arquivo criado: %s\n",
              caminho.c_str());
  return 0;
}
