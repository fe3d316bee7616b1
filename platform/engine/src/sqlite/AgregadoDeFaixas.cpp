#include "AgregadoDeFaixas.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "Datas.h"

namespace engine::detalhe {
namespace {

constexpr const char* kTipoDoPonteiro = "zel_faixas";

// What one group has gathered for one range.
struct Acumulado {
  std::int64_t quantidade;
  std::int64_t soma;  // ten-thousandths, exact
  std::int64_t semValor;
  std::int32_t menorDia;
  std::int32_t temMenorDia;
};

// The group's state, as SQLite keeps it (zeroed at the group's first row): the number of
// ranges, then one Acumulado each.
struct Cabecalho {
  std::int64_t faixas;
};

std::size_t tamanho(std::size_t faixas) { return sizeof(Cabecalho) + faixas * sizeof(Acumulado); }

Acumulado* acumulados(void* estado) {
  return reinterpret_cast<Acumulado*>(static_cast<char*>(estado) + sizeof(Cabecalho));
}

std::int32_t emDias(Dia dia) {
  return static_cast<std::int32_t>(std::chrono::sys_days{dia}.time_since_epoch().count());
}

// The day the stored value holds, as lerColuna reads a date field.
std::optional<std::int32_t> diaDoValor(sqlite3_value* x) {
  const int tipo = sqlite3_value_type(x);
  if (tipo == SQLITE_NULL || tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) return std::nullopt;
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(x));
  if (t == nullptr) return std::nullopt;
  const auto dia =
      diaGuardado(std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(x))));
  if (!dia) return std::nullopt;
  return emDias(*dia);
}

// The amount the stored value holds, as lerColuna reads a currency field.
std::optional<Moeda> valorDoValor(sqlite3_value* x) {
  switch (sqlite3_value_type(x)) {
    case SQLITE_INTEGER:
      return Value(static_cast<std::int64_t>(sqlite3_value_int64(x))).toMoeda();
    case SQLITE_FLOAT:
      return Moeda::deReais(sqlite3_value_double(x));
    case SQLITE_TEXT: {
      const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(x));
      if (t == nullptr) return std::nullopt;
      return Value(std::string(t, static_cast<std::size_t>(sqlite3_value_bytes(x)))).toMoeda();
    }
    default:
      return std::nullopt;
  }
}

void passo(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto* faixas =
      static_cast<const FaixasEmDias*>(sqlite3_value_pointer(argv[2], kTipoDoPonteiro));
  if (faixas == nullptr) {
    sqlite3_result_error(ctx, "zel_faixas sem as faixas", -1);
    return;
  }
  void* estado = sqlite3_aggregate_context(ctx, static_cast<int>(tamanho(faixas->size())));
  if (estado == nullptr) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  static_cast<Cabecalho*>(estado)->faixas = static_cast<std::int64_t>(faixas->size());
  Acumulado* a = acumulados(estado);
  const std::optional<std::int32_t> dia = diaDoValor(argv[0]);
  std::optional<Moeda> valor = valorDoValor(argv[1]);
  if (valor && faixas->emCentavos) valor = valor->emCentavos();
  for (std::size_t i = 0; i < faixas->size(); ++i) {
    const FaixaEmDias& f = (*faixas)[i];
    if (dia ? *dia < f.de || *dia > f.ate : !f.semDia) continue;
    ++a[i].quantidade;
    if (valor)
      a[i].soma += valor->dezMilesimos();
    else
      ++a[i].semValor;
    if (dia && (!a[i].temMenorDia || *dia < a[i].menorDia)) {
      a[i].menorDia = *dia;
      a[i].temMenorDia = 1;
    }
  }
}

void fim(sqlite3_context* ctx) {
  void* estado = sqlite3_aggregate_context(ctx, 0);
  if (estado == nullptr) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto n = static_cast<std::size_t>(static_cast<Cabecalho*>(estado)->faixas);
  sqlite3_result_blob(ctx, estado, static_cast<int>(tamanho(n)), SQLITE_TRANSIENT);
}

void temNaFaixa(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const void* blob = sqlite3_value_blob(argv[0]);
  const auto bytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
  const sqlite3_int64 k = sqlite3_value_int64(argv[1]);
  Cabecalho c{};
  if (blob == nullptr || bytes < sizeof c) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  std::memcpy(&c, blob, sizeof c);
  if (k < 0 || k >= c.faixas || bytes < tamanho(static_cast<std::size_t>(c.faixas))) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  Acumulado a{};
  std::memcpy(&a,
              static_cast<const char*>(blob) + sizeof c + static_cast<std::size_t>(k) * sizeof a,
              sizeof a);
  sqlite3_result_int(ctx, a.quantidade > 0 ? 1 : 0);
}

}  // namespace

FaixasEmDias faixasEmDias(const PedidoDeResumo& pedido) {
  FaixasEmDias faixas;
  faixas.emCentavos = pedido.somarEmCentavos;
  for (const FaixaDeDias& f : pedido.faixas) {
    faixas.push_back({f.de ? emDias(*f.de) : std::numeric_limits<std::int32_t>::min(),
                      f.ate ? emDias(*f.ate) : std::numeric_limits<std::int32_t>::max(), f.semDia});
  }
  return faixas;
}

int registrarFaixas(sqlite3* db) {
  int rc = sqlite3_create_function_v2(db, kAgregadoDeFaixas, 3,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, nullptr, passo, fim, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(db, kTemNaFaixa, 2,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    temNaFaixa, nullptr, nullptr, nullptr);
  return rc;
}

int ligarFaixas(sqlite3_stmt* comando, int indice, const FaixasEmDias& faixas) {
  return sqlite3_bind_pointer(comando, indice, const_cast<FaixasEmDias*>(&faixas), kTipoDoPonteiro,
                              nullptr);
}

void lerFaixas(sqlite3_stmt* comando, int coluna, std::vector<TotalDaFaixa>& totais) {
  const std::size_t n = totais.size();
  std::fill(totais.begin(), totais.end(), TotalDaFaixa{});
  const void* blob = sqlite3_column_blob(comando, coluna);
  const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(comando, coluna));
  if (blob == nullptr || bytes < tamanho(n)) return;
  for (std::size_t i = 0; i < n; ++i) {
    Acumulado a{};
    std::memcpy(&a, static_cast<const char*>(blob) + sizeof(Cabecalho) + i * sizeof a, sizeof a);
    totais[i].quantidade = a.quantidade;
    totais[i].soma = Moeda::deDezMilesimos(a.soma);
    totais[i].semValor = a.semValor;
    if (a.temMenorDia)
      totais[i].menorDia = Dia{std::chrono::sys_days{std::chrono::days{a.menorDia}}};
  }
}

}  // namespace engine::detalhe
