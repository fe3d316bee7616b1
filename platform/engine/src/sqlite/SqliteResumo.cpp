#include "SqliteResumo.h"

#include <algorithm>

#include "AgregadoDeFaixas.h"
#include "Comando.h"
#include "Datas.h"
#include "Esquema.h"
#include "NomesDoResumo.h"
#include "TabelaDoArquivo.h"
#include "ValoresSqlite.h"
#include "engine/EngineError.h"

namespace engine::detalhe {
namespace {

using Nomes = NomesDoResumo;

Nomes verificar(const Conexao& c, const PedidoDeResumo& p) {
  return verificarResumo(p, nomeDaTabela(c, p.tabela), nomeDaTabela(c, p.tabelaDoGrupo), "arquivo",
                         [&c](const std::string& t) { return camposDe(c, t); });
}

// A yes/no or whole-number filter goes in as a literal: SQLite uses an index limited to
// "WHERE field = 0" only for a query that says the same in its text.
std::string filtroSql(const Nomes& n, const Value& valor) {
  std::string sql = "v." + entreAspas(n.filtro.nome) + " = ";
  if (auto b = valor.kind() == Value::Kind::Boolean ? valor.toBool() : std::nullopt)
    return sql + (*b ? "1" : "0");
  if (valor.kind() == Value::Kind::Integer) return sql + std::to_string(*valor.toInt());
  return sql + "?";
}

// Stops the statement when `continuar` says so; SQLite calls it every few thousand steps.
int perguntarSeContinua(void* contexto) {
  const auto* continuar = static_cast<const Continuar*>(contexto);
  return (*continuar)() ? 0 : 1;
}

class Acompanhamento {
 public:
  Acompanhamento(sqlite3* db, const Continuar& continuar) : db_(db) {
    if (continuar)
      sqlite3_progress_handler(db_, 20'000, perguntarSeContinua,
                               const_cast<Continuar*>(&continuar));
  }
  ~Acompanhamento() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }

 private:
  sqlite3* db_;
};

// An index that begins with the group, the date and the amount and holds the filter's field:
// read alone, in group order, it answers the whole subquery. Without statistics (a file
// nobody ran ANALYZE on) SQLite would rather take any index with the filter's field first and
// sort, so the statement names it.
std::string indiceCobridor(const Conexao& c, const Nomes& n) {
  const auto lista = c.preparar("SELECT name FROM pragma_index_list(?1)");
  sqlite3_bind_text(lista.get(), 1, n.tabela.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(lista.get()) == SQLITE_ROW) {
    const std::string indice = reinterpret_cast<const char*>(sqlite3_column_text(lista.get(), 0));
    const auto colunas = c.preparar("SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
    sqlite3_bind_text(colunas.get(), 1, indice.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> nomes;
    while (sqlite3_step(colunas.get()) == SQLITE_ROW) {
      const unsigned char* nome = sqlite3_column_text(colunas.get(), 0);
      nomes.push_back(nome ? reinterpret_cast<const char*>(nome) : "");
    }
    if (nomes.size() >= 3 && nomes[0] == n.grupo.nome && nomes[1] == n.data.nome &&
        nomes[2] == n.valor.nome &&
        std::find(nomes.begin(), nomes.end(), n.filtro.nome) != nomes.end())
      return indice;
  }
  return {};
}

std::string sqlDoResumo(const Conexao& conexao, const PedidoDeResumo& p,
                        const std::string& indice) {
  const Nomes n = verificar(conexao, p);
  // ?1 is the ranges (ligarFaixas); a filter that is not a literal is ?2.
  const std::string faixas = std::string(kAgregadoDeFaixas) + "(v." + entreAspas(n.data.nome) +
                             ", v." + entreAspas(n.valor.nome) + ", ?1)";
  std::string sql = "SELECT a.g";
  for (const Campo& c : n.camposDoGrupo) sql += ", c." + entreAspas(c.nome);
  sql += ", a.f FROM (SELECT v." + entreAspas(n.grupo.nome) + " AS g, " + faixas + " AS f FROM " +
         entreAspas(n.tabela) + " AS v" +
         (indice.empty() ? std::string() : " INDEXED BY " + entreAspas(indice)) + " WHERE " +
         filtroSql(n, p.valorDoFiltro) + " GROUP BY v." + entreAspas(n.grupo.nome);
  if (p.faixaExigida >= 0)
    sql += " HAVING " + std::string(kTemNaFaixa) + "(f, " + std::to_string(p.faixaExigida) + ")";
  // CROSS JOIN keeps the groups as the outer loop: each looks its row up by key, rather than
  // the whole group table being read.
  sql += ") AS a CROSS JOIN " + entreAspas(n.tabelaDoGrupo) + " AS c ON c." +
         entreAspas(n.chave.nome) + " = a.g";
  return sql;
}

}  // namespace

bool resumir(Conexao& conexao, const PedidoDeResumo& p, const ReceptorDeResumo& receptor,
             const Continuar& continuar) {
  if (continuar && !continuar()) return false;
  const Nomes n = verificar(conexao, p);
  Comando comando;
  if (const std::string indice = indiceCobridor(conexao, n); !indice.empty()) {
    // A partial index over other rows than the filter's cannot serve: SQLite refuses the
    // statement, and it is made again without the name.
    try {
      comando = conexao.preparar(sqlDoResumo(conexao, p, indice));
    } catch (const EngineError&) {
    }
  }
  if (!comando) comando = conexao.preparar(sqlDoResumo(conexao, p, {}));
  sqlite3_stmt* s = comando.get();
  const FaixasEmDias faixas = faixasEmDias(p);
  ligarFaixas(s, 1, faixas);
  if (std::string filtro = filtroSql(n, p.valorDoFiltro); filtro.back() == '?')
    ligar(s, 2, p.valorDoFiltro);

  Acompanhamento acompanhamento(conexao.db(), continuar);
  LinhaDeResumo linha;
  linha.faixas.resize(p.faixas.size());
  for (;;) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return true;
    if (rc == SQLITE_INTERRUPT) return false;
    if (rc != SQLITE_ROW) conexao.falhar(rc);
    int coluna = 0;
    linha.chave = lerColuna(s, coluna++, n.grupo);
    linha.campos.clear();
    for (const Campo& c : n.camposDoGrupo) linha.campos.push_back(lerColuna(s, coluna++, c));
    lerFaixas(s, coluna, linha.faixas);
    for (std::size_t i = 0; i < p.faixas.size(); ++i)
      if (!p.faixas[i].comMenorDia) linha.faixas[i].menorDia.reset();
    if (!receptor(linha)) return false;
  }
}

std::string sqlDoResumo(const Conexao& conexao, const PedidoDeResumo& pedido) {
  return sqlDoResumo(conexao, pedido, indiceCobridor(conexao, verificar(conexao, pedido)));
}

}  // namespace engine::detalhe
