// Two copies of the program on one file, and a copy killed at random moments: nothing committed
// may be lost, no plan may be left half written, and the file must stay sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "Fixture.h"
#include "Processo.h"
#include "ServidorDeTeste.h"
#include "dados/Atualizacao.h"
#include "dados/Esquema.h"
#include "engine/Database.h"
#include "ferramentas/CriarBanco.h"

namespace {

using apoio::contarLinhas;
using apoio::textoDe;

// A plan's instalments are of R$ 4,1667 (100 / 24); a row the worker types in the grid is of
// R$ 7,00, so that the two are told apart.
constexpr const char* kSoDoPlano = " AND \"Valor\" <> 7";

struct Relato {
  std::set<long long> clientes, planos;
  std::map<long long, long long> linhasDigitadas;  // client -> rows typed in the grid
  std::map<long long, long long> pagos;            // key of the instalment -> client
  std::map<long long, long long> estornos;         // code of the payment -> client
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
    else if (tipo == "estorno")
      r.estornos[b] = a;
    else if (tipo == "contagem")
      r.ultimaContagem = a;
    else if (tipo == "erro")
      r.erros.push_back(linha);
  }
  return r;
}

void conferirArquivoSao(const std::string& banco) {
  if (!engine::isServer(banco)) {
    EXPECT_EQ(textoDe(banco, "PRAGMA integrity_check"), "ok");
  }
  EXPECT_EQ(
      contarLinhas(
          banco, "SELECT count(*) FROM (SELECT \"CodCliente\" FROM \"tblVencimentos\" WHERE TRUE" +
                     std::string(kSoDoPlano) +
                     " GROUP BY \"CodCliente\" HAVING count(*) <> 24) AS p"),
      0)
      << "a plan was left with some of its instalments only";
  // Every instalment is paid through the record and undone through it: each client has as
  // many paid instalments as payments standing, so no Pagou went without its record.
  EXPECT_EQ(
      contarLinhas(
          banco,
          "SELECT count(*) FROM \"tblClientes\" c WHERE (SELECT count(*) FROM "
          "\"tblVencimentos\" v WHERE v.\"CodCliente\" = c.\"Código\" AND v.\"Pagou\" = TRUE) <> "
          "(SELECT count(*) FROM \"tblPagamentos\" p WHERE p.\"CodCliente\" = "
          "c.\"Código\" AND p.\"EstornadoEm\" IS NULL)"),
      0)
      << "a payment or an undo was left half written";
}

void conferirCompromissos(const std::string& banco, const Relato& r) {
  for (long long cliente : r.clientes)
    EXPECT_EQ(contarLinhas(banco, "SELECT count(*) FROM \"tblClientes\" WHERE \"Código\"=" +
                                      std::to_string(cliente)),
              1)
        << "client " << cliente << " was reported saved and is gone";
  for (long long cliente : r.planos)
    EXPECT_EQ(contarLinhas(banco, "SELECT count(*) FROM \"tblVencimentos\" WHERE \"CodCliente\"=" +
                                      std::to_string(cliente) + kSoDoPlano),
              24)
        << "plan of client " << cliente;
  for (const auto& [cliente, quantas] : r.linhasDigitadas)
    EXPECT_GE(contarLinhas(banco,
                           "SELECT count(*) FROM \"tblVencimentos\" WHERE \"Valor\" = 7 AND "
                           "\"CodCliente\"=" +
                               std::to_string(cliente)),
              quantas)
        << "a row typed in the grid for client " << cliente << " was reported saved and is lost";
  for (const auto& [codigo, cliente] : r.estornos)
    EXPECT_EQ(
        contarLinhas(banco,
                     "SELECT count(*) FROM \"tblPagamentos\" WHERE \"EstornadoEm\" IS NOT NULL AND "
                     "\"Código\"=" +
                         std::to_string(codigo)),
        1)
        << "undo of payment " << codigo << " was reported saved and is lost";
  // An undo reopens one of a client's identical instalments, not necessarily the one paid;
  // the worker undoes only even clients' payments, and the counts above check those.
  for (const auto& [chave, cliente] : r.pagos) {
    if (cliente % 2 == 0) continue;
    EXPECT_EQ(contarLinhas(banco, "SELECT \"Pagou\" FROM \"tblVencimentos\" WHERE rowid=" +
                                      std::to_string(chave)),
              1)
        << "payment of instalment " << chave << " was reported saved and is lost";
  }
}

TEST(Concorrencia, UmLeEnquantoOutroEscreveSemBloqueioNemPerda) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  const std::string naPasta = pasta.arquivo("zelmora.mdb");  // the workers' store is beside it
  for (int rodada = 0; rodada < 2; ++rodada) {
    // In the second round two writers race each other as well as the reader.
    std::vector<std::unique_ptr<apoio::Processo>> escritores;
    const int quantos = rodada == 0 ? 1 : 2;
    for (int i = 0; i < quantos; ++i)
      escritores.push_back(std::make_unique<apoio::Processo>(std::vector<std::string>{
          TRABALHADOR, naPasta, "escrever", "300", std::to_string(rodada * 10 + i + 1)}));
    apoio::Processo leitor({TRABALHADOR, naPasta, "ler", "3000"});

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
      long long digitadas = 0;
      for (const auto& [cliente, quantas] : r.linhasDigitadas) digitadas += quantas;
      std::printf("rodada %d: %zu clientes, %zu planos, %zu pagamentos, %lld linhas digitadas\n",
                  rodada + 1, r.clientes.size(), r.planos.size(), r.pagos.size(), digitadas);
    }
    conferirArquivoSao(banco);
    // The reader's last refresh came after every writer had finished committing? Not
    // necessarily; but it never sees more than exists, and a fresh look sees them all.
    EXPECT_LE(lido.ultimaContagem, contarLinhas(banco, "SELECT count(*) FROM \"tblClientes\""));
    apoio::Processo olharFinal({TRABALHADOR, naPasta, "ler", "1"});
    ASSERT_EQ(olharFinal.esperar(), 0);
    EXPECT_EQ(lerRelato(olharFinal.linhas()).ultimaContagem,
              contarLinhas(banco, "SELECT count(*) FROM \"tblClientes\""));
  }
}

TEST(Crash, MortoAQualquerMomentoNaoDeixaPlanoNemPagamentoNemEstornoPelaMetade) {
  apoio::PastaTemporaria pasta;
  const std::string banco = apoio::criarBancoVazio(pasta);
  const std::string naPasta = pasta.arquivo("zelmora.mdb");
  std::mt19937 sorteio(20261222);
  // Long enough for several operations through the windows, even on a loaded machine; short
  // enough that most kills land inside one.
  std::uniform_int_distribution<int> espera(1, 200);
  constexpr int kMortes = 120;
  Relato acumulado;
  for (int morte = 0; morte < kMortes; ++morte) {
    apoio::Processo trabalhador(
        {TRABALHADOR, naPasta, "escrever", "-1", std::to_string(morte + 1)});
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
    acumulado.estornos.insert(r.estornos.begin(), r.estornos.end());
    conferirArquivoSao(banco);
    if (HasFailure()) break;
  }
  conferirCompromissos(banco, acumulado);
  RecordProperty("mortes", kMortes);
  RecordProperty("planos_confirmados", int(acumulado.planos.size()));
  RecordProperty("pagamentos_confirmados", int(acumulado.pagos.size()));
  RecordProperty("estornos_confirmados", int(acumulado.estornos.size()));
  long long digitadas = 0;
  for (const auto& [cliente, quantas] : acumulado.linhasDigitadas) digitadas += quantas;
  std::printf(
      "mortes: %d, clientes: %zu, planos: %zu, pagamentos: %zu, estornos: %zu, linhas "
      "digitadas: %lld\n",
      kMortes, acumulado.clientes.size(), acumulado.planos.size(), acumulado.pagos.size(),
      acumulado.estornos.size(), digitadas);
}

// Two copies of the program started at once on one old file: one upgrades it, the other waits
// for that (however short a write's busy timeout, here 50 ms) and starts on the upgraded file.
TEST(Concorrencia, DuasCopiasNoArquivoVelhoUmaAtualizaAOutraEspera) {
  if (apoio::noServidor()) GTEST_SKIP() << apoio::kSoDoOutroArmazem << "atualiza um arquivo";
  apoio::PastaTemporaria pasta;
  const std::string modelo = pasta.arquivo("modelo.mdb");
  ferramentas::criarBanco(modelo);
  apoio::executarSql(
      modelo,
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
      "INSERT INTO \"tblClientes\" (\"Nome\", \"Cidade\") SELECT 'Cliente ' || i, 'Cidade' FROM n;"
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
      "INSERT INTO \"tblVencimentos\" SELECT i / 10 + 1, date('2025-01-10', '+' || (i % 10) || "
      "' months'), 10 + i % 7, i % 3 = 0 FROM n;"
      "DROP TABLE \"tblPagamentos\"; DROP INDEX ixVencimentosPagouVencimento;"
      "DROP INDEX ixVencimentosEmAbertoPorCliente;"
      "DELETE FROM sqlite_sequence WHERE name = 'tblPagamentos'; PRAGMA user_version = 0;");
  const std::string kSoma =
      "SELECT (SELECT count(*) || ':' || total(rowid * \"Valor\") || ':' || total(\"Pagou\") FROM "
      "\"tblVencimentos\") || ':' || (SELECT count(*) || ':' || total(length(\"Nome\")) FROM "
      "\"tblClientes\")";
  const std::string soma = textoDe(modelo, kSoma);
  const std::string banco = pasta.arquivo("zelmora.mdb");
  const std::string nova = "versao " + std::to_string(dados::kVersaoDoEsquema);
  ::setenv("ZELMORA_ESPERA_DO_ARQUIVO_MS", "50", 1);
  for (int vez = 0; vez < 5 && !HasFailure(); ++vez) {
    for (const auto& e : std::filesystem::directory_iterator(pasta.caminho()))
      if (e.path().filename() != "modelo.mdb") std::filesystem::remove_all(e.path());
    std::filesystem::copy_file(modelo, banco);
    apoio::Processo primeira({TRABALHADOR, banco, "atualizar", "1"});
    apoio::Processo segunda({TRABALHADOR, banco, "atualizar", "1"});
    std::multiset<std::string> versoes;
    for (apoio::Processo* copia : {&primeira, &segunda}) {
      EXPECT_EQ(copia->esperar(), 0);
      for (const std::string& linha : copia->linhas()) versoes.insert(linha);
    }
    // The version each found when its turn came: one upgraded the file, the other found it so.
    EXPECT_EQ(versoes, (std::multiset<std::string>{"versao 0", nova}));
    EXPECT_EQ(textoDe(banco, "PRAGMA user_version"), std::to_string(dados::kVersaoDoEsquema));
    EXPECT_EQ(textoDe(banco, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(textoDe(banco, kSoma), soma);
  }
  ::unsetenv("ZELMORA_ESPERA_DO_ARQUIVO_MS");
}

// An old file (version 0, or version 1 with payments) brought up to date by a copy of the
// program killed at any moment: the file is sound and either all old or all new, with the same
// rows; a copy beside it, if there is one under its final name, is complete and of the old
// version.
TEST(Crash, AtualizacaoMortaAQualquerMomentoDeixaArquivoVelhoOuNovo) {
  if (apoio::noServidor()) GTEST_SKIP() << apoio::kSoDoOutroArmazem << "atualiza um arquivo";
  const std::string kClientesEParcelas =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
      "INSERT INTO \"tblClientes\" (\"Nome\", \"Cidade\") SELECT 'Cliente ' || i, 'Cidade' FROM n;"
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
      "INSERT INTO \"tblVencimentos\" SELECT i / 10 + 1, date('2025-01-10', '+' || (i % 10) || "
      "' months'), 10 + i % 7, i % 3 = 0 FROM n;";
  const struct {
    const char* nome;
    std::string sql;  // after the creation tool's newest schema and the rows above
    const char* versao;
  } origens[] = {
      {"versão 0",
       "DROP TABLE \"tblPagamentos\"; DROP INDEX ixVencimentosPagouVencimento;"
       "DROP INDEX ixVencimentosEmAbertoPorCliente;"
       "DELETE FROM sqlite_sequence WHERE name = 'tblPagamentos'; PRAGMA user_version = 0;",
       "0"},
      {"versão 1",
       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29999) "
       "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", \"PagoEm\") "
       "SELECT i / 3 + 1, "
       "'2025-01-10', 10 + i % 7, '2025-01-11 10:00:00' FROM n;"
       "ALTER TABLE \"tblPagamentos\" DROP COLUMN \"Multa\"; ALTER TABLE \"tblPagamentos\" DROP "
       "COLUMN \"Juros\";"
       "ALTER TABLE \"tblPagamentos\" DROP COLUMN \"Forma\"; PRAGMA user_version = 1;",
       "1"},
  };
  const std::string kSoma =
      "SELECT (SELECT count(*) || ':' || total(rowid * \"Valor\") || ':' || total(\"Pagou\") FROM "
      "\"tblVencimentos\") || ':' || (SELECT count(*) || ':' || total(length(\"Nome\")) FROM "
      "\"tblClientes\")";
  const std::string kPagamentos =
      "SELECT count(*) || ':' || total(\"Código\" * \"Valor\") FROM \"tblPagamentos\"";
  // What each version adds: version 1 its table and indexes, version 2 the payment's fields.
  const std::string kObjetosNovos =
      "SELECT (SELECT count(*) FROM sqlite_master WHERE name IN ('tblPagamentos', "
      "'ixPagamentosCliente', 'ixPagamentosPagoEm', 'ixVencimentosPagouVencimento', "
      "'ixVencimentosEmAbertoPorCliente')) || ':' || (SELECT count(*) FROM "
      "pragma_table_info('tblPagamentos') WHERE name IN ('Multa', 'Juros', 'Forma'))";
  const std::string kVersaoNova = std::to_string(dados::kVersaoDoEsquema);
  for (const auto& origem : origens) {
    SCOPED_TRACE(origem.nome);
    apoio::PastaTemporaria pasta;
    const std::string modelo = pasta.arquivo("modelo.mdb");
    ferramentas::criarBanco(modelo);
    apoio::executarSql(modelo, kClientesEParcelas + origem.sql);
    const std::string soma = textoDe(modelo, kSoma);
    const bool comPagamentos = std::string(origem.versao) != "0";
    const std::string pagamentos = comPagamentos ? textoDe(modelo, kPagamentos) : "";
    const std::string objetosAntigos = textoDe(modelo, kObjetosNovos);
    const std::string banco = pasta.arquivo("zelmora.mdb");
    const std::string copia = dados::caminhoDaCopiaAntesDaVersao(banco, dados::kVersaoDoEsquema);
    const auto recomecar = [&] {
      for (const auto& e : std::filesystem::directory_iterator(pasta.caminho()))
        if (e.path().filename() != "modelo.mdb") std::filesystem::remove_all(e.path());
      std::filesystem::copy_file(modelo, banco);
    };

    // How long a whole upgrade takes here, so the kills fall all over it.
    recomecar();
    const auto inicio = std::chrono::steady_clock::now();
    {
      apoio::Processo inteiro({TRABALHADOR, banco, "atualizar", "1"});
      ASSERT_EQ(inteiro.esperar(), 0);
    }
    const auto duracao = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - inicio);
    ASSERT_EQ(textoDe(banco, "PRAGMA user_version"), kVersaoNova);
    const std::string objetosDaVersaoNova = textoDe(banco, kObjetosNovos);
    ASSERT_EQ(objetosDaVersaoNova, "5:3");

    std::mt19937 sorteio(20261223);
    std::uniform_int_distribution<long> espera(0, duracao.count());
    constexpr int kMortes = 30;
    int novos = 0;
    for (int morte = 0; morte < kMortes && !HasFailure(); ++morte) {
      recomecar();
      apoio::Processo trabalhador({TRABALHADOR, banco, "atualizar", "1"});
      std::this_thread::sleep_for(std::chrono::microseconds(espera(sorteio)));
      trabalhador.matar();
      trabalhador.esperar();

      EXPECT_EQ(textoDe(banco, "PRAGMA integrity_check"), "ok");
      EXPECT_EQ(textoDe(banco, kSoma), soma);
      const std::string versao = textoDe(banco, "PRAGMA user_version");
      if (versao == kVersaoNova) {
        ++novos;
        EXPECT_EQ(textoDe(banco, kObjetosNovos), objetosDaVersaoNova);
      } else {
        EXPECT_EQ(versao, origem.versao);
        EXPECT_EQ(textoDe(banco, kObjetosNovos), objetosAntigos);
      }
      if (comPagamentos) {
        EXPECT_EQ(textoDe(banco, kPagamentos), pagamentos);
      }
      if (std::filesystem::exists(copia)) {
        EXPECT_EQ(textoDe(copia, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(textoDe(copia, "PRAGMA user_version"), origem.versao);
        EXPECT_EQ(textoDe(copia, kSoma), soma);
      }
    }
    RecordProperty(std::string("mortes_na_atualizacao_") + origem.versao, kMortes);
    std::printf("atualização da %s: %lld us inteira, %d mortes, %d já na versão nova\n",
                origem.nome, static_cast<long long>(duracao.count()), kMortes, novos);
  }
}

}  // namespace
