// zelmora-migrar ARQUIVO.mdb "CONEXAO": copies a data file into an empty server database.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "engine/EngineError.h"
#include "ferramentas/Servidor.h"

namespace {

// Runs migrarParaServidor on the two arguments and tells the user how it ended. Success prints the
// copied counts and the lines of the comparison; a failure goes to stderr in one of three forms,
// depending on what is known about the server's state. The exit code separates errors (1) from
// wrong usage (2), and help that was asked for exits with 0.
constexpr int kSaidaErro = 1;
constexpr int kSaidaUso = 2;

void mostrarUso(std::FILE* saida) {
  std::fputs(
      "Uso: zelmora-migrar ARQUIVO.mdb \"CONEXAO\"\n"
      "\n"
      "Copia os clientes, as parcelas e os pagamentos de um arquivo de dados do Zelmora\n"
      "Financeiro para um banco vazio de um servidor PostgreSQL, numa só transação: os\n"
      "códigos dos clientes são mantidos e os novos continuam depois do maior. No fim, as\n"
      "contagens e as somas dos dois lados são comparadas; se algo falhar ou não bater, o\n"
      "banco do servidor fica vazio. O arquivo só é lido.\n"
      "\n"
      "CONEXAO é uma descrição de conexão da libpq (\"host=loja dbname=zelmora user=zelmora\"),\n"
      "sem senha: a senha fica no arquivo ~/.pgpass.\n"
      "\n"
      "Saída: 0 dados copiados e conferidos; 1 erro (nada fica no servidor); 2 uso incorreto.\n",
      saida);
}

}  // namespace

int main(int argc, char** argv) {
  // Help counts only as the sole argument and goes to stdout, unlike the same text shown for a
  // usage error.
  if (argc == 2 && (std::string_view(argv[1]) == "--ajuda" || std::string_view(argv[1]) == "-h" ||
                    std::string_view(argv[1]) == "--help")) {
    mostrarUso(stdout);
    return 0;
  }
  // A first argument starting with "-" is taken for an unknown option, so a file with such a name
  // has to be given as "./-nome".
  if (argc != 3 || std::string_view(argv[1]).starts_with("-")) {
    mostrarUso(stderr);
    return kSaidaUso;
  }
  try {
    const ferramentas::ResumoDaMigracao resumo = ferramentas::migrarParaServidor(argv[1], argv[2]);
    std::printf("Copiados %lld clientes, %lld parcelas e %lld pagamentos.\n",
                static_cast<long long>(resumo.clientes), static_cast<long long>(resumo.parcelas),
                static_cast<long long>(resumo.pagamentos));
    std::puts("Conferido nos dois lados:");
    for (const std::string& linha : resumo.conferencias) std::printf("  %s\n", linha.c_str());
    return 0;
  } catch (const ferramentas::ConfirmacaoIncerta& e) {
    // Handlers are tried in order: this one comes first because those below say that nothing was
    // written, which cannot be claimed when the confirmation itself is uncertain.
    std::fprintf(stderr,
                 "zelmora-migrar: %s\nSe o banco do servidor já tem as tabelas do programa, a "
                 "migração foi gravada inteira; se não, nada foi.\n",
                 e.what());
    return kSaidaErro;
  } catch (const engine::EngineError& e) {
    // The engine's messages are whole sentences: the outcome goes on a line of its own, after
    // the server's own words (they name the row and the value it refused).
    std::fprintf(stderr, "zelmora-migrar: %s\n", e.what());
    if (!e.details().empty()) std::fprintf(stderr, "O servidor disse: %s\n", e.details().c_str());
    std::fputs("Nada foi gravado no servidor.\n", stderr);
    return kSaidaErro;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelmora-migrar: %s\nNada foi gravado no servidor.\n", e.what());
    return kSaidaErro;
  }
}
