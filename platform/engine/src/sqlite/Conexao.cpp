#include "Conexao.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "AgregadoDeFaixas.h"
#include "ContemSqlite.h"
#include "Erros.h"
#include "arquivos/Citado.h"

namespace engine::detalhe {
namespace {

namespace fs = std::filesystem;

using arquivos::citado;

// SQLite's URI form of a path, for opening with parameters; every byte that could mean
// something in a URI is percent-encoded.
std::string uriDe(const std::string& caminho) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : caminho) {
    const bool simples = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '-' || c == '_';
    if (simples) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
}

// A journal with committed changes the file itself does not hold yet: read-only and without
// it, the file would show data as it was before them.
bool temDiarioComAlteracoes(const std::string& caminho) {
  std::error_code ec;
  const auto tamanho = fs::file_size(caminho + "-wal", ec);
  return !ec && tamanho > 0;
}

bool pastaGravavel(const std::string& caminho) {
  fs::path pasta = fs::path(caminho).parent_path();
  if (pasta.empty()) pasta = ".";
  return ::access(pasta.c_str(), W_OK) == 0;
}

}  // namespace

Conexao::Conexao(std::string caminho) : caminho_(std::move(caminho)) { abrir(); }

Conexao::~Conexao() {
  guardados_.clear();
  if (db_ == nullptr) return;
  desfazerSeAberta();
  sqlite3_close_v2(db_);
}

void Conexao::abrir() {
  if (caminho_.empty()) {
    throw EngineError("Não foi informado o caminho do arquivo de dados", SQLITE_CANTOPEN);
  }
  std::error_code ec;
  const fs::file_status estado = fs::status(caminho_, ec);
  if (!fs::exists(estado)) {
    throw EngineError("O arquivo de dados " + citado(caminho_) + " não foi encontrado",
                      SQLITE_CANTOPEN);
  }
  if (fs::is_directory(estado)) {
    throw EngineError(citado(caminho_) + " é uma pasta, não um arquivo de dados", SQLITE_CANTOPEN);
  }
  if (!fs::is_regular_file(estado)) {
    throw EngineError(citado(caminho_) + " não é um arquivo comum de dados", SQLITE_CANTOPEN);
  }
  // SQLite would take an empty file for a new, empty database; for us it is not our file.
  if (fs::file_size(caminho_, ec) == 0 && !ec) {
    throw EngineError("O arquivo de dados " + citado(caminho_) +
                          " está vazio: não é um arquivo de dados do programa",
                      SQLITE_NOTADB);
  }

  if (::access(caminho_.c_str(), R_OK) != 0 && errno == EACCES) {
    throw EngineError("Sem permissão para ler o arquivo de dados " + citado(caminho_) +
                          ": o usuário que executa o programa não pode abrir esse arquivo; "
                          "peça a quem cuida do computador a permissão de leitura",
                      SQLITE_PERM);
  }
  try {
    abrirComo(SQLITE_OPEN_READWRITE, caminho_);
    validar();
  } catch (const EngineError& e) {
    // A WAL file in a folder we may not write cannot get its shared-memory file; with nobody
    // able to write beside it either, reading the file as it stands is safe, unless a journal
    // left beside it holds changes the file does not have yet.
    const int primario = e.code() & 0xff;
    const bool semIndice = primario == SQLITE_CANTOPEN || primario == SQLITE_READONLY;
    if (!semIndice) throw;
    const bool diarioInacessivel =
        !pastaGravavel(caminho_) || ::access((caminho_ + "-wal").c_str(), R_OK) != 0;
    if (temDiarioComAlteracoes(caminho_) && diarioInacessivel) {
      throw EngineError(
          "As alterações já gravadas no arquivo de dados " + citado(caminho_) +
              " não podem ser lidas: elas estão no diário " + citado(caminho_ + "-wal") +
              ", que este usuário não consegue abrir (a pasta não permite gravar ou o diário "
              "não permite ler). Abra o programa uma vez com um usuário que possa gravar na "
              "pasta, para que elas passem ao arquivo",
          SQLITE_CANTOPEN);
    }
    if (pastaGravavel(caminho_)) throw;
    abrirComo(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, uriDe(caminho_) + "?immutable=1");
    validar();
  }
  somenteLeitura_ = sqlite3_db_readonly(db_, "main") == 1;
}

void Conexao::abrirComo(int flags, const std::string& nome) {
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(nome.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK && (flags & SQLITE_OPEN_READWRITE)) {
    // No write permission on the file itself: shared and read-only, as promised.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    flags = (flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
    rc = sqlite3_open_v2(nome.c_str(), &db_, flags, nullptr);
  }
  if (rc != SQLITE_OK) {
    EngineError erro = erroDoSqlite(db_, rc, caminho_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw erro;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Long enough for another copy of the program to finish its write: a second copy waits
  // instead of failing.
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout().count()));
  // Connection settings only: neither writes to the file (but the pragma reads its header).
  rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = registrarContem(db_);
  if (rc == SQLITE_OK) rc = registrarFaixas(db_);
  if (rc != SQLITE_OK) {
    EngineError erro = erroDoSqlite(db_, rc, caminho_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw erro;
  }
}

// Reading the schema reads the file's header: a file of another format, or garbage, fails here
// and not at the first window.
void Conexao::validar() {
  // Preparing already reads the schema, so both steps can meet a file that is not ours.
  sqlite3_stmt* c = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &c, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(c);
  if (rc == SQLITE_ROW) {
    sqlite3_finalize(c);
    return;
  }
  EngineError erro = erroDoSqlite(db_, rc, caminho_);
  sqlite3_finalize(c);
  sqlite3_close_v2(db_);
  db_ = nullptr;
  throw erro;
}

Comando Conexao::preparar(std::string_view sql) const {
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s);
    falhar(rc);
  }
  if (s == nullptr) throw EngineError("Comando SQL vazio", SQLITE_MISUSE);
  return Comando(s);
}

ComandoGuardado Conexao::guardado(const std::string& sql) {
  // Texts are few (a handful per table), but a cap keeps a long session from collecting them.
  constexpr std::size_t kMaximoGuardados = 256;
  if (auto it = guardados_.find(sql); it != guardados_.end()) return it->second;
  if (guardados_.size() >= kMaximoGuardados) guardados_.clear();
  ComandoGuardado novo(preparar(sql).release(), FinalizaComando{});
  guardados_.emplace(sql, novo);
  return novo;
}

void Conexao::executar(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) falhar(rc);
}

void Conexao::executarAteOFim(sqlite3_stmt* comando) {
  int rc;
  while ((rc = sqlite3_step(comando)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    EngineError erro = erroDoSqlite(db_, rc, caminho_);
    sqlite3_reset(comando);
    throw erro;
  }
}

// The message names the file, so that a user with several copies of it knows which one failed.
void Conexao::falhar(int rc) const { throw erroDoSqlite(db_, rc, caminho_); }

void Conexao::antesDeEscrever() {
  if (walVerificado_ || somenteLeitura_) return;
  {
    Comando modo = preparar("PRAGMA journal_mode");
    if (sqlite3_step(modo.get()) == SQLITE_ROW) {
      const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(modo.get(), 0));
      if (texto != nullptr && std::string_view(texto) == "wal") {
        walVerificado_ = true;
        return;
      }
    }
  }
  executar("PRAGMA journal_mode=WAL");
  walVerificado_ = true;
}

Conexao::LeituraJunta::LeituraJunta(Conexao& c) : c_(c) {
  if (!sqlite3_get_autocommit(c_.db_)) return;
  const ComandoGuardado comeca = c_.guardado("BEGIN");
  aberta_ = sqlite3_step(comeca.get()) == SQLITE_DONE;
  sqlite3_reset(comeca.get());
}

Conexao::LeituraJunta::~LeituraJunta() {
  if (!aberta_ || sqlite3_get_autocommit(c_.db_)) return;
  // Nothing was written: ending the read cannot lose anything, whatever it returns.
  try {
    const ComandoGuardado confirma = c_.guardado("COMMIT");
    sqlite3_step(confirma.get());
    sqlite3_reset(confirma.get());
  } catch (...) {
    sqlite3_exec(c_.db_, "COMMIT", nullptr, nullptr, nullptr);
  }
}

std::int64_t Conexao::numeroDe(const char* pragma) {
  const ComandoGuardado versao = guardado(pragma);
  ReiniciaAoSair reinicia(versao.get());
  const int rc = sqlite3_step(versao.get());
  if (rc != SQLITE_ROW) falhar(rc);
  return sqlite3_column_int64(versao.get(), 0);
}

std::int64_t Conexao::versaoDoUsuario() { return numeroDe("PRAGMA user_version"); }
std::int64_t Conexao::versaoDosDados() { return numeroDe("PRAGMA data_version"); }
std::int64_t Conexao::versaoDoEsquema() { return numeroDe("PRAGMA schema_version"); }

std::optional<unsigned> Conexao::versaoDoArquivo() const {
  unsigned versao = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &versao) != SQLITE_OK)
    return std::nullopt;
  return versao;
}

bool Conexao::emTransacao() const { return transacaoExterna_; }

void Conexao::comecarTransacao() {
  if (transacaoExterna_) {
    throw EngineError("Já há uma transação aberta neste arquivo de dados",
                      EngineError::kTransactionOpen);
  }
  comecarAEscrever();
  transacaoExterna_ = true;
}

void Conexao::comecarAEscrever(bool mudarParaWal) {
  using namespace std::chrono;
  const milliseconds espera = busyTimeout();
  const auto limite = steady_clock::now() + espera;
  if (!somenteLeitura_) vez_.emplace(caminho_, limite);
  try {
    if (mudarParaWal) antesDeEscrever();
    // A program outside the queue may hold the file: SQLite's own wait gets what is left.
    const auto resta = duration_cast<milliseconds>(limite - steady_clock::now()).count();
    sqlite3_busy_timeout(db_, static_cast<int>(std::max<long long>(resta, 1)));
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_, static_cast<int>(espera.count()));
    if (rc != SQLITE_OK) falhar(rc);
  } catch (...) {
    vez_.reset();
    throw;
  }
}

void Conexao::confirmarTransacao() {
  if (!transacaoExterna_) {
    throw EngineError("Não há transação aberta para confirmar", EngineError::kNoTransaction);
  }
  try {
    executar("COMMIT");
  } catch (...) {
    if (sqlite3_get_autocommit(db_)) transacaoExterna_ = false, vez_.reset();
    throw;
  }
  transacaoExterna_ = false;
  vez_.reset();
}

void Conexao::desfazerTransacao() {
  if (!transacaoExterna_) {
    throw EngineError("Não há transação aberta para desfazer", EngineError::kNoTransaction);
  }
  transacaoExterna_ = false;
  // Whatever ROLLBACK says, the turn goes: a failed one leaves SQLite to roll back on close.
  struct Solta {
    std::optional<WriteTurn>& vez;
    ~Solta() { vez.reset(); }
  } solta{vez_};
  if (!sqlite3_get_autocommit(db_)) executar("ROLLBACK");
}

void Conexao::executarComoGravacao(const std::string& sql) {
  gravar([&] { executar(sql.c_str()); }, false);
}

void Conexao::desfazerSeAberta() noexcept {
  if (db_ != nullptr && !sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  transacaoExterna_ = false;
  vez_.reset();
}

}  // namespace engine::detalhe
