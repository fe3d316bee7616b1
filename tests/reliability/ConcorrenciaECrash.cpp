// Two copies of the program on one file, and a copy killed at random moments: nothing committed
// may be lost, no plan may be left half written, and the file must stay sound.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "Fixture.h"
#include "Processo.h"

namespace {

using apoio::contarLinhas;
using apoio::textoDe;

// A plan's instalments are of R$ 4,1667 (100 / 24); a row the worker types in the grid is of
// R$ 7,00, so that the two are told apart.
constexpr const char* kSoDoPlano = " AND Valor <> 7";

struct Relato {
  std::set<long long> clientes, planos;
  std::map<long long, long long> linhasDigitadas;  // client -> rows typed in the grid
  std::map<long long, long long> pagos;            // key of the instalment -> client
  long long ultimaContagem = -1;
  std::vector<std::string> erros;
};

Relato lerRelato(const std::vector<std::string>& linhas) {
  Relato r;
  for (const auto& linha : linhas) {
    std::istringstream in(linha);
    std::string tipo;
    long long a = 0, b = 0;
    in >> tipo >> a >> b;
    if (tipo == "cliente")
      r.clientes.insert(a);
    else if (tipo == "plano")
      r.planos.insert(a);
    else if (tipo == "linha")
      ++r.linhasDigitadas[a];
    else if (tipo == "pago")
      r.pagos[b] = a;
    else if (tipo == "contagem")
      r.ultimaContagem = a;
    else if (tipo == "erro")
      r.erros.push_back(linha);
  }
  return r;
}

void conferirArquivoSao(const std::string& banco) {
  EXPECT_EQ(textoDe(banco, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(contarLinhas(
                banco, "SELECT count(*) FROM (SELECT CodCliente FROM tblVencimentos WHERE 1" +
                           std::string(kSoDoPlano) + " GROUP BY CodCliente HAVING count(*) <> 24)"),
            0)
      << "a plan was left with some of its instalments only";
}

void conferirCompromissos(const std::string& banco, const Relato& r) {
  for (long long cliente : r.clientes)
    EXPECT_EQ(contarLinhas(banco, "SELECT count(*) FROM tblClientes WHERE \"Código\"=" +
                                      std::to_string(cliente)),
              1)
        << "client " << cliente << " was reported saved and is gone";
  for (long long cliente : r.planos)
    EXPECT_EQ(contarLinhas(banco, "SELECT count(*) FROM tblVencimentos WHERE CodCliente=" +
                                      std::to_string(cliente) + kSoDoPlano),
              24)
        << "plan of client " << cliente;
  for (const auto& [cliente, quantas] : r.linhasDigitadas)
    EXPECT_GE(contarLinhas(banco,
                           "SELECT count(*) FROM tblVencimentos WHERE Valor = 7 AND "
                           "CodCliente=" +
                               std::to_string(cliente)),
              quantas)
        << "a row typed in the grid for client " << cliente << " was reported saved and is lost";
  for (const auto& [chave, cliente] : r.pagos)
    EXPECT_EQ(contarLinhas(banco,
                           "SELECT Pagou FROM tblVencimentos WHERE rowid=" + std::to_string(chave)),
              1)
        << "payment of instalment " << chave << " was reported saved and is lost";
}

TEST(Concorrencia, UmLeEnquantoOutroEscreveSemBloqueioNemPerda) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  for (int rodada = 0; rodada < 2; ++rodada) {
    // In the second round two writers race each other as well as the reader.
    std::vector<std::unique_ptr<apoio::Processo>> escritores;
    const int quantos = rodada == 0 ? 1 : 2;
    for (int i = 0; i < quantos; ++i)
      escritores.push_back(std::make_unique<apoio::Processo>(std::vector<std::string>{
          TRABALHADOR, banco, "escrever", "300", std::to_string(rodada * 10 + i + 1)}));
    apoio::Processo leitor({TRABALHADOR, banco, "ler", "3000"});

    std::vector<Relato> relatos;
    for (auto& e : escritores) {
      EXPECT_EQ(e->esperar(), 0);
      relatos.push_back(lerRelato(e->linhas()));
    }
    EXPECT_EQ(leitor.esperar(), 0);
    const Relato lido = lerRelato(leitor.linhas());

    EXPECT_TRUE(lido.erros.empty()) << lido.erros.front();
    for (const auto& r : relatos) {
      EXPECT_TRUE(r.erros.empty()) << r.erros.front();
      conferirCompromissos(banco, r);
    }
    conferirArquivoSao(banco);
    // The reader's last refresh came after every writer had finished committing? Not
    // necessarily; but it never sees more than exists, and a fresh look sees them all.
    EXPECT_LE(lido.ultimaContagem, contarLinhas(banco, "SELECT count(*) FROM tblClientes"));
    apoio::Processo olharFinal({TRABALHADOR, banco, "ler", "1"});
    ASSERT_EQ(olharFinal.esperar(), 0);
    EXPECT_EQ(lerRelato(olharFinal.linhas()).ultimaContagem,
              contarLinhas(banco, "SELECT count(*) FROM tblClientes"));
  }
}

TEST(Crash, MortoAQualquerMomentoNaoDeixaPlanoPelaMetadeNemPerdePagamento) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  std::mt19937 sorteio(20261222);
  std::uniform_int_distribution<int> espera(1, 60);
  constexpr int kMortes = 120;
  Relato acumulado;
  for (int morte = 0; morte < kMortes; ++morte) {
    apoio::Processo trabalhador({TRABALHADOR, banco, "escrever", "-1", std::to_string(morte + 1)});
    // Killed while it writes, not while it starts up.
    ASSERT_TRUE(trabalhador.esperarLinha("pronto"));
    std::this_thread::sleep_for(std::chrono::milliseconds(espera(sorteio)));
    trabalhador.matar();
    trabalhador.esperar();
    const Relato r = lerRelato(trabalhador.linhas());
    ASSERT_TRUE(r.erros.empty()) << r.erros.front();
    acumulado.clientes.insert(r.clientes.begin(), r.clientes.end());
    acumulado.planos.insert(r.planos.begin(), r.planos.end());
    acumulado.pagos.insert(r.pagos.begin(), r.pagos.end());
    for (const auto& [cliente, quantas] : r.linhasDigitadas)
      acumulado.linhasDigitadas[cliente] += quantas;
    conferirArquivoSao(banco);
    if (HasFailure()) break;
  }
  conferirCompromissos(banco, acumulado);
  RecordProperty("mortes", kMortes);
  RecordProperty("planos_confirmados", int(acumulado.planos.size()));
  RecordProperty("pagamentos_confirmados", int(acumulado.pagos.size()));
  long long digitadas = 0;
  for (const auto& [cliente, quantas] : acumulado.linhasDigitadas) digitadas += quantas;
  std::printf("mortes: %d, clientes: %zu, planos: %zu, pagamentos: %zu, linhas digitadas: %lld\n",
              kMortes, acumulado.clientes.size(), acumulado.planos.size(), acumulado.pagos.size(),
              digitadas);
}

}  // namespace
