/*
 * Opens a database on the server when its name carries kServerPrefix, and passes its work to one
 * shared PgConexao. Recordsets hold that connection and a cached table layout jointly with the
 * database, while statements and queries go straight through it.
 */
#include "PgDatabase.h"

#include "PgConsulta.h"
#include "PgEsquema.h"
#include "PgRecordset.h"

namespace engine {

bool isServer(std::string_view nome) { return nome.starts_with(kServerPrefix); }

std::string serverName(std::string_view conexao) {
  return std::string(kServerPrefix) + std::string(conexao);
}

namespace detalhe {

// The prefix must already be there, as isServer tests: its length is cut off unchecked.
std::unique_ptr<Database> abrirServidor(std::string_view nome) {
  return std::make_unique<PgDatabase>(std::string(nome.substr(kServerPrefix.size())));
}

PgDatabase::PgDatabase(const std::string& conexao)
    : BancoSobConexao(std::make_shared<PgConexao>(conexao)) {}

std::unique_ptr<Recordset> PgDatabase::OpenRecordset(const Query& query) {
  return std::make_unique<PgRecordset>(conexao_, tabela(query.table), query.where);
}

// ASCII case is folded for the key, so "Clientes" and "CLIENTES" share one entry, while the server
// is asked with the name as given. A failed reading throws before anything is stored, so the next
// call asks again.
std::shared_ptr<const Tabela> PgDatabase::tabela(const std::string& nome) {
  std::string chave = nome;
  for (char& c : chave) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (auto it = tabelas_.find(chave); it != tabelas_.end()) return it->second;
  auto lida = std::make_shared<const Tabela>(lerTabelaNoServidor(*conexao_, nome));
  return tabelas_.emplace(std::move(chave), std::move(lida)).first->second;
}

// Sent as one simple query: outside BeginTrans the server runs it as one transaction.
void PgDatabase::execute(std::string_view sql) { conexao_->comando(std::string(sql).c_str()); }

// A database made before the server kept a version has no zelmora_versao: version 0.
int PgDatabase::schemaVersion() const {
  if (nomeDaTabela(*conexao_, "zelmora_versao").empty()) return 0;
  const Resultado r = conexao_->executar("SELECT max(versao) FROM zelmora_versao");
  // max() over an empty table still gives one row, holding NULL: that too is version 0.
  if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0)) return 0;
  return std::atoi(PQgetvalue(r.get(), 0, 0));
}

bool PgDatabase::query(std::string_view sql, const std::vector<Value>& values, const OnRow& onRow,
                       const KeepGoing& continuar) {
  return consultarNoServidor(*conexao_, sql, values, onRow, continuar);
}

}  // namespace detalhe
}  // namespace engine
