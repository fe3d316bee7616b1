/*
 * Small steps the migration takes on a server database: opening it, looking for the program's
 * tables, reading one figure back as text and committing.
 */
#include "NoServidor.h"

#include "dados/EsquemaServidor.h"
#include "engine/EngineError.h"
#include "ferramentas/Servidor.h"

namespace ferramentas::detalhe {

std::unique_ptr<engine::Database> abrirServidor(const std::string& conexao) {
  return engine::OpenDatabase(engine::serverName(conexao));
}

bool temTabelaDoPrograma(const engine::Database& banco) {
  for (const char* tabela : dados::kTabelasDoPrograma)
    if (banco.hasTable(tabela)) return true;
  return false;
}

std::string valorNoServidor(engine::Database& banco, const std::string& sql) {
  std::string valor;
  bool primeira = true;
  banco.query(sql, {}, [&](engine::Row& linha) {
    // The flag drops even when the first row has no columns, so a later row never takes its place.
    if (primeira && !linha.empty()) valor = std::move(linha[0]).toText();
    primeira = false;
    return true;
  });
  return valor;
}

void confirmar(engine::Transaction& transacao) {
  try {
    transacao.commit();
  } catch (const engine::EngineError& e) {
    // Every other engine error goes on unchanged.
    if (e.code() == engine::EngineError::kConnectionLost) throw ConfirmacaoIncerta(e.what());
    throw;
  }
}

}  // namespace ferramentas::detalhe
