#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Comando.h"
#include "engine/WriteTurn.h"

namespace engine::detalhe {

// One SQLite connection to the data file, shared by the Database and its result sets (so a
// result set outliving its Database still works). Opening writes nothing to the file.
class Conexao {
 public:
  explicit Conexao(std::string caminho);
  ~Conexao();
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;

  sqlite3* db() const { return db_; }
  const std::string& caminho() const { return caminho_; }
  // How messages name the store: the file's path.
  const std::string& descricao() const { return caminho_; }
  bool somenteLeitura() const { return somenteLeitura_; }

  Comando preparar(std::string_view sql) const;
  // A statement kept for the connection by its text, for the texts used over and over (a row
  // by key, an insert, a search). Whoever takes one binds, steps and resets it within one
  // operation, so the result sets of a connection can share it.
  ComandoGuardado guardado(const std::string& sql);
  void executar(const char* sql);
  // Runs a prepared statement to its end; its SQLite error as an EngineError.
  void executarAteOFim(sqlite3_stmt* comando);
  [[noreturn]] void falhar(int rc) const;

  // Files made by our tool are already in WAL mode; a hand-made one is switched just before
  // the first write, never at opening, so that a file we fail to use is left untouched.
  void antesDeEscrever();

  // Several reads in one read transaction: each statement on its own would begin and end one,
  // and that (the shared-memory lock, the check for other writers) costs more than reading a
  // row. Inside an outer transaction it does nothing.
  class LeituraJunta {
   public:
    explicit LeituraJunta(Conexao& c);
    ~LeituraJunta();
    LeituraJunta(const LeituraJunta&) = delete;
    LeituraJunta& operator=(const LeituraJunta&) = delete;

   private:
    Conexao& c_;
    bool aberta_ = false;
  };

  // Statements written together or not at all: in the outer transaction, or else in a write
  // of their own that leaves a file kept with a rollback journal so (a failure then leaves the
  // file byte for byte as it was).
  void executarComoGravacao(const std::string& sql);

  // PRAGMA user_version: the schema version the program records in the file's header.
  std::int64_t versaoDoUsuario();
  // Changes whenever another connection has committed since (PRAGMA data_version).
  std::int64_t versaoDosDados();
  // Changes with every change to the tables' layout, by anyone (PRAGMA schema_version).
  std::int64_t versaoDoEsquema();
  // Changes with every commit to the file, this connection's own included, as of the last
  // read transaction begun; asked of SQLite without a statement (SQLITE_FCNTL_DATA_VERSION).
  // None where SQLite cannot tell.
  std::optional<unsigned> versaoDoArquivo() const;

  // The outer transaction of BeginTrans/CommitTrans/Rollback.
  void comecarTransacao();
  void confirmarTransacao();
  void desfazerTransacao();
  bool emTransacao() const;

  // A single write (one Update or Delete): in a transaction of its own unless an outer one is
  // open. `escrever` runs the statement; any failure rolls the write back and is rethrown.
  // `mudarParaWal` as for comecarAEscrever.
  template <typename F>
  void gravar(F&& escrever, bool mudarParaWal = true) {
    if (emTransacao()) {
      escreverNaTransacaoExterna(escrever);
      return;
    }
    comecarAEscrever(mudarParaWal);
    try {
      escrever();
      executar("COMMIT");
    } catch (...) {
      desfazerSeAberta();
      throw;
    }
    vez_.reset();
  }

 private:
  std::int64_t numeroDe(const char* pragma);
  void abrir();
  void abrirComo(int flags, const std::string& nome);
  void validar();
  void desfazerSeAberta() noexcept;
  // This copy's turn in the file's queue of writers, then BEGIN IMMEDIATE, both within the
  // busy timeout; first the switch to WAL, unless `mudarParaWal` is false.
  void comecarAEscrever(bool mudarParaWal = true);
  template <typename F>
  void escreverNaTransacaoExterna(F& escrever) {
    try {
      escrever();
    } catch (...) {
      // Some failures (a full disk, an I/O error) make SQLite roll the whole transaction back.
      if (sqlite3_get_autocommit(db_)) transacaoExterna_ = false, vez_.reset();
      throw;
    }
  }

  std::string caminho_;
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, ComandoGuardado> guardados_;
  bool somenteLeitura_ = false;
  bool walVerificado_ = false;
  bool transacaoExterna_ = false;
  std::optional<WriteTurn> vez_;  // held from BEGIN IMMEDIATE to its end
};

}  // namespace engine::detalhe
