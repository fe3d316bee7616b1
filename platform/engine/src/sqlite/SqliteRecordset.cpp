#include "SqliteRecordset.h"

#include <algorithm>

#include "CondicaoSql.h"
#include "Conversao.h"
#include "Erros.h"
#include "ValoresSqlite.h"

namespace engine::detalhe {
namespace {

// Enough for the rows a grid shows at once and a screen's scroll either way.
constexpr std::size_t kLinhasEspiadas = 128;
constexpr std::size_t kLinhasLidasAdiante = 16;

}  // namespace

SqliteRecordset::SqliteRecordset(std::shared_ptr<Conexao> conexao,
                                 std::shared_ptr<const Tabela> tabela,
                                 const std::optional<Condition>& condicao)
    : RecordsetPorChaves(std::move(tabela)), conexao_(std::move(conexao)) {
  if (condicao) {
    consulta_ = compilar(*condicao, *tabela_);   // a wrong field name fails here
    if (consulta_->nunca) consulta_->sql = "0";  // an empty set to add rows to
    // The query reads every field with its keys: a wrong field list fails there.
    lerChaves();
    if (!chaves_.empty()) {
      lugar_ = Lugar::Linha;
      posicao_ = 0;
    }
  } else {
    montarLeitura();
    abrirSemChaves();
  }
}

namespace {

std::string sqlDasChavesDaTabela(const Tabela& t) {
  const std::string& rowid = t.colunaRowid;
  return "SELECT " + rowid + " FROM " + entreAspas(t.nome) + " WHERE " + rowid + " > ?1 AND " +
         rowid + " <= ?2 ORDER BY " + rowid;
}
}  // namespace

// The table's ends come from the edges of its tree, whatever its size, and the first row is
// read as an eager opening reads it: a table that cannot be read fails here, at opening.
void SqliteRecordset::abrirSemChaves() {
  conexao_->guardado(sqlDasChavesDaTabela(*tabela_));  // prepared now: fails now
  const std::string tabela = entreAspas(tabela_->nome);
  const std::string& rowid = tabela_->colunaRowid;
  const ComandoGuardado pontas =
      conexao_->guardado("SELECT (SELECT min(" + rowid + ") FROM " + tabela + "), (SELECT max(" +
                         rowid + ") FROM " + tabela + ")");
  {
    ReiniciaAoSair reinicia(pontas.get());
    const int rc = sqlite3_step(pontas.get());
    if (rc != SQLITE_ROW) conexao_->falhar(rc);
    if (sqlite3_column_type(pontas.get(), 0) == SQLITE_NULL) return;  // an empty table
    primeiraChave_ = sqlite3_column_int64(pontas.get(), 0);
    ultimaChave_ = sqlite3_column_int64(pontas.get(), 1);
  }
  chavesLidas_ = false;
  guardarLinhaAtual(*primeiraChave_);
  lugar_ = Lugar::Linha;
  posicao_ = 0;
}

void SqliteRecordset::garantirChaves() const {
  if (chavesLidas_) return;
  lerChaves();
}

void SqliteRecordset::lerChaves() const {
  chavesLidas_ = true;
  ComandoGuardado chaves;
  try {
    if (consulta_) {
      // The rows come with their keys: an index that holds every field answers the query
      // alone, without a look-up in the table for each row.
      chaves = comandoComAFonte(tabela_->leituras.consulta, "");
    } else {
      if (!primeiraChave_) return;  // empty when opened
      chaves = conexao_->guardado(sqlDasChavesDaTabela(*tabela_));
      sqlite3_bind_int64(chaves.get(), 1, *primeiraChave_);
      sqlite3_bind_int64(chaves.get(), 2, *ultimaChave_);
    }
  } catch (const EngineError& e) {
    chavesLidas_ = false;
    if ((e.code() & 0xff) != SQLITE_ERROR) throw;
    throw EngineError("A consulta sobre \"" + tabela_->nome + "\" não pôde ser aberta: " + e.what(),
                      EngineError::kUnsupportedSource);
  }
  sqlite3_stmt* s = chaves.get();
  ReiniciaAoSair reinicia(s);
  // Growing the vector by doubling would, for a million clients, hold the old and the new
  // array at once. The span of the keys is known from the table's ends, and a large reserve
  // that is never written is never made resident.
  if (primeiraChave_) {
    constexpr long double kMaximo = 64.0L * 1024 * 1024;
    const long double vao = std::min(
        static_cast<long double>(*ultimaChave_) - static_cast<long double>(*primeiraChave_) + 1,
        kMaximo);
    if (vao > 0) chaves_.reserve(static_cast<std::size_t>(vao));
    // The first row may have been shown already: it stays the first, even if another program
    // deleted it meanwhile (then it reads as deleted, and a write to it is refused).
    chaves_.push_back(*primeiraChave_);
  }
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    chaves_.push_back(sqlite3_column_int64(s, 0));
    if (consulta_) guardarAdiante(s, chaves_.back());
  }
  if (rc != SQLITE_DONE) {
    chaves_.clear();
    lidasAdiante_.clear();
    chavesLidas_ = false;
    conexao_->falhar(rc);
  }
  // Only a table full of holes gets here; its unused reserve was never touched anyway.
  if (chaves_.capacity() > 2 * chaves_.size() + 4096) chaves_.shrink_to_fit();
  if (!consulta_ || chaves_.empty()) return;
  // A query lists its rows in key order, the order they were written in, whichever index
  // found them; its first row is current at once, as read with the keys.
  if (!std::is_sorted(chaves_.begin(), chaves_.end())) std::sort(chaves_.begin(), chaves_.end());
  const auto primeira =
      std::find_if(lidasAdiante_.begin(), lidasAdiante_.end(),
                   [this](const auto& lida) { return lida.first == chaves_.front(); });
  if (primeira == lidasAdiante_.end()) return;
  chaveLida_ = primeira->first;
  linhaLida_ = std::move(primeira->second);
  lidasAdiante_.erase(primeira);
}

// A query's first rows are current soon: the few lowest keys keep their rows, read now in
// the keys' own read transaction, which saves a transaction per row (most of its cost).
void SqliteRecordset::guardarAdiante(sqlite3_stmt* s, std::int64_t chave) const {
  if (lidasAdiante_.size() == kLinhasLidasAdiante) {
    const auto maior =
        std::max_element(lidasAdiante_.begin(), lidasAdiante_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    if (chave > maior->first) return;  // the usual case: keys come in ascending order
    lidasAdiante_.erase(maior);
  }
  lidasAdiante_.emplace_back(chave, lerCampos(s, 1));
}

// `antes` (the query's condition) `depois`, its values bound; the caller's own parameters
// come after them.
ComandoGuardado SqliteRecordset::comandoComAFonte(const std::string& antes,
                                                  const std::string& depois) const {
  ComandoGuardado s = conexao_->guardado(antes + "(" + consulta_->sql + ")" + depois);
  for (std::size_t i = 0; i < consulta_->parametros.size(); ++i) {
    const int rc = ligar(s.get(), static_cast<int>(i + 1), consulta_->parametros[i]);
    if (rc != SQLITE_OK) conexao_->falhar(rc);
  }
  return s;
}

void SqliteRecordset::montarLeitura() {
  conexao_->guardado(tabela_->leituras.linhaPorChave);  // a wrong field list fails here
}

std::optional<std::vector<Value>> SqliteRecordset::lerLinha(std::int64_t chave) const {
  const ComandoGuardado leitura = conexao_->guardado(tabela_->leituras.linhaPorChave);
  sqlite3_stmt* s = leitura.get();
  ReiniciaAoSair reinicia(s);
  sqlite3_bind_int64(s, 1, chave);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) conexao_->falhar(rc);
  return lerCampos(s, 0);
}

// The table's fields from the statement's row, the first in column `primeira`.
std::vector<Value> SqliteRecordset::lerCampos(sqlite3_stmt* s, int primeira) const {
  std::vector<Value> linha;
  linha.reserve(tabela_->campos.size());
  for (std::size_t i = 0; i < tabela_->campos.size(); ++i) {
    linha.push_back(lerColuna(s, primeira + static_cast<int>(i), tabela_->campos[i]));
  }
  return linha;
}

void SqliteRecordset::guardarLinhaAtual(std::int64_t chave) const {
  linhaLida_ = lerLinha(chave);
  chaveLida_ = chave;
}

// A grid paints a screenful of rows, and scrolls on down: the rows around the one asked for
// are read with it, in one read transaction.
void SqliteRecordset::espiarEmBloco(long posicao) const {
  constexpr long kAntes = 8, kDepois = 24;
  static_assert(kAntes + kDepois < static_cast<long>(kLinhasEspiadas));
  const long inicio = std::max(0L, posicao - kAntes);
  const long fim = std::min(RecordCount(), posicao + kDepois);
  Conexao::LeituraJunta junta(*conexao_);
  // Rows kept from before another program's commit may be out of date: they go, and are
  // read again as they are painted.
  const std::int64_t versao = conexao_->versaoDosDados();
  if (versao != versaoEspiada_) espiadas_.clear();
  versaoEspiada_ = versao;
  for (long p = inicio; p < fim; ++p) {
    const std::int64_t chave = chaves_[static_cast<std::size_t>(p)];
    const bool jaLida = std::any_of(espiadas_.begin(), espiadas_.end(),
                                    [chave](const auto& e) { return e.first == chave; });
    if (jaLida) continue;
    if (espiadas_.size() >= kLinhasEspiadas) espiadas_.erase(espiadas_.begin());
    espiadas_.emplace_back(chave, lerLinha(chave));
  }
}

void SqliteRecordset::FindFirst(const Condition& condition) {
  const std::optional<long> achada = procurar(condition);
  semResultado_ = !achada;
  if (!achada) return;
  const std::int64_t chave = chaves_[static_cast<std::size_t>(*achada)];
  mover([this, chave] {
    if (const auto p = posicaoDaChave(chave)) irPara(*p);
  });
}

std::optional<long> SqliteRecordset::procurar(const Condition& condicao) const {
  const CondicaoSql c = compilar(condicao, *tabela_);
  if (c.nunca) return std::nullopt;
  garantirChaves();
  if (chaves_.empty()) return std::nullopt;
  const std::string base = "SELECT " + tabela_->colunaRowid + " FROM " + entreAspas(tabela_->nome);
  const std::string ordem = " ORDER BY " + tabela_->colunaRowid;
  const ComandoGuardado comando =
      consulta_ ? comandoComAFonte(base + " WHERE ", " AND (" + c.sql + ")" + ordem)
                : conexao_->guardado(base + " WHERE (" + c.sql + ")" + ordem);
  sqlite3_stmt* busca = comando.get();
  ReiniciaAoSair reinicia(busca);
  const int primeiro = consulta_ ? static_cast<int>(consulta_->parametros.size()) + 1 : 1;
  for (std::size_t i = 0; i < c.parametros.size(); ++i) {
    const int rc = ligar(busca, primeiro + static_cast<int>(i), c.parametros[i]);
    if (rc != SQLITE_OK) conexao_->falhar(rc);
  }
  // Both the keys and the matches ascend: the first match that is one of ours is the answer.
  int rc;
  while ((rc = sqlite3_step(busca)) == SQLITE_ROW) {
    const std::int64_t chave = sqlite3_column_int64(busca, 0);
    if (const auto p = posicaoDaChave(chave)) {
      guardarLinhaAtual(chave);  // it is about to become current; same read transaction
      return p;
    }
  }
  if (rc != SQLITE_DONE) conexao_->falhar(rc);
  return std::nullopt;
}

}  // namespace engine::detalhe
