#include <benchmark/benchmark.h>

#include <string>

#include "Ambiente.h"
#include "PicoDeMemoria.h"
#include "SqliteDireto.h"
#include "dados/Caminho.h"

namespace {

// The last client's name (the scan reads every row before it) and the code of the one in the
// middle.
bancada::Procuras procurasNoArquivo(const std::string& pasta) {
  bancada::ConexaoDireta c(dados::caminhoDoBanco(pasta));
  bancada::ComandoDireto ultimo(c, "SELECT Nome FROM tblClientes ORDER BY rowid DESC LIMIT 1");
  bancada::Procuras p;
  if (ultimo.passo()) p.nome = std::string(ultimo.texto(0));
  bancada::ComandoDireto meio(c,
                              "SELECT rowid FROM tblClientes ORDER BY rowid LIMIT 1 OFFSET "
                              "(SELECT count(*) / 2 FROM tblClientes)");
  if (meio.passo()) p.codigo = std::to_string(meio.inteiro(0));
  return p;
}

std::string pastaPequena() { return bancada::pastaDe(bancada::bancoPequeno(10)); }
std::string pastaGrande() { return bancada::pastaDe(bancada::banco()); }

}  // namespace

// Run as the child: --filho-janela=, --filho-devedores= or --filho-recordset=PASTA.
int main(int argc, char** argv) {
  if (const int codigo = bancada::comoFilho(argc, argv, procurasNoArquivo); codigo >= 0) {
    return codigo;
  }
  bancada::iniciar(&argc, argv);
  bancada::registrarPicos(pastaPequena, pastaGrande, bancada::clientes);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
