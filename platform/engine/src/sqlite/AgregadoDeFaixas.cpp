/*
 * Adds to SQLite an aggregate that sorts a group's rows into day ranges in one pass, and the
 * functions that read its result. The aggregate takes a date, an amount and the cut days; each row
 * updates one range's count, sum and count of missing amounts, and the group's earliest day. At
 * the end the whole state leaves as a blob, which the readers take as their first argument. Writer
 * and readers share the memory layout of Estado, so a change to it changes both sides.
 */
#include "AgregadoDeFaixas.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Datas.h"
#include "engine/Day.h"
#include "engine/Value.h"

namespace engine::detalhe {
namespace {

// Cuts a statement may give, and so the ranges a group keeps (the one without a day and one
// past the last cut besides).
constexpr int kMaximoDeCortes = 6;
constexpr int kMaximoDeFaixas = kMaximoDeCortes + 2;

// What one group has gathered for one range.
struct Acumulado {
  std::int64_t soma;  // ten-thousandths of the amounts rounded to the centavo, exact
  std::int32_t quantidade;
  std::int32_t semValor;
};

// The group's state, as SQLite keeps it (zeroed at the group's first row) and as the result's
// bytes.
struct Estado {
  std::int32_t faixas;  // 0 until the cuts were read
  std::int32_t temMenorDia;
  // Means something only when temMenorDia is set: the zeroed state would otherwise read as
  // 1970-01-01, a valid day.
  std::int32_t menorDia;
  // In ascending order; only the first faixas - 2 entries are filled.
  std::int32_t cortes[kMaximoDeCortes];
  // Index 0 holds the rows without a day, index 1 the days up to and including the first cut, and
  // index faixas - 1 those after the last cut.
  Acumulado acumulados[kMaximoDeFaixas];
};

// Days counted from 1970-01-01, negative before it: 1969-12-31 gives -1. Plain integers keep the
// state copyable as bytes and the cuts quick to compare.
std::int32_t emDias(Day dia) {
  return static_cast<std::int32_t>(std::chrono::sys_days{dia}.time_since_epoch().count());
}

// The text is fetched before its length, because fetching it may convert the value and change the
// byte count. The view points into SQLite's memory and must not outlive the call.
std::string_view texto(sqlite3_value* x) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(x));
  if (t == nullptr) return {};
  return {t, static_cast<std::size_t>(sqlite3_value_bytes(x))};
}

// The day the stored value holds, as lerColuna reads a date field.
std::optional<std::int32_t> diaDoValor(sqlite3_value* x) {
  if (sqlite3_value_type(x) != SQLITE_TEXT) return std::nullopt;
  const auto dia = diaGuardado(texto(x));
  if (!dia) return std::nullopt;
  return emDias(*dia);
}

// The amount the stored value holds, as lerColuna reads a currency field.
std::optional<Money> valorDoValor(sqlite3_value* x) {
  switch (sqlite3_value_type(x)) {
    case SQLITE_INTEGER:
      return Value(static_cast<std::int64_t>(sqlite3_value_int64(x))).toMoney();
    case SQLITE_FLOAT:
      return Money::fromReais(sqlite3_value_double(x));
    case SQLITE_TEXT:
      return Value(std::string(texto(x))).toMoney();
    default:
      return std::nullopt;
  }
}

// Fills the cuts from the arguments after the date and the amount. The count is checked before any
// argument is read, so too few arguments end in an error. faixas is set last and stays 0 on
// failure. Equal neighbouring cuts are accepted and leave the range between them empty.
bool lerCortes(sqlite3_context* ctx, Estado& e, int argc, sqlite3_value** argv) {
  const int cortes = argc - 2;
  if (cortes < 1 || cortes > kMaximoDeCortes) {
    sqlite3_result_error(ctx, "zel_faixas: de 1 a 6 cortes", -1);
    return false;
  }
  for (int i = 0; i < cortes; ++i) {
    const auto dia = diaDeIso(texto(argv[2 + i]));
    if (!dia || (i > 0 && emDias(*dia) < e.cortes[i - 1])) {
      sqlite3_result_error(ctx, "zel_faixas: cortes são dias ISO em ordem", -1);
      return false;
    }
    e.cortes[i] = emDias(*dia);
  }
  e.faixas = cortes + 2;
  return true;
}

void passo(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* e = static_cast<Estado*>(sqlite3_aggregate_context(ctx, sizeof(Estado)));
  if (e == nullptr) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  // Only the group's first row supplies the cuts; those passed with later rows are not looked at.
  if (e->faixas == 0 && !lerCortes(ctx, *e, argc, argv)) return;
  int faixa = 0;
  if (const std::optional<std::int32_t> dia = diaDoValor(argv[0])) {
    const std::int32_t* cortes = e->cortes;
    const std::int32_t* fim = cortes + (e->faixas - 2);
    // lower_bound finds the first cut not before the day, so a cut belongs to the range it closes.
    // With cuts 2024-01-10 and 2024-01-20, the 10th gives 1, the 11th gives 2 and the 21st gives
    // 3.
    faixa = 1 + static_cast<int>(std::lower_bound(cortes, fim, *dia) - cortes);
    if (!e->temMenorDia || *dia < e->menorDia) {
      e->menorDia = *dia;
      e->temMenorDia = 1;
    }
  }
  Acumulado& a = e->acumulados[faixa];
  ++a.quantidade;
  // Each amount is rounded before it is added, so the sum is that of the rounded amounts. A row
  // without a readable amount still counts in quantidade.
  if (const std::optional<Money> valor = valorDoValor(argv[1]))
    a.soma += valor->roundedToCents().tenThousandths();
  else
    ++a.semValor;
}

void fim(sqlite3_context* ctx) {
  const auto* e = static_cast<const Estado*>(sqlite3_aggregate_context(ctx, 0));
  // Asking for 0 bytes allocates nothing, so a null pointer here means no row was stepped, and the
  // result is NULL.
  if (e == nullptr) {
    sqlite3_result_null(ctx);
    return;
  }
  // SQLite frees the state once the aggregate ends, so the blob has to be a copy.
  sqlite3_result_blob(ctx, e, sizeof(Estado), SQLITE_TRANSIENT);
}

// The result of zel_faixas, read in place: a function's arguments are copies of the column
// already, and the readers are called several times per row.
class Resultado {
 public:
  explicit Resultado(sqlite3_value* x) {
    if (sqlite3_value_type(x) == SQLITE_BLOB &&
        static_cast<std::size_t>(sqlite3_value_bytes(x)) == sizeof(Estado))
      bytes_ = static_cast<const char*>(sqlite3_value_blob(x));
  }
  bool valido() const { return bytes_ != nullptr; }
  template <typename T>
  T ler(std::size_t deslocamento) const {
    // Copied out because a blob's address need not be aligned for T.
    T t;
    std::memcpy(&t, bytes_ + deslocamento, sizeof t);
    return t;
  }
  std::int32_t faixas() const { return ler<std::int32_t>(offsetof(Estado, faixas)); }
  Acumulado acumulado(std::int64_t i) const {
    return ler<Acumulado>(offsetof(Estado, acumulados) +
                          static_cast<std::size_t>(i) * sizeof(Acumulado));
  }

 private:
  const char* bytes_ = nullptr;
};

// Adds one field over the ranges from argv[1] to argv[2], both included and clamped to those that
// exist: with two cuts there are ranges 0 to 3, so asking for 2 to 9 adds 2 and 3. An inverted
// interval gives zero, while a first argument that is not a state blob gives NULL. The total stays
// an integer until the final division.
template <typename T>
void somarFaixas(sqlite3_context* ctx, sqlite3_value** argv, T Acumulado::*campo, bool inReais) {
  const Resultado r(argv[0]);
  if (!r.valido()) {
    sqlite3_result_null(ctx);
    return;
  }
  const sqlite3_int64 de = std::max<sqlite3_int64>(sqlite3_value_int64(argv[1]), 0);
  const sqlite3_int64 ate = std::min<sqlite3_int64>(sqlite3_value_int64(argv[2]), r.faixas() - 1);
  std::int64_t total = 0;
  for (sqlite3_int64 i = de; i <= ate; ++i) total += r.acumulado(i).*campo;
  if (inReais)
    sqlite3_result_double(ctx, static_cast<double>(total) / Money::kScale);
  else
    sqlite3_result_int64(ctx, total);
}

void quantidade(sqlite3_context* ctx, int, sqlite3_value** argv) {
  somarFaixas(ctx, argv, &Acumulado::quantidade, false);
}
void soma(sqlite3_context* ctx, int, sqlite3_value** argv) {
  somarFaixas(ctx, argv, &Acumulado::soma, true);
}
void semValor(sqlite3_context* ctx, int, sqlite3_value** argv) {
  somarFaixas(ctx, argv, &Acumulado::semValor, false);
}

// The earliest day covers the whole group, whatever the range; it is NULL when no row had a day.
void menorDia(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const Resultado r(argv[0]);
  if (!r.valido() || !r.ler<std::int32_t>(offsetof(Estado, temMenorDia))) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto dia = r.ler<std::int32_t>(offsetof(Estado, menorDia));
  const std::string iso = isoDate(Day{std::chrono::sys_days{std::chrono::days{dia}}});
  sqlite3_result_text(ctx, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
}

}  // namespace

int registrarFaixas(sqlite3* db) {
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  // The -1 accepts any number of arguments, which is why lerCortes counts them at run time.
  int rc = sqlite3_create_function_v2(db, "zel_faixas", -1, kFlags, nullptr, nullptr, passo, fim,
                                      nullptr);
  const struct {
    const char* nome;
    int argumentos;
    void (*funcao)(sqlite3_context*, int, sqlite3_value**);
  } leituras[] = {{"zel_faixas_quantidade", 3, quantidade},
                  {"zel_faixas_soma", 3, soma},
                  {"zel_faixas_sem_valor", 3, semValor},
                  {"zel_faixas_menor_dia", 1, menorDia}};
  for (const auto& l : leituras) {
    // After a failure the remaining functions are skipped, and the first error code is the one
    // returned.
    if (rc == SQLITE_OK)
      rc = sqlite3_create_function_v2(db, l.nome, l.argumentos, kFlags, nullptr, l.funcao, nullptr,
                                      nullptr, nullptr);
  }
  return rc;
}

}  // namespace engine::detalhe
