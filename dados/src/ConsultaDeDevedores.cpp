#include "dados/ConsultaDeDevedores.h"

#include <array>
#include <chrono>

namespace dados {
namespace {

using engine::Day;
using std::chrono::days;
using std::chrono::sys_days;

// ?1 to ?5 ($1 to $5) are the last due days of the ranges, oldest first: more than 180 days
// late, 91 to 180, 61 to 90, 31 to 60, and the last overdue day. The file's due dates and
// amounts may be texts in other forms (a hand-made file): zel_faixas (registered by the file
// store on its connections) reads each as the register does, once per row for every range,
// and puts the rows without a readable day in range 0, after the last cut in range 6. Every
// %FAIXAS% is the same call, which SQLite works out once per client. The index holds every
// field the subquery reads, in client order: read alone, no sort. Without statistics SQLite
// would rather take another index and sort, so the statement names it. CROSS JOIN keeps the
// clients with an overdue instalment as the outer loop, each looked up by its key, rather
// than the whole client table read. "Pagou = 0" in the text: only then may SQLite use an
// index limited to the open instalments.
constexpr const char* kNoArquivo = R"sql(
SELECT c."Código", c."Nome", c."Telefone", c."Cidade",
       a.vencidas, a.vencido, a.sem_valor, a.menor, a.a_vencer,
       a.f0, a.f1, a.f2, a.f3, a.f4, a.sem_data, a.valor_sem_data
FROM (SELECT v."CodCliente" AS g,
             zel_faixas_quantidade(%FAIXAS%, 0, 5) AS vencidas,
             zel_faixas_soma(%FAIXAS%, 0, 5) AS vencido,
             zel_faixas_sem_valor(%FAIXAS%, 0, 5) AS sem_valor,
             zel_faixas_menor_dia(%FAIXAS%) AS menor,
             zel_faixas_soma(%FAIXAS%, 6, 6) AS a_vencer,
             zel_faixas_soma(%FAIXAS%, 5, 5) AS f0,
             zel_faixas_soma(%FAIXAS%, 4, 4) AS f1,
             zel_faixas_soma(%FAIXAS%, 3, 3) AS f2,
             zel_faixas_soma(%FAIXAS%, 2, 2) AS f3,
             zel_faixas_soma(%FAIXAS%, 1, 1) AS f4,
             zel_faixas_quantidade(%FAIXAS%, 0, 0) AS sem_data,
             zel_faixas_soma(%FAIXAS%, 0, 0) AS valor_sem_data
      FROM "tblVencimentos" AS v %INDICE%
      WHERE v."Pagou" = 0
      GROUP BY v."CodCliente"
      HAVING vencidas > 0) AS a
CROSS JOIN "tblClientes" AS c ON c."Código" = a.g
)sql";
constexpr const char* kFaixasDoArquivo =
    "zel_faixas(v.\"dtVencimento\", v.\"Valor\", ?1, ?2, ?3, ?4, ?5)";
constexpr const char* kIndiceDoArquivo = "INDEXED BY \"ixVencimentosEmAbertoPorCliente\"";

// The server's due dates are dates or null, its amounts numeric or null.
constexpr const char* kNoServidor = R"sql(
SELECT c."Código", c."Nome", c."Telefone", c."Cidade",
       a.vencidas, a.vencido, a.sem_valor, a.menor, a.a_vencer,
       a.f0, a.f1, a.f2, a.f3, a.f4, a.sem_data, a.valor_sem_data
FROM (SELECT v."CodCliente" AS g,
             count(*) FILTER (WHERE v."dtVencimento" IS NULL OR v."dtVencimento" <= $5) AS vencidas,
             sum(round(v."Valor", 2))
               FILTER (WHERE v."dtVencimento" IS NULL OR v."dtVencimento" <= $5) AS vencido,
             count(*) FILTER (WHERE v."Valor" IS NULL
                                AND (v."dtVencimento" IS NULL OR v."dtVencimento" <= $5)) AS sem_valor,
             min(v."dtVencimento") AS menor,
             sum(round(v."Valor", 2)) FILTER (WHERE v."dtVencimento" > $5) AS a_vencer,
             sum(round(v."Valor", 2))
               FILTER (WHERE v."dtVencimento" > $4 AND v."dtVencimento" <= $5) AS f0,
             sum(round(v."Valor", 2))
               FILTER (WHERE v."dtVencimento" > $3 AND v."dtVencimento" <= $4) AS f1,
             sum(round(v."Valor", 2))
               FILTER (WHERE v."dtVencimento" > $2 AND v."dtVencimento" <= $3) AS f2,
             sum(round(v."Valor", 2))
               FILTER (WHERE v."dtVencimento" > $1 AND v."dtVencimento" <= $2) AS f3,
             sum(round(v."Valor", 2)) FILTER (WHERE v."dtVencimento" <= $1) AS f4,
             count(*) FILTER (WHERE v."dtVencimento" IS NULL) AS sem_data,
             sum(round(v."Valor", 2)) FILTER (WHERE v."dtVencimento" IS NULL) AS valor_sem_data
      FROM "tblVencimentos" AS v
      WHERE v."Pagou" = false
      GROUP BY v."CodCliente"
      HAVING count(*) FILTER (WHERE v."dtVencimento" IS NULL OR v."dtVencimento" <= $5) > 0) AS a
JOIN "tblClientes" AS c ON c."Código" = a.g
)sql";

// Upper ends of the days-late ranges: 0-30, 31-60, 61-90, 91-180, above.
constexpr std::array<int, 4> kAteDias = {30, 60, 90, 180};

bool temOIndice(engine::Database& banco) {
  bool tem = false;
  banco.query("SELECT 1 FROM pragma_index_list('tblVencimentos') WHERE name = ?1",
              {engine::Value("ixVencimentosEmAbertoPorCliente")}, [&tem](engine::Row&) {
                tem = true;
                return false;
              });
  return tem;
}

}  // namespace

ConsultaDeDevedores consultaDeDevedores(engine::Database& banco, Day ultimoDiaVencido, Day hoje) {
  ConsultaDeDevedores c;
  for (auto ate = kAteDias.rbegin(); ate != kAteDias.rend(); ++ate)
    c.valores.emplace_back(Day{sys_days{hoje} - days{*ate + 1}});
  c.valores.emplace_back(ultimoDiaVencido);
  if (banco.sqlDialect() == engine::SqlDialect::postgresql) {
    c.sql = kNoServidor;
    return c;
  }
  c.sql = kNoArquivo;
  const auto trocar = [&c](const std::string& marca, const std::string& por) {
    for (auto i = c.sql.find(marca); i != std::string::npos; i = c.sql.find(marca, i + por.size()))
      c.sql.replace(i, marca.size(), por);
  };
  trocar("%FAIXAS%", kFaixasDoArquivo);
  trocar("%INDICE%", temOIndice(banco) ? kIndiceDoArquivo : "");
  return c;
}

}  // namespace dados
