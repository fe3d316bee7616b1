/*
 * Runs one read-only SQL statement and hands its rows to a callback. The text is compiled and
 * vetted before values are bound; a progress handler then lets the caller stop even inside a long
 * step. True means the rows ran out, false that the run was stopped.
 */
#include "SqliteConsulta.h"

#include "ValoresSqlite.h"
#include "engine/EngineError.h"

namespace engine::detalhe {
namespace {

// SQLite calls it every few thousand steps of the statement's program.
constexpr int kPassosPorPergunta = 20'000;

// SQLite interrupts the statement on a nonzero return, so the caller's true becomes 0.
int perguntarSeContinua(void* contexto) {
  const auto* continuar = static_cast<const KeepGoing*>(contexto);
  return (*continuar)() ? 0 : 1;
}

class Acompanhamento {
 public:
  Acompanhamento(sqlite3* db, const KeepGoing& continuar) : db_(db) {
    // SQLite keeps only the address: `continuar` must outlive this object.
    if (continuar)
      sqlite3_progress_handler(db_, kPassosPorPergunta, perguntarSeContinua,
                               const_cast<KeepGoing*>(&continuar));
  }
  ~Acompanhamento() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
  Acompanhamento(const Acompanhamento&) = delete;
  Acompanhamento& operator=(const Acompanhamento&) = delete;

 private:
  sqlite3* db_;
};

// Lets "SELECT 1; " through, but not a second statement or a comment after the semicolon.
bool soEspacos(const char* texto, const char* fim) {
  for (; texto < fim; ++texto)
    if (*texto != ' ' && *texto != '\n' && *texto != '\t' && *texto != '\r' && *texto != ';')
      return false;
  return true;
}

Comando prepararLeitura(Conexao& conexao, std::string_view sql) {
  sqlite3_stmt* s = nullptr;
  const char* resto = nullptr;
  const int rc =
      sqlite3_prepare_v2(conexao.db(), sql.data(), static_cast<int>(sql.size()), &s, &resto);
  Comando comando(s);
  if (rc != SQLITE_OK) conexao.falhar(rc);
  // Empty or comment-only text prepares without error but yields a null statement.
  if (!comando || !soEspacos(resto, sql.data() + sql.size()))
    throw EngineError("Uma consulta é uma só instrução SQL", EngineError::kUnsupportedSource);
  if (!sqlite3_stmt_readonly(s))
    throw EngineError("Uma consulta só lê: esta instrução alteraria o arquivo de dados",
                      EngineError::kUnsupportedSource);
  return comando;
}

}  // namespace

bool consultar(Conexao& conexao, std::string_view sql, const std::vector<Value>& valores,
               const OnRow& aCadaLinha, const KeepGoing& continuar) {
  // A short statement may end before the handler is ever called, so ask once here.
  if (continuar && !continuar()) return false;
  const Comando comando = prepararLeitura(conexao, sql);
  sqlite3_stmt* s = comando.get();
  for (std::size_t i = 0; i < valores.size(); ++i) {
    // SQLite numbers parameters from 1: valores[0] goes to ?1.
    if (const int rc = ligar(s, static_cast<int>(i + 1), valores[i]); rc != SQLITE_OK)
      conexao.falhar(rc);
  }
  const Acompanhamento acompanhamento(conexao.db(), continuar);
  // Refilled at each step: a callback that keeps values must copy them.
  Row linha(static_cast<std::size_t>(sqlite3_column_count(s)));
  for (;;) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return true;
    if (rc == SQLITE_INTERRUPT) return false;
    if (rc != SQLITE_ROW) conexao.falhar(rc);
    for (std::size_t i = 0; i < linha.size(); ++i) linha[i] = comoGuardado(s, static_cast<int>(i));
    if (!aCadaLinha(linha)) return false;
  }
}

}  // namespace engine::detalhe
