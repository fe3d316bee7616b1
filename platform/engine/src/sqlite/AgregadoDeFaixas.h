#pragma once

#include <sqlite3.h>

namespace engine::detalhe {

// The ranges of days of a group in one aggregate, for statements that sum amounts by due date
// (the debtors' report). zel_faixas(data, valor, corte1, ..., corteK), the cuts ISO days in
// ascending order, puts each row in one range: 0 when its date field holds no day, 1 when its
// day is on or before corte1, k when it is after corte(k-1) and on or before corte(k), K+1 when
// it is after corteK. Days and amounts are read as a result set reads a date or a currency
// field ("14/03/2025" is that day, "ontem" none; "1.234,56" is that amount, "abc" none). Its
// result is read with
//   zel_faixas_quantidade(f, de, ate)  how many rows ranges de..ate hold;
//   zel_faixas_soma(f, de, ate)        the exact sum of their amounts, each first rounded to
//                                      the centavo (half away from zero), in reais;
//   zel_faixas_sem_valor(f, de, ate)   how many of them have no amount (not in the sum);
//   zel_faixas_menor_dia(f)            the group's earliest day, an ISO text (NULL: none).
// One call per row does every range: a FILTER per range reads and converts the date and the
// amount again for each. On the 1,000,000-client file the debtors' report through it takes
// 0.62x the same figures in plain SQL with a FILTER or CASE per range (1.60 s against 2.59 s,
// commit 498eeec), reading texts in other forms besides, which the plain statement cannot.
//
// Registers the five functions on a connection; SQLite's result code.
int registrarFaixas(sqlite3* db);

}  // namespace engine::detalhe
