/*
 * Holds one process-wide state with the connection strings, the row counts and the temporary
 * folders, which iniciar fills and the accessors read. iniciar has to run first: until then the
 * strings are empty and the counts zero. The folders are made later, on demand, and go away with
 * the state when the process exits normally.
 */
#include "ServidorDaBancada.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "PgDireto.h"
#include "dados/Caminho.h"
#include "engine/Database.h"

namespace bancada::servidor {
namespace {

namespace fs = std::filesystem;

// pastas[0] belongs to the main database and pastas[1] to the small one; an empty string means not
// made yet. The destructor passes an error_code so that a folder it cannot remove raises no
// exception during exit.
struct Estado {
  std::string conexao, conexaoPequena;
  std::int64_t clientes = 0, parcelas = 0;
  std::string pastas[2];
  ~Estado() {
    std::error_code ignorado;
    for (const std::string& pasta : pastas) {
      if (!pasta.empty()) fs::remove_all(pasta, ignorado);
    }
  }
};

// A local static is built on the first call, so it is ready whatever order other static objects
// start in.
Estado& estado() {
  static Estado e;
  return e;
}

}  // namespace

void iniciar(int* argc, char** argv) {
  constexpr std::string_view kOpcao = "--servidor=", kPequeno = "--servidor-pequeno=";
  // argv[0] stays, and the arguments kept are moved down over those taken: {prog, --servidor=X,
  // --outro} becomes {prog, --outro} with *argc 2. restantes never passes i, so no unread argument
  // is overwritten.
  int restantes = 1;
  for (int i = 1; i < *argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kOpcao)) {
      estado().conexao = std::string(arg.substr(kOpcao.size()));
    } else if (arg.starts_with(kPequeno)) {
      estado().conexaoPequena = std::string(arg.substr(kPequeno.size()));
    } else {
      argv[restantes++] = argv[i];
    }
  }
  *argc = restantes;
  if (estado().conexao.empty()) {
    std::fprintf(stderr,
                 "uso: %s --servidor=\"CONEXAO\" [--servidor-pequeno=\"CONEXAO\"] [opções do "
                 "Google Benchmark]\n"
                 "  CONEXAO: um banco carregado por zelmora-migrar (bench/servidor/executar.sh "
                 "sobe um servidor e o carrega)\n",
                 argv[0]);
    std::exit(2);
  }
  try {
    ConexaoPg c(estado().conexao);
    // Counted once, here; rows a benchmark adds or removes later do not change clientes() or
    // parcelas().
    estado().clientes = std::stoll(c.valor("SELECT count(*) FROM \"tblClientes\""));
    estado().parcelas = std::stoll(c.valor("SELECT count(*) FROM \"tblVencimentos\""));
    benchmark::AddCustomContext("zelmora_servidor", c.valor("SELECT version()"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: --servidor=%s: %s\n", argv[0], estado().conexao.c_str(), e.what());
    std::exit(2);
  }
  if (estado().conexaoPequena.empty()) estado().conexaoPequena = estado().conexao;
  benchmark::AddCustomContext("zelmora_armazem", "servidor");
  benchmark::AddCustomContext("zelmora_clientes", std::to_string(estado().clientes));
  benchmark::AddCustomContext("zelmora_parcelas", std::to_string(estado().parcelas));
}

const std::string& conexao() { return estado().conexao; }
std::string nomeNoMotor() { return engine::serverName(estado().conexao); }
std::int64_t clientes() { return estado().clientes; }
std::int64_t parcelas() { return estado().parcelas; }

const std::string& pastaDoPrograma(bool pequeno) {
  Estado& e = estado();
  std::string& pasta = e.pastas[pequeno ? 1 : 0];
  if (pasta.empty()) {
    std::string modelo = (fs::temp_directory_path() / "zelmora-bancada-pg-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself, so `modelo` holds the real path afterwards.
    // On failure `pasta` is still empty and the next call tries again.
    if (!::mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp falhou");
    pasta = modelo;
    std::ofstream(fs::path(modelo) / dados::kNomeDoArquivoDoServidor)
        << (pequeno ? e.conexaoPequena : e.conexao) << '\n';
  }
  return pasta;
}

// The lowest rowid makes the choice repeatable while the open instalments stay the same. It opens
// a connection of its own on each call.
ParcelaEmAberto parcelaEmAberto() {
  ConexaoPg c(conexao());
  ComandoPg q(c,
              "SELECT \"CodCliente\", rowid FROM \"tblVencimentos\" WHERE \"Pagou\" = false "
              "ORDER BY rowid LIMIT 1");
  const ResultadoPg r = q.executar();
  if (PQntuples(r.get()) == 0) throw std::runtime_error("nenhuma parcela em aberto no servidor");
  return {std::stoll(PQgetvalue(r.get(), 0, 0)), std::stoll(PQgetvalue(r.get(), 0, 1))};
}

}  // namespace bancada::servidor
