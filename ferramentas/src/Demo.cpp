#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/Day.h"
#include "ferramentas/CriarBanco.h"

namespace ferramentas {
namespace {

using namespace std::chrono;

struct ClienteDemo {
  const char* nome;
  const char* endereco;
  const char* cidade;
  const char* estado;
  const char* cep;
  const char* telefone;
};

// The names carry what the search has to get right: an apostrophe, accented capitals, a
// name in capitals only.
constexpr std::array kClientes{
    ClienteDemo{"Maria D'Ávila", "Rua das Laranjeiras, 45", "Rio de Janeiro", "RJ", "22240-003",
                "(21) 2556-1234"},
    ClienteDemo{"JOÃO DA SILVA", "Av. Sete de Setembro, 1200", "Salvador", "BA", "40060-001",
                "(71) 3321-4567"},
    ClienteDemo{"Conceição Aparecida dos Santos", "Rua Guaicurus, 310", "Belo Horizonte", "MG",
                "30111-060", "(31) 3274-8899"},
    ClienteDemo{"José Antônio Pereira", "Rua XV de Novembro, 88", "Curitiba", "PR", "80020-310",
                "(41) 3222-1010"},
    ClienteDemo{"Ana Luíza Gonçalves", "Rua Oscar Freire, 512, ap. 31", "São Paulo", "SP",
                "01426-001", "(11) 3061-2233"},
    ClienteDemo{"Francisco Xavier de Araújo", "Rua do Sol, 77", "São Luís", "MA", "65020-590",
                "(98) 3232-4455"},
    ClienteDemo{"ÉRICA CONCEIÇÃO", "Travessa Padre Eutíquio, 19", "Belém", "PA", "66023-710",
                "(91) 3241-7788"},
    ClienteDemo{"Luís Fernando Magalhães", "Av. Borges de Medeiros, 1501", "Porto Alegre", "RS",
                "90119-900", "(51) 3228-6677"},
    ClienteDemo{"Antônia de Fátima Brandão", "Rua Barão de Jaguaribe, 230", "Fortaleza", "CE",
                "60115-200", "(85) 3254-3322"},
    ClienteDemo{"Sebastião Ribeiro Lima", "Rua da Aurora, 1020", "Recife", "PE", "50050-000",
                "(81) 3423-9090"},
    ClienteDemo{"Patrícia O'Connor Müller", "Rua Blumenau, 64", "Joinville", "SC", "89204-250",
                "(47) 3433-5151"},
    ClienteDemo{"Raimundo Nonato Sousa", "Av. Frei Serafim, 2280", "Teresina", "PI", "64001-020",
                "(86) 3221-4040"},
};

// A plan of equal monthly instalments; the first `pagas` of them already paid.
struct PlanoDemo {
  int cliente;  // index into kClientes
  int diasAtePrimeira;
  int prestacoes;
  double valor;
  int pagas;
};

constexpr std::array kPlanos{
    PlanoDemo{0, -75, 4, 250.00, 1},   // one paid, two overdue, one due later
    PlanoDemo{1, 0, 3, 333.3333, 0},   // due today (R$ 1.000,00 in three), then later
    PlanoDemo{2, -120, 3, 150.50, 3},  // all paid: not a debtor
    PlanoDemo{3, -10, 2, 89.90, 0},    // overdue, then later
    PlanoDemo{5, 20, 6, 120.00, 0},    // all due later
    PlanoDemo{6, -1, 1, 45.75, 0},     // overdue since yesterday
    PlanoDemo{9, -60, 5, 200.00, 2},   // two paid, the rest from about today on
    PlanoDemo{11, 0, 1, 59.90, 0},     // a single instalment due today
};

// The same day `meses` months on; a day the month lacks becomes its last day (31 Jan + 1 = 28/29
// Feb).
year_month_day somarMeses(year_month_day dia, int meses) {
  year_month_day r = dia.year() / dia.month() / dia.day() + months{meses};
  if (!r.ok()) r = r.year() / r.month() / last;
  return r;
}

double arredondarA4Casas(double reais) { return std::round(reais * 10'000.0) / 10'000.0; }

}  // namespace

void preencherDemo(const std::string& caminho, year_month_day hoje, minutes horaDeAgora) {
  const minutes horaDoPagamentoDeHoje = std::min<minutes>(hours{9} + minutes{30}, horaDeAgora);
  char pagoHoje[24];
  std::snprintf(pagoHoje, sizeof pagoHoje, " %02d:%02d:00",
                static_cast<int>(horaDoPagamentoDeHoje.count() / 60),
                static_cast<int>(horaDoPagamentoDeHoje.count() % 60));
  SQLite::Database db(caminho, SQLite::OPEN_READWRITE);
  db.setBusyTimeout(10'000);
  SQLite::Transaction transacao(db);

  SQLite::Statement inserirCliente(
      db,
      "INSERT INTO tblClientes (Nome, \"Endereço\", Cidade, Estado, CEP, Telefone) "
      "VALUES (?, ?, ?, ?, ?, ?)");
  std::array<std::int64_t, kClientes.size()> codigos{};
  for (std::size_t i = 0; i < kClientes.size(); ++i) {
    const ClienteDemo& c = kClientes[i];
    inserirCliente.bind(1, c.nome);
    inserirCliente.bind(2, c.endereco);
    inserirCliente.bind(3, c.cidade);
    inserirCliente.bind(4, c.estado);
    inserirCliente.bind(5, c.cep);
    inserirCliente.bind(6, c.telefone);
    inserirCliente.exec();
    inserirCliente.reset();
    codigos[i] = db.getLastInsertRowid();
  }

  SQLite::Statement inserirParcela(
      db,
      "INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) "
      "VALUES (?, ?, ?, ?)");
  // Each paid instalment has its payment on record, as the payment window writes it: on its
  // due day, but the last one of the plan that runs up to today was paid this morning, so that
  // the day's cash is not empty.
  SQLite::Statement inserirPagamento(
      db,
      "INSERT INTO tblPagamentos (CodCliente, dtVencimento, Valor, PagoEm) VALUES (?, ?, ?, ?)");
  for (const PlanoDemo& p : kPlanos) {
    const year_month_day primeira{sys_days{hoje} + days{p.diasAtePrimeira}};
    for (int k = 0; k < p.prestacoes; ++k) {
      const std::string vencimento = engine::isoDate(somarMeses(primeira, k));
      inserirParcela.bind(1, codigos[p.cliente]);
      inserirParcela.bind(2, vencimento);
      inserirParcela.bind(3, arredondarA4Casas(p.valor));
      inserirParcela.bind(4, k < p.pagas ? 1 : 0);
      inserirParcela.exec();
      inserirParcela.reset();
      if (k >= p.pagas) continue;
      const bool hojeCedo = &p == &kPlanos[6] && k == p.pagas - 1;
      inserirPagamento.bind(1, codigos[p.cliente]);
      inserirPagamento.bind(2, vencimento);
      inserirPagamento.bind(3, arredondarA4Casas(p.valor));
      inserirPagamento.bind(4,
                            hojeCedo ? engine::isoDate(hoje) + pagoHoje : vencimento + " 10:15:00");
      inserirPagamento.exec();
      inserirPagamento.reset();
    }
  }
  transacao.commit();
}

}  // namespace ferramentas
