/*
 * Holds the benchmark's data file and the temporary folders in one process-wide state. iniciar
 * must run first: it settles the path, counts the rows once and records both in the benchmark's
 * context, and the accessors then just read the result. Folders made later join the same list,
 * whose destruction at exit deletes them from disk.
 */
#include "Ambiente.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "SqliteDireto.h"
#include "dados/Caminho.h"
#include "ferramentas/Gerador.h"

namespace bancada {
namespace {

namespace fs = std::filesystem;

// Owns one folder on disk from construction to destruction. Hold it by unique_ptr, since a copy's
// destructor would delete the folder under the other.
class PastaProvisoria {
 public:
  PastaProvisoria() {
    std::string modelo = (fs::temp_directory_path() / "zelmora-bancada-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the template must be a writable string.
    if (!::mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp falhou");
    caminho_ = modelo;
  }
  ~PastaProvisoria() {
    std::error_code ignorado;
    fs::remove_all(caminho_, ignorado);
  }
  std::string banco() const { return dados::caminhoDoBanco(caminho_.string()); }
  std::string caminho() const { return caminho_.string(); }

 private:
  fs::path caminho_;
};

struct Estado {
  std::string banco;
  std::string copia;
  std::int64_t clientes = 0, parcelas = 0;
  std::vector<std::unique_ptr<PastaProvisoria>> pastas;  // removed when the program ends
};

Estado& estado() {
  static Estado e;
  return e;
}

std::int64_t contar(const std::string& caminho, const char* sql) {
  ConexaoDireta c(caminho);
  ComandoDireto q(c, sql);
  q.passo();
  return q.inteiro(0);
}

}  // namespace

void iniciar(int* argc, char** argv) {
  constexpr std::string_view kOpcao = "--banco=";
  // Kept arguments are packed towards the front: with {prog, --banco=x, --f}, --f moves to argv[1]
  // and *argc becomes 2.
  int restantes = 1;
  for (int i = 1; i < *argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kOpcao)) {
      estado().banco = std::string(arg.substr(kOpcao.size()));
    } else {
      argv[restantes++] = argv[i];
    }
  }
  *argc = restantes;
  try {
    if (estado().banco.empty()) estado().banco = bancoPequeno(2'000);
    if (!fs::is_regular_file(estado().banco)) throw std::runtime_error("arquivo não encontrado");
    estado().clientes = contar(estado().banco, "SELECT count(*) FROM tblClientes");
    estado().parcelas = contar(estado().banco, "SELECT count(*) FROM tblVencimentos");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: --banco=%s: %s\n", argv[0], estado().banco.c_str(), e.what());
    // exit still destroys the static state, so a folder generated above is removed on this path
    // too.
    std::exit(2);
  }
  benchmark::AddCustomContext("zelmora_banco", estado().banco);
  benchmark::AddCustomContext("zelmora_clientes", std::to_string(estado().clientes));
  benchmark::AddCustomContext("zelmora_parcelas", std::to_string(estado().parcelas));
}

const std::string& banco() { return estado().banco; }
std::int64_t clientes() { return estado().clientes; }
std::int64_t parcelas() { return estado().parcelas; }

const std::string& copiaDeTrabalho() {
  Estado& e = estado();
  if (e.copia.empty()) {
    auto pasta = std::make_unique<PastaProvisoria>();
    fs::copy_file(e.banco, pasta->banco());
    // Stored only after the copy succeeded, so that a failed copy is tried again on the next call.
    e.copia = pasta->banco();
    e.pastas.push_back(std::move(pasta));
  }
  return e.copia;
}

std::string bancoPequeno(std::int64_t quantos) {
  auto pasta = std::make_unique<PastaProvisoria>();
  const std::string caminho = pasta->banco();
  ferramentas::gerarBancoGrande(caminho, quantos, 5);
  // Registered only once generation succeeded; if that throws, the local pointer removes the
  // folder at once.
  estado().pastas.push_back(std::move(pasta));
  return caminho;
}

std::string pastaProvisoria() {
  auto pasta = std::make_unique<PastaProvisoria>();
  std::string caminho = pasta->caminho();
  estado().pastas.push_back(std::move(pasta));
  return caminho;
}

std::string pastaDe(const std::string& caminho) { return fs::path(caminho).parent_path().string(); }

}  // namespace bancada
