#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/EngineError.h"

namespace engine::detalhe {

struct LiberaResultado {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Resultado = std::unique_ptr<PGresult, LiberaResultado>;

// The server gives up any statement of the program after this, before the program's own
// deadline (kServerTimeout) for a silent server.
inline constexpr std::string_view kLimiteDaInstrucao = "12s";

// Marks a connection as taken for as long as it lives, however the scope ends: while a
// statement is awaited the program goes on (ServerWait), and nothing else may be sent on it.
class Ocupacao {
 public:
  explicit Ocupacao(bool& ocupada) : ocupada_(ocupada), antes_(ocupada) { ocupada_ = true; }
  ~Ocupacao() { ocupada_ = antes_; }
  Ocupacao(const Ocupacao&) = delete;
  Ocupacao& operator=(const Ocupacao&) = delete;

 private:
  bool& ocupada_;
  bool antes_;
};

// A statement's parameters in PostgreSQL's text form; nullopt is NULL.
using Parametros = std::vector<std::optional<std::string>>;

// One libpq connection to the server, shared by the Database and its result sets. Every
// statement with parameters is prepared once per connection; values travel as parameters,
// never inside the SQL text.
class PgConexao {
 public:
  // `conexao`: one libpq connection string. Refused (kUnsupportedSource) when it does not
  // parse or holds a password; EngineError naming host and database when the server cannot
  // be reached or refuses the login.
  explicit PgConexao(std::string conexao);
  ~PgConexao();
  PgConexao(const PgConexao&) = delete;
  PgConexao& operator=(const PgConexao&) = delete;

  // "banco "zelmora" no servidor "loja"": how messages name the store (never the password).
  const std::string& descricao() const { return descricao_; }

  // Runs `sql` (prepared once and kept) with text parameters; results in text, or in binary
  // when `binario`. EngineError on any failure.
  Resultado executar(const std::string& sql, const Parametros& parametros = {},
                     bool binario = false);
  // The same for a long read: `continuar` is asked every tenth of a second while the server
  // works (in place of the program's ServerWait); when it says no the statement is
  // cancelled and the result is null. Inside BeginTrans it is not cancelled (that would abort
  // the transaction), only awaited. A server silent past the deadline is given up all the same.
  Resultado executarAcompanhado(const std::string& sql, const Parametros& parametros,
                                const std::function<bool()>& continuar);
  // A read whose rows are handed to `linha` one at a time as they arrive (libpq's single-row
  // mode), so that no whole result is ever held: `linha` gets the result holding the row and
  // the row's index in it, valid during the call only; false stops the read. The waiting,
  // `continuar` and the deadline are as in executarAcompanhado (`continuar` may be empty).
  // Returns false when `linha` or `continuar` stopped it: the rest of the rows are cancelled on
  // the server (inside BeginTrans, read and dropped). A failure after some rows were handed
  // over is an EngineError all the same; so is an exception of `linha`, rethrown once the
  // connection is ready for the next statement.
  bool percorrer(const std::string& sql, const Parametros& parametros,
                 const std::function<bool(const PGresult*, int)>& linha,
                 const std::function<bool()>& continuar = {}, bool binario = false);
  // A write. Inside BeginTrans it runs under a savepoint (in the same round trip), so that a
  // row the server refuses leaves the outer transaction as it was, as in the data file.
  Resultado gravar(const std::string& sql, const Parametros& parametros);
  // A statement without parameters, not kept (transaction control, session settings).
  void comando(const char* sql);
  // `copy`, a "COPY ... FROM STDIN" in the text format, fed with what `encher` appends to the
  // block it is given (whole lines, about a megabyte at a time) until it returns false. All of
  // it or nothing: outside BeginTrans in a transaction of its own, inside it under a savepoint
  // (a refusal leaves the outer transaction as it was). The statement timeout is lifted for
  // it. Returns the rows the server took. An exception of `encher` ends the copy, undone, and
  // is rethrown.
  std::int64_t copiar(const std::string& copy, const std::function<bool(std::string&)>& encher);

  void comecarTransacao();
  void confirmarTransacao();
  void desfazerTransacao();
  bool emTransacao() const { return transacaoExterna_; }

  // A single write outside BeginTrans is its own statement and so its own transaction. A
  // failure the server saw inside the outer transaction has aborted it: it is rolled back at
  // once and BeginTrans must be called again.
  //
  // Every statement is sent and then awaited without blocking in libpq: while the server works
  // the program's ServerWait is called, and a server silent for kServerTimeout (or a
  // wait the user gave up) drops the connection, rolling back on the server whatever was in
  // progress (kConnectionLost).

 private:
  using Relogio = std::chrono::steady_clock;

  enum class Espera { Pronta, Prazo, Cancelada };

  void conectar();
  PGconn* abrir(const std::optional<std::string>& senha) const;
  // Runs `passo` (a step of the connection's start, a read of the answer) each time the socket
  // is ready for what it last asked (POLLIN, POLLOUT), until it asks nothing. Meanwhile
  // `continuar`, or else the program's ServerWait, is called every tenth of a second;
  // a server silent for kServerTimeout ends it (Prazo), so does a "no" (Cancelada).
  Espera aguardar(PGconn* pg, const std::function<short()>& passo,
                  const std::function<bool()>* continuar = nullptr) const;
  // The answer to what was just sent on pg_ (`oQue`: "COMMIT" for one, else null): its first
  // failure, else its last result; all read. Given up: kConnectionLost.
  Resultado resposta(const char* oQue, const std::function<bool()>* continuar = nullptr);
  // The next result (null after each statement's last one, as PQgetResult).
  Resultado proximoResultado(const char* oQue, const std::function<bool()>* continuar = nullptr);
  [[noreturn]] void desistir(Espera espera, const char* oQue);
  // Waits until libpq has sent everything queued (reading what the server says meanwhile).
  void esvaziarEnvio();
  // Queues `dados` for the COPY under way, waiting when libpq's buffer is full, then sends it.
  void enviarParaCopia(const std::string& dados);
  // Asks the server to stop the statement it runs (its answer still to be read).
  void cancelarNoServidor() const;
  const std::string& preparado(const std::string& sql);
  void garantirConexao();
  void abandonarTransacao() noexcept;
  void depoisDeFalhar() noexcept;
  [[noreturn]] void falhar(const PGresult* r);
  EngineError erroDeConexao(const std::string& porque, std::string detalhes = {}) const;

  std::string conexao_;
  std::string descricao_;
  PGconn* pg_ = nullptr;
  std::unordered_map<std::string, std::string> preparados_;  // SQL text -> statement name
  bool transacaoExterna_ = false;
  unsigned quedasVistas_ = 0;  // the program's lost connections when this one last connected
  bool ocupada_ = false;       // a statement is awaited (the windows go on meanwhile)
};

}  // namespace engine::detalhe
