#include "SqliteDatabase.h"

#include <stop_token>

#include "CopiaSqlite.h"
#include "Esquema.h"
#include "SqliteConsulta.h"
#include "SqliteRecordset.h"
#include "TabelaDoArquivo.h"

namespace engine {

namespace detalhe {
std::unique_ptr<Database> abrirServidor(std::string_view nome);
}

// The server's tables are made by the program's own tools, with its kinds, and their codes
// come from identity columns that never give a number twice: the definitions are the file's.
std::unique_ptr<Database> OpenDatabase(const std::string& path, TableDefinitions definicoes) {
  if (isServer(path)) return detalhe::abrirServidor(path);
  return std::make_unique<detalhe::SqliteDatabase>(path, std::move(definicoes));
}

namespace detalhe {

SqliteDatabase::SqliteDatabase(const std::string& caminho, TableDefinitions definicoes)
    : BancoSobConexao(std::make_shared<Conexao>(caminho)),
      emUso_(caminho),
      definicoes_(std::move(definicoes)) {}

// Before the file stops counting as in use.
SqliteDatabase::~SqliteDatabase() { desfazerTransacaoAberta(); }

namespace {
std::string semCaixa(const std::string& nome) {
  std::string chave = nome;
  for (char& c : chave) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return chave;
}
}  // namespace

std::unique_ptr<Recordset> SqliteDatabase::OpenRecordset(const Query& query) {
  if (query.where && !conexao_->emTransacao()) {
    if (auto consulta = abrirConsulta(query)) return consulta;
  }
  // The layout check, the keys and the first row in one read transaction: each on its own
  // would pay for beginning and ending one.
  Conexao::LeituraJunta junta(*conexao_);
  return std::make_unique<SqliteRecordset>(conexao_, tabela(query.table), query.where);
}

// A query reads its keys and rows in one statement, in a read transaction of its own, on the
// layout last read; whether that layout was still the file's is asked afterwards, of the
// file's data version (no statement) and only when that moved of the layout's own version.
// Null when the layout is not known or changed: the caller opens the query afresh.
std::unique_ptr<Recordset> SqliteDatabase::abrirConsulta(const Query& query) {
  const auto it = tabelas_.find(semCaixa(query.table));
  if (it == tabelas_.end()) return nullptr;
  std::unique_ptr<Recordset> consulta;
  try {
    consulta = std::make_unique<SqliteRecordset>(conexao_, it->second.tabela, query.where);
  } catch (const EngineError&) {
    if (aindaAtual(it->second)) throw;
    return nullptr;
  }
  if (!aindaAtual(it->second)) return nullptr;
  return consulta;
}

bool SqliteDatabase::aindaAtual(TabelaLida& lida) {
  const std::optional<unsigned> versao = conexao_->versaoDoArquivo();
  if (versao && versao == lida.versaoDoArquivo) return true;
  if (conexao_->versaoDoEsquema() != lida.tabela->versaoDoEsquema) return false;
  lida.versaoDoArquivo = versao;
  return true;
}

// The program never changes a table's layout, and the client register opens the same query for
// every client it shows: the layout is read again only when the file says it changed.
std::shared_ptr<const Tabela> SqliteDatabase::tabela(const std::string& nome) {
  std::string chave = semCaixa(nome);
  const std::int64_t versao = conexao_->versaoDoEsquema();
  if (auto it = tabelas_.find(chave); it != tabelas_.end()) {
    if (it->second.tabela->versaoDoEsquema == versao) {
      it->second.versaoDoArquivo = conexao_->versaoDoArquivo();
      return it->second.tabela;
    }
    tabelas_.erase(it);
  }
  Tabela lida = lerTabela(*conexao_, nome);
  aplicarDefinicoes(*conexao_, lida, definicoes_);
  montarLeituras(lida);
  lida.versaoDoEsquema = versao;
  auto guardada = std::make_shared<const Tabela>(std::move(lida));
  TabelaLida nova{std::move(guardada), conexao_->versaoDoArquivo()};
  return tabelas_.emplace(std::move(chave), std::move(nova)).first->second.tabela;
}

void SqliteDatabase::execute(std::string_view sql) {
  conexao_->executarComoGravacao(std::string(sql));
}

int SqliteDatabase::schemaVersion() const { return static_cast<int>(conexao_->versaoDoUsuario()); }

std::string SqliteDatabase::checkIntegrity(const Progress& andamento) const {
  return problemasDeIntegridade(conexao_->db(), conexao_->caminho(), andamento);
}

std::string SqliteDatabase::quickCheck(const Progress& andamento, std::stop_token parada) const {
  const Conexao propria(conexao_->caminho());
  // SQLite walks each tree in one step of its program, where the progress handler is not
  // called; an interrupt is seen at every page.
  const std::stop_callback interrompe(parada, [db = propria.db()] { sqlite3_interrupt(db); });
  return problemasDeIntegridade(propria.db(), propria.caminho(), andamento, 1, Verificacao::Rapida);
}

void SqliteDatabase::copyTo(const std::string& destino, const Progress& andamento) const {
  copiarArquivo(conexao_->caminho(), destino, andamento);
}

void SqliteDatabase::keepAsIs(const std::string& destino, const Progress& andamento) const {
  copiarArquivo(conexao_->caminho(), destino, andamento, Conferencia::ComoEsta);
}

// The copy's pages go in through a connection of their own; this one then finds a new layout
// (the file's schema cookie changed) and reads the tables' fields again.
void SqliteDatabase::restoreFrom(const std::string& origem, const Progress& andamento) {
  if (conexao_->emTransacao()) {
    throw EngineError("Há uma transação aberta neste arquivo de dados",
                      EngineError::kTransactionOpen);
  }
  restaurarArquivo(conexao_->caminho(), origem, andamento);
}

bool SqliteDatabase::query(std::string_view sql, const std::vector<Value>& values,
                           const OnRow& onRow, const KeepGoing& continuar) {
  return consultar(*conexao_, sql, values, onRow, continuar);
}

}  // namespace detalhe
}  // namespace engine
