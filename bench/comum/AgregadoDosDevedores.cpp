/*
 * Composes the text of one grouped query and the days it compares with, and runs nothing. The
 * inner SELECT totals the unpaid instalments per client, and the outer one adds the client's own
 * columns. Text and parameters grow together, so a placeholder's number is its day's position in
 * the list.
 */
#include "AgregadoDosDevedores.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "dados/Parcelas.h"

namespace bancada {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

std::string iso(sys_days dia) {
  const std::chrono::year_month_day d{dia};
  char t[16];
  std::snprintf(t, sizeof t, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return t;
}

}  // namespace

AgregadoDosDevedores agregadoDosDevedores(Dialeto dialeto, relogio::Instante agora) {
  const sys_days hoje{std::chrono::floor<days>(agora).time_since_epoch()};
  // Asks the program's own rule whether an instalment due today is already overdue, so the ranges
  // start at today or at yesterday.
  const sys_days ultimo =
      dados::estaVencida(engine::Value(engine::Day{hoje}), agora) ? hoje : hoje - days{1};
  // $1 the last overdue day; then each range's first and last day; the oldest range is open.
  AgregadoDosDevedores a;
  const auto p = [&](sys_days dia) {
    a.parametros.push_back(iso(dia));
    return (dialeto == Dialeto::sqlite ? "?" : "$") + std::to_string(a.parametros.size());
  };
  const std::string vencida = "\"dtVencimento\" <= " + p(ultimo);
  const std::string valor =
      dialeto == Dialeto::sqlite ? "round(\"Valor\", 2)" : "round(\"Valor\"::numeric, 2)";
  std::string faixas;
  sys_days ate = ultimo;
  int k = 0;
  // With today 2024-03-15 and yesterday the last overdue day, f0 covers 02-14 to 03-14 and f1
  // covers 01-15 to 02-13. Each range ends the day before the previous one starts, so no day is
  // counted twice.
  for (const int dias : {30, 60, 90, 180}) {
    const std::string de = p(hoje - days{dias});
    const std::string fim = p(ate);
    faixas += ", sum(CASE WHEN \"dtVencimento\" BETWEEN " + de + " AND " + fim + " THEN " + valor +
              " END) AS f" + std::to_string(k++);
    ate = hoje - days{dias + 1};
  }
  faixas += ", sum(CASE WHEN \"dtVencimento\" <= " + p(ate) + " THEN " + valor + " END) AS f4";
  // PostgreSQL does not compare a boolean with 0, so the literal follows the dialect.
  const std::string falso = dialeto == Dialeto::sqlite ? "0" : "false";
  a.sql =
      "SELECT c.\"Código\", c.\"Nome\", c.\"Telefone\", c.\"Cidade\", a.n, a.vencido, a.menor, "
      "a.a_vencer, a.f0, a.f1, a.f2, a.f3, a.f4 FROM (SELECT \"CodCliente\" AS g, ";
  a.sql += "count(*) FILTER (WHERE " + vencida + ") AS n";
  a.sql += ", sum(" + valor + ") FILTER (WHERE " + vencida + ") AS vencido";
  a.sql += ", min(\"dtVencimento\") FILTER (WHERE " + vencida + ") AS menor";
  a.sql += ", sum(" + valor + ") FILTER (WHERE NOT (" + vencida + ")) AS a_vencer" + faixas;
  a.sql += " FROM \"tblVencimentos\" WHERE \"Pagou\" = " + falso + " GROUP BY \"CodCliente\"";
  a.sql += ") AS a JOIN \"tblClientes\" AS c ON c.\"Código\" = a.g";
  // Drops clients who owe only instalments not yet due; a.g settles equal amounts, which keeps the
  // order repeatable.
  a.sql += " WHERE a.n > 0 ORDER BY a.vencido DESC, a.g";
  return a;
}

}  // namespace bancada
