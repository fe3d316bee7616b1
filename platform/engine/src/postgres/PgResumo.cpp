#include "PgResumo.h"

#include <charconv>

#include "Datas.h"
#include "NomesDoResumo.h"
#include "PgEsquema.h"
#include "PgValores.h"

namespace engine::detalhe {
namespace {

// How many groups are handed over between two questions to `continuar`.
constexpr int kGruposPorPergunta = 1000;

using Nomes = NomesDoResumo;

Nomes verificar(PgConexao& c, const PedidoDeResumo& p) {
  return verificarResumo(p, nomeDaTabelaNoServidor(c, p.tabela),
                         nomeDaTabelaNoServidor(c, p.tabelaDoGrupo), c.descricao(),
                         [&c](const std::string& t) { return camposNoServidor(c, t); });
}

struct Sql {
  std::string texto;
  Parametros parametros;

  std::string parametro(std::optional<std::string> valor) {
    parametros.push_back(std::move(valor));
    return "$" + std::to_string(parametros.size());
  }
};

// The range's condition on the date, its bounds as parameters that take the column's type;
// an open end adds nothing. A range open at both ends still leaves out rows without a date,
// unless it takes them (the server's date column holds nothing else that is no day).
std::string naFaixa(Sql& sql, const std::string& data, const FaixaDeDias& f) {
  std::string c = data + " IS NOT NULL";
  if (f.de) c += " AND " + data + " >= " + sql.parametro(textoIsoDoDia(*f.de));
  if (f.ate) c += " AND " + data + " <= " + sql.parametro(textoIsoDoDia(*f.ate));
  if (f.semDia) c = data + " IS NULL OR (" + c + ")";
  return "(" + c + ")";
}

// A yes/no or whole-number filter goes in as a literal: the server plans a statement kept
// across calls without its parameters' values, and then uses an index limited to
// "WHERE field = false" only for a query that says the same in its text.
std::string filtroSql(Sql& sql, const Value& valor) {
  if (auto b = valor.kind() == Value::Kind::Boolean ? valor.toBool() : std::nullopt)
    return *b ? "true" : "false";
  if (valor.kind() == Value::Kind::Integer) return std::to_string(*valor.toInt());
  return sql.parametro(textoDoParametro(valor));
}

Sql sqlDoResumo(const Nomes& n, const PedidoDeResumo& p) {
  Sql sql;
  const std::string data = "v." + entreAspas(n.data.nome);
  const std::string valor = "v." + entreAspas(n.valor.nome);
  // The server's amount column holds amounts or nothing; round() of numeric goes half away
  // from zero, as Moeda::emCentavos.
  const std::string parcela = p.somarEmCentavos ? "round((" + valor + ")::numeric, 2)" : valor;
  std::string agregados, externos = "a.g", exigida;
  for (const Campo& c : n.camposDoGrupo) externos += ", c." + entreAspas(c.nome);
  for (std::size_t i = 0; i < p.faixas.size(); ++i) {
    const std::string k = std::to_string(i);
    const std::string condicao = naFaixa(sql, data, p.faixas[i]);
    const std::string na = " FILTER (WHERE " + condicao + ")";
    agregados += ", count(*)" + na + " AS n" + k + ", sum(" + parcela + ")" + na + " AS s" + k +
                 ", count(*) FILTER (WHERE " + valor + " IS NULL AND " + condicao + ") AS z" + k;
    externos += ", a.n" + k + ", a.s" + k + ", a.z" + k;
    if (p.faixas[i].comMenorDia) {
      agregados += ", min(" + data + ")" + na + " AS m" + k;
      externos += ", a.m" + k;
    }
    if (static_cast<int>(i) == p.faixaExigida) exigida = " HAVING count(*)" + na + " > 0";
  }
  const std::string grupo = "v." + entreAspas(n.grupo.nome);
  sql.texto = "SELECT " + externos + " FROM (SELECT " + grupo + " AS g" + agregados + " FROM " +
              entreAspas(n.tabela) + " AS v WHERE v." + entreAspas(n.filtro.nome) + " = " +
              filtroSql(sql, p.valorDoFiltro) + " GROUP BY " + grupo + exigida + ") AS a JOIN " +
              entreAspas(n.tabelaDoGrupo) + " AS c ON c." + entreAspas(n.chave.nome) +
              " = a.g ORDER BY a.g";
  return sql;
}

// A count as the server sends it, in text: digits only.
std::int64_t contagemDe(const PGresult* r, int linha, int coluna) {
  const char* texto = PQgetvalue(r, linha, coluna);
  std::int64_t n = 0;
  std::from_chars(texto, texto + PQgetlength(r, linha, coluna), n);
  return n;
}

// A sum as the amount it is: exact from a numeric column, rounded to the cent's hundredth
// from a floating one.
Moeda somaDe(const PGresult* r, int linha, int coluna, const Campo& valor) {
  const Value v = lerValor(r, linha, coluna, valor);
  if (auto m = v.toMoeda()) return *m;
  if (auto d = v.toDouble()) return Moeda::deReais(*d).value_or(Moeda{});
  return {};
}

}  // namespace

bool resumirNoServidor(PgConexao& conexao, const PedidoDeResumo& p,
                       const ReceptorDeResumo& receptor, const Continuar& continuar) {
  if (continuar && !continuar()) return false;
  const Nomes n = verificar(conexao, p);
  const Sql sql = sqlDoResumo(n, p);
  const Resultado r = conexao.executarAcompanhado(sql.texto, sql.parametros, continuar);
  if (!r) return false;

  LinhaDeResumo linha;
  linha.faixas.resize(p.faixas.size());
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    if (continuar && i > 0 && i % kGruposPorPergunta == 0 && !continuar()) return false;
    int coluna = 0;
    linha.chave = lerValor(r.get(), i, coluna++, n.grupo);
    linha.campos.clear();
    for (const Campo& c : n.camposDoGrupo)
      linha.campos.push_back(lerValor(r.get(), i, coluna++, c));
    for (std::size_t f = 0; f < p.faixas.size(); ++f) {
      TotalDaFaixa& t = linha.faixas[f];
      t.quantidade = contagemDe(r.get(), i, coluna++);
      t.soma = somaDe(r.get(), i, coluna++, n.valor);
      t.semValor = contagemDe(r.get(), i, coluna++);
      t.menorDia.reset();
      if (p.faixas[f].comMenorDia) {
        if (!PQgetisnull(r.get(), i, coluna))
          t.menorDia = diaDeIso(std::string_view(PQgetvalue(r.get(), i, coluna)));
        ++coluna;
      }
    }
    if (!receptor(linha)) return false;
  }
  return true;
}

}  // namespace engine::detalhe
