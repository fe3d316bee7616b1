// The same peaks as bancada_memoria on the server store: the program's folder holds only
// "zelmora.servidor", naming a database loaded by zelmora-migrar (--servidor=), against one of
// 10 clients (--servidor-pequeno=).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PgDireto.h"
#include "PicoDeMemoria.h"
#include "ServidorDaBancada.h"
#include "dados/Caminho.h"

namespace {

// The last client's name (the scan reads every row before it) and the code of the one in the
// middle, on a bare connection to the server the folder names.
bancada::Procuras procurasNoServidor(const std::string& pasta) {
  std::ifstream arquivo(std::filesystem::path(pasta) / dados::kNomeDoArquivoDoServidor);
  std::string conexao;
  std::getline(arquivo, conexao);
  bancada::ConexaoPg c(conexao);
  bancada::Procuras p;
  p.nome = c.valor("SELECT \"Nome\" FROM \"tblClientes\" ORDER BY \"Código\" DESC LIMIT 1");
  p.codigo = c.valor(
      "SELECT \"Código\" FROM \"tblClientes\" ORDER BY \"Código\" LIMIT 1 OFFSET "
      "(SELECT count(*) / 2 FROM \"tblClientes\")");
  return p;
}

std::string pastaPequena() { return bancada::servidor::pastaDoPrograma(true); }
std::string pastaGrande() { return bancada::servidor::pastaDoPrograma(false); }

}  // namespace

// Run as the child: --filho-janela=, --filho-devedores= or --filho-recordset=PASTA.
int main(int argc, char** argv) {
  if (const int codigo = bancada::comoFilho(argc, argv, procurasNoServidor); codigo >= 0) {
    return codigo;
  }
  bancada::servidor::iniciar(&argc, argv);
  bancada::registrarPicos(pastaPequena, pastaGrande, bancada::servidor::clientes);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
