// A worker process for the fault tests: it does real work through the engine (adding clients,
// writing 24-instalment plans, recording payments, or reading the register over and over) and
// reports every operation on stdout only after the engine said it was committed, so that the
// parent can check, after killing it at any moment, that nothing committed was lost.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/EngineError.h"

namespace {

using namespace dados;

constexpr int kParcelasPorPlano = 24;

std::int64_t novoCliente(engine::Database& db, const std::string& nome) {
  auto rs = db.OpenRecordset(tblClientes::tabela);
  rs->AddNew();
  rs->SetField(tblClientes::Nome, engine::Value(nome));
  rs->Update();
  return *rs->LastModified();
}

void gravarPlano(engine::Database& db, std::int64_t cliente) {
  auto rs = db.OpenRecordset(consultaParcelasEmAberto(cliente));
  db.BeginTrans();
  try {
    for (int k = 1; k <= kParcelasPorPlano; ++k) {
      rs->AddNew();
      rs->SetField(tblVencimentos::CodCliente, engine::Value(cliente));
      const auto mes = std::chrono::year{2030} / std::chrono::month{unsigned((k - 1) % 12 + 1)} /
                       std::chrono::day{10};
      rs->SetField(tblVencimentos::dtVencimento, engine::Value(engine::Dia{mes}));
      rs->SetField(tblVencimentos::Valor,
                   engine::Value(*engine::Moeda::deReais(100.0 / kParcelasPorPlano)));
      rs->SetField(tblVencimentos::Pagou, engine::Value(false));
      rs->Update();
    }
    db.CommitTrans();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// Pays the first open instalment of `cliente`; returns its key, or 0 when it has none.
std::int64_t pagarPrimeira(engine::Database& db, std::int64_t cliente) {
  auto rs = db.OpenRecordset(consultaParcelasEmAberto(cliente));
  if (rs->isEOF()) return 0;
  const auto chave = *rs->bookmark();
  rs->Edit();
  rs->SetField(tblVencimentos::Pagou, engine::Value(true));
  rs->Update();
  return chave;
}

void relatar(const char* formato, long long a, long long b = 0) {
  std::printf(formato, a, b);
  std::fflush(stdout);
}

// Writes for ever (or `operacoes` times): plans for new clients and payments of earlier plans.
int escrever(engine::Database& db, long operacoes, unsigned semente) {
  std::mt19937 sorteio(semente);
  std::vector<std::int64_t> clientesComPlano;
  for (long i = 0; operacoes < 0 || i < operacoes; ++i) {
    if (clientesComPlano.empty() || sorteio() % 3 != 0) {
      const auto cliente =
          novoCliente(db, "Cliente " + std::to_string(semente) + "-" + std::to_string(i));
      relatar("cliente %lld\n", cliente);
      gravarPlano(db, cliente);
      relatar("plano %lld\n", cliente);
      clientesComPlano.push_back(cliente);
    } else {
      const auto cliente = clientesComPlano[sorteio() % clientesComPlano.size()];
      if (const auto chave = pagarPrimeira(db, cliente))
        relatar("pago %lld %lld\n", cliente, chave);
    }
  }
  return 0;
}

// Keeps the register open and moves over it, as a second terminal browsing clients does.
int ler(engine::Database& db, long operacoes) {
  auto rs = db.OpenRecordset(tblClientes::tabela);
  long vistos = 0;
  for (long i = 0; i < operacoes; ++i) {
    if (rs->isEOF()) {
      rs = db.OpenRecordset(tblClientes::tabela);  // a refresh, seeing what others committed
      relatar("contagem %lld\n", rs->RecordCount());
    }
    if (!rs->isEOF()) {
      const auto codigo = rs->Field(tblClientes::Código).toInt();
      if (codigo) {
        auto parcelas = db.OpenRecordset(consultaParcelasEmAberto(*codigo));
        while (!parcelas.get()->isEOF()) parcelas->MoveNext();
      }
      rs->MoveNext();
      ++vistos;
    }
  }
  rs = db.OpenRecordset(tblClientes::tabela);
  relatar("contagem %lld\n", rs->RecordCount());
  relatar("lidos %lld\n", vistos);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "uso: trabalhador ARQUIVO escrever|ler OPERACOES [SEMENTE]\n");
    return 2;
  }
  const std::string modo = argv[2];
  const long operacoes = std::strtol(argv[3], nullptr, 10);
  const unsigned semente = argc > 4 ? unsigned(std::strtoul(argv[4], nullptr, 10)) : 1;
  try {
    auto db = engine::OpenDatabase(argv[1]);
    return modo == "ler" ? ler(*db, operacoes) : escrever(*db, operacoes, semente);
  } catch (const engine::EngineError& e) {
    std::printf("erro %d %s\n", e.code(), e.what());
    std::fflush(stdout);
    return 1;
  }
}
