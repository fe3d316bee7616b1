#include "PgRecordset.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Conversao.h"
#include "PgValores.h"

namespace engine::detalhe {
namespace {

// Enough for the rows a grid shows at once and a screen's scroll either way.
constexpr std::size_t kLinhasEspiadas = 128;
// A query's first rows come with its keys (a client's open instalments, mostly few).
constexpr std::size_t kLinhasLidasAdiante = 16;
// A whole table's keys are read in pages of this many: a few MB of libpq's result at a time.
constexpr int kChavesPorPagina = 65536;

std::int64_t chaveBinaria(const PGresult* r, int linha) {
  const auto* b = reinterpret_cast<const unsigned char*>(PQgetvalue(r, linha, 0));
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
  return static_cast<std::int64_t>(v);
}

// The keys are distinct whole numbers from the first to the last: room for every one between
// them is asked for at once, so that the set never moves (twice its room) while it fills. What
// gaps leave unwritten is address space only, never resident; a range past this cap grows as
// it must.
std::size_t lugaresParaAsChaves(std::int64_t primeira, std::int64_t ultima) {
  constexpr std::uint64_t kTeto = std::uint64_t{1} << 24;
  const std::uint64_t entre =
      static_cast<std::uint64_t>(ultima) - static_cast<std::uint64_t>(primeira);
  return static_cast<std::size_t>(std::min(entre, kTeto - 1) + 1);
}

std::int64_t chaveEmTexto(const PGresult* r, int linha, int coluna = 0) {
  return std::strtoll(PQgetvalue(r, linha, coluna), nullptr, 10);
}

}  // namespace

PgRecordset::PgRecordset(std::shared_ptr<PgConexao> conexao, std::shared_ptr<const Tabela> tabela,
                         const std::optional<Condition>& condicao)
    : RecordsetPorChaves(std::move(tabela)),
      conexao_(std::move(conexao)),
      condicao_(condicao),
      ehConsulta_(condicao.has_value()) {
  if (condicao) {
    filtro_ = compilarParaServidor(*condicao, *tabela_, 1);  // a wrong field name fails here
    fonte_ = filtro_.nunca ? SqlDoServidor{"FALSE", {}} : filtro_.sql;  // a set to add rows to
  }
  sqlDaLinha_ = "SELECT " + colunas() + " FROM " + entreAspas(tabela_->nome) + " WHERE " +
                tabela_->colunaRowid + " = $1";
  if (!ehConsulta_) {
    abrirSemChaves();
    return;
  }
  lerChaves();
  if (!chaves_.empty()) {
    lugar_ = Lugar::Linha;
    posicao_ = 0;
  }
}

// One round trip: the first row's key and fields and the last key. A table that cannot be
// read fails here, at opening, as an eager opening would.
void PgRecordset::abrirSemChaves() {
  const std::string tabela = entreAspas(tabela_->nome);
  const std::string& chave = tabela_->colunaRowid;
  const Resultado r = conexao_->executar("SELECT " + chave + ", " + colunas() + ", (SELECT max(" +
                                         chave + ") FROM " + tabela + ") FROM " + tabela +
                                         " ORDER BY " + chave + " LIMIT 1");
  if (PQntuples(r.get()) == 0) return;  // empty when opened: no keys to read later
  primeiraChave_ = chaveEmTexto(r.get(), 0);
  ultimaChave_ = chaveEmTexto(r.get(), 0, PQnfields(r.get()) - 1);
  chaveLida_ = primeiraChave_;
  linhaLida_ = linhaDe(r.get(), 0, 1);
  chavesLidas_ = false;
  lugar_ = Lugar::Linha;
  posicao_ = 0;
}

void PgRecordset::garantirChaves() const {
  if (chavesLidas_) return;
  lerChaves();
}

std::string PgRecordset::colunas() const {
  std::string s;
  for (std::size_t i = 0; i < tabela_->campos.size(); ++i) {
    if (i) s += ", ";
    s += entreAspas(tabela_->campos[i].nome);
  }
  return s.empty() ? tabela_->colunaRowid : s;
}

std::string PgRecordset::ondeDaFonte() const {
  return ehConsulta_ ? " WHERE (" + fonte_.sql + ")" : "";
}

void PgRecordset::lerChaves() const {
  const std::string tabela = entreAspas(tabela_->nome);
  const std::string& chave = tabela_->colunaRowid;
  if (!ehConsulta_) {
    // A million keys in binary, eight bytes each and nothing to parse, a page at a time from
    // the last key read: never a result of them all (five times the keys' own room). Handed
    // over row by row they took twice as long as in one result; pages cost a round trip each.
    // Rows added after opening are left out, as they are before the keys are read; the first
    // row stays the set's first even if another terminal deleted it meanwhile (it may be on
    // screen: it reads as deleted).
    std::vector<std::int64_t> chaves;
    chaves.reserve(lugaresParaAsChaves(*primeiraChave_, *ultimaChave_));
    chaves.push_back(*primeiraChave_);
    const std::string sql = "SELECT " + chave + " FROM " + tabela + " WHERE " + chave +
                            " > $1 AND " + chave + " <= $2 ORDER BY " + chave + " LIMIT " +
                            std::to_string(kChavesPorPagina);
    for (int n = kChavesPorPagina; n == kChavesPorPagina;) {
      const Resultado r = conexao_->executar(
          sql, {std::to_string(chaves.back()), std::to_string(*ultimaChave_)}, true);
      n = PQntuples(r.get());
      for (int i = 0; i < n; ++i) chaves.push_back(chaveBinaria(r.get(), i));
    }
    chaves_ = std::move(chaves);
    chavesLidas_ = true;
    return;
  }
  // A query's keys with its first rows' fields: one round trip for a client's instalments.
  // Inside BeginTrans the rows read stay as read until CommitTrans, as the file's serialised
  // writes keep them: another terminal's delete of the client a plan is written for waits for
  // the plan (and a plan read after that delete finds no client).
  const Resultado r = conexao_->executar("SELECT " + chave + ", " + colunas() + " FROM " + tabela +
                                             ondeDaFonte() + " ORDER BY " + chave +
                                             (conexao_->emTransacao() ? " FOR KEY SHARE" : ""),
                                         fonte_.parametros);
  const int n = PQntuples(r.get());
  chaves_.reserve(static_cast<std::size_t>(n));
  std::vector<int> todos(tabela_->campos.size());
  for (std::size_t c = 0; c < todos.size(); ++c) todos[c] = static_cast<int>(c);
  for (int i = 0; i < n; ++i) {
    std::optional<std::vector<Value>> linha;
    // What the server only narrowed down (a contains test) is decided here, on every field.
    if (!filtro_.exata) {
      linha = linhaDe(r.get(), i, 1);
      if (!atende(*condicao_, *tabela_, todos, *linha)) continue;
    }
    chaves_.push_back(chaveEmTexto(r.get(), i));
    if (chaves_.size() > kLinhasLidasAdiante) continue;
    if (!linha) linha = linhaDe(r.get(), i, 1);
    if (chaves_.size() == 1) {
      linhaLida_ = std::move(linha);
      chaveLida_ = chaves_.back();
    } else {
      lidasAdiante_.emplace_back(chaves_.back(), std::move(*linha));
    }
  }
}

std::vector<Value> PgRecordset::linhaDe(const PGresult* r, int linha, int primeiraColuna) const {
  std::vector<Value> valores;
  valores.reserve(tabela_->campos.size());
  for (std::size_t i = 0; i < tabela_->campos.size(); ++i) {
    valores.push_back(lerValor(r, linha, primeiraColuna + static_cast<int>(i), tabela_->campos[i]));
  }
  return valores;
}

std::optional<std::vector<Value>> PgRecordset::lerLinha(std::int64_t chave, bool travar) const {
  const Resultado r = conexao_->executar(travar ? sqlDaLinha_ + " FOR UPDATE" : sqlDaLinha_,
                                         {std::to_string(chave)});
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return linhaDe(r.get(), 0, 0);
}

// The rows around the one asked for, in one statement. What was kept from before may be out
// of date (another terminal writes): the block read replaces the rows kept until then.
void PgRecordset::espiarEmBloco(long posicao) const {
  constexpr long kAntes = 8, kDepois = 24;
  static_assert(kAntes + kDepois < static_cast<long>(kLinhasEspiadas));
  const long inicio = std::max(0L, posicao - kAntes);
  const long fim = std::min(RecordCount(), posicao + kDepois);
  std::string lista = "{";
  for (long p = inicio; p < fim; ++p) {
    if (p > inicio) lista += ',';
    lista += std::to_string(chaves_[static_cast<std::size_t>(p)]);
  }
  lista += '}';
  const Resultado r = conexao_->executar("SELECT " + tabela_->colunaRowid + ", " + colunas() +
                                             " FROM " + entreAspas(tabela_->nome) + " WHERE " +
                                             tabela_->colunaRowid + " = ANY($1::bigint[])",
                                         {lista});
  espiadas_.clear();
  for (long p = inicio; p < fim; ++p)
    espiadas_.emplace_back(chaves_[static_cast<std::size_t>(p)], std::nullopt);
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    const std::int64_t chave = chaveEmTexto(r.get(), i);
    for (auto& [k, linha] : espiadas_) {
      if (k == chave) linha = linhaDe(r.get(), i, 1);
    }
  }
}

void PgRecordset::FindFirst(const Condition& condition) {
  std::optional<std::vector<Value>> linha;
  const std::optional<long> achada = procurar(condition, linha);
  semResultado_ = !achada;
  if (!achada) return;
  const std::int64_t chave = chaves_[static_cast<std::size_t>(*achada)];
  mover([this, chave, &linha] {
    if (const auto p = posicaoDaChave(chave)) {
      irPara(*p);
      // Kept after the observers' beforeMove, whose writes forget every read.
      if (linha) {
        chaveLida_ = chave;
        linhaLida_ = std::move(linha);
      }
    }
  });
}

// The server narrows the rows down, in key order and a page at a time; the first that is one
// of this set's rows (and, for a contains test, that the engine's own folding accepts) wins.
std::optional<long> PgRecordset::procurar(const Condition& condicao,
                                          std::optional<std::vector<Value>>& linha) const {
  const int primeiro = static_cast<int>(fonte_.parametros.size()) + 1;
  const FiltroDoServidor filtro = compilarParaServidor(condicao, *tabela_, primeiro);
  if (filtro.nunca) return std::nullopt;  // asks nothing of the server
  garantirChaves();
  if (chaves_.empty()) return std::nullopt;
  const std::string& chave = tabela_->colunaRowid;
  // An exact filter brings every field of the rows it finds, so the row found needs no read
  // of its own (a code search is then one round trip); a contains test brings only the fields
  // it checks, as it may pass over every row of the table.
  std::string campos;
  if (filtro.exata) {
    campos = ", " + colunas();
  } else {
    for (int c : filtro.campos) {
      campos += ", " + entreAspas(tabela_->campos[static_cast<std::size_t>(c)].nome);
    }
  }
  const int depoisDe = primeiro + static_cast<int>(filtro.sql.parametros.size());
  const std::string sql = "SELECT " + chave + campos + " FROM " + entreAspas(tabela_->nome) +
                          " WHERE " + (ehConsulta_ ? "(" + fonte_.sql + ") AND " : "") + "(" +
                          filtro.sql.sql + ") AND " + chave + " > $" + std::to_string(depoisDe) +
                          "::bigint ORDER BY " + chave + " LIMIT $" + std::to_string(depoisDe + 1);
  Parametros parametros = fonte_.parametros;
  parametros.insert(parametros.end(), filtro.sql.parametros.begin(), filtro.sql.parametros.end());
  parametros.emplace_back(std::to_string(LLONG_MIN));
  parametros.emplace_back();

  long pagina = 64;
  std::vector<Value> valores(filtro.campos.size());
  for (;;) {
    parametros.back() = std::to_string(pagina);
    const Resultado r = conexao_->executar(sql, parametros);
    const int n = PQntuples(r.get());
    for (int i = 0; i < n; ++i) {
      const std::int64_t k = chaveEmTexto(r.get(), i);
      const auto p = posicaoDaChave(k);
      if (!p) continue;
      if (!filtro.exata) {
        for (std::size_t c = 0; c < filtro.campos.size(); ++c) {
          valores[c] = lerValor(r.get(), i, static_cast<int>(c) + 1,
                                tabela_->campos[static_cast<std::size_t>(filtro.campos[c])]);
        }
        if (!atende(condicao, *tabela_, filtro.campos, valores)) continue;
      }
      if (filtro.exata) linha = linhaDe(r.get(), i, 1);
      return p;  // the set is in key order: the first match is the answer
    }
    if (n < pagina) return std::nullopt;
    parametros[parametros.size() - 2] = std::to_string(chaveEmTexto(r.get(), n - 1));
    pagina = std::min(pagina * 4, 16384L);
  }
}

}  // namespace engine::detalhe
