#include "PgConexao.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/Database.h"

namespace engine::detalhe {
namespace {

// A lock held by another terminal (a payment under way) is waited for this long.
constexpr const char* kAjustesDaSessao =
    "SET datestyle TO ISO; SET client_encoding TO 'UTF8'; SET lock_timeout TO '10s'; "
    "SET extra_float_digits TO 3";

struct LiberaOpcoes {
  void operator()(PQconninfoOption* o) const { PQconninfoFree(o); }
};

std::string citado(const std::string& s) { return "\"" + s + "\""; }

// How many times a connection of this program found the server gone. The program's other
// connections (each window's navigator has its own) were most likely cut at the same moment:
// each connects again before its next statement, so that one message covers the loss.
std::atomic<unsigned> g_quedas{0};

// The passwords the user typed, by connection string: in memory only, shared by every
// connection of the program (each window's navigator has its own) so that one is asked once.
std::mutex g_mutexDasSenhas;
std::map<std::string, std::string> g_senhas;
engine::PedidoDeSenha g_pedidoDeSenha;

std::optional<std::string> senhaGuardada(const std::string& conexao) {
  std::lock_guard trava(g_mutexDasSenhas);
  if (auto it = g_senhas.find(conexao); it != g_senhas.end()) return it->second;
  return std::nullopt;
}

// The host and database a connection string names, read without connecting; libpq's own
// defaults (the local socket, the user's name) are what it would use.
std::string descrever(const PQconninfoOption* opcoes) {
  std::string host, banco, servico;
  for (const PQconninfoOption* o = opcoes; o && o->keyword; ++o) {
    if (!o->val || !*o->val) continue;
    if (std::strcmp(o->keyword, "host") == 0) host = o->val;
    if (std::strcmp(o->keyword, "hostaddr") == 0 && host.empty()) host = o->val;
    if (std::strcmp(o->keyword, "dbname") == 0) banco = o->val;
    if (std::strcmp(o->keyword, "service") == 0) servico = o->val;
  }
  std::string d = "banco " + citado(banco.empty() ? (servico.empty() ? "padrão" : servico) : banco);
  d += " no servidor " + citado(host.empty() ? "local" : host);
  if (!servico.empty()) d += " (serviço " + citado(servico) + ")";
  return d;
}

std::string semQuebraNoFim(const char* texto) {
  std::string s = texto ? texto : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// libpq's own words are English and span lines: the user is told in Portuguese why, and the
// original text follows, on one line, only when it fits no known case.
std::string porqueNaoConectou(PGconn* pg) {
  const std::string texto = semQuebraNoFim(PQerrorMessage(pg));
  const auto tem = [&](const char* parte) { return texto.find(parte) != std::string::npos; };
  if (PQconnectionNeedsPassword(pg)) {
    return "o servidor pede uma senha e não há uma para este usuário no arquivo de senhas do "
           "PostgreSQL (.pgpass)";
  }
  if (tem("password authentication failed")) return "o servidor recusou a senha deste usuário";
  if (tem("role") && tem("does not exist")) return "o usuário não existe no servidor";
  if (tem("database") && tem("does not exist")) return "o banco não existe no servidor";
  if (tem("no pg_hba.conf entry")) return "o servidor não aceita conexões deste terminal";
  if (tem("timeout expired")) return "o servidor não respondeu a tempo";
  if (tem("SSL") || tem("certificate")) return "a conexão segura (TLS) com o servidor falhou";
  if (tem("Connection refused") || tem("No such file or directory") ||
      tem("could not translate host name") || tem("No route to host")) {
    return "o servidor não foi encontrado ou não está no ar";
  }
  std::string linha;
  for (char c : texto) linha += (c == '\n' || c == '\t') ? ' ' : c;
  return "o servidor não aceitou a conexão: " + linha;
}

}  // namespace

PgConexao::PgConexao(std::string conexao) : conexao_(std::move(conexao)) {
  if (conexao_.find_first_not_of(" \t\r\n") == std::string::npos) {
    throw EngineError("A descrição da conexão com o servidor de dados está vazia",
                      EngineError::kUnsupportedSource);
  }
  char* erro = nullptr;
  std::unique_ptr<PQconninfoOption, LiberaOpcoes> opcoes(PQconninfoParse(conexao_.c_str(), &erro));
  if (!opcoes) {
    // libpq quotes the part it could not read, which could be a password typed by mistake.
    const std::string porque = conexao_.find("password") == std::string::npos
                                   ? semQuebraNoFim(erro)
                                   : "ela traz uma senha, que nunca vai nela";
    PQfreemem(erro);
    throw EngineError(
        "A descrição da conexão com o servidor de dados não pôde ser lida (" + porque + ")",
        EngineError::kUnsupportedSource);
  }
  descricao_ = descrever(opcoes.get());
  for (const PQconninfoOption* o = opcoes.get(); o->keyword; ++o) {
    if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val) {
      throw EngineError("A descrição da conexão com o " + descricao_ +
                            " traz uma senha; a senha fica no arquivo de senhas do PostgreSQL "
                            "(.pgpass), nunca nela",
                        EngineError::kUnsupportedSource);
    }
  }
  conectar();
}

PgConexao::~PgConexao() {
  if (pg_) PQfinish(pg_);
}

EngineError PgConexao::erroDeConexao(const std::string& porque) const {
  return EngineError("Não foi possível conectar ao " + descricao_ + " (" + porque + ")",
                     EngineError::kConnectionLost);
}

PGconn* PgConexao::abrir(const std::optional<std::string>& senha) const {
  // The string's own settings win over these defaults: a terminal waits at most this long
  // for a server that does not answer, and a dead network is noticed. A password typed by
  // the user comes after it.
  const char* chaves[] = {"connect_timeout",
                          "keepalives_idle",
                          "fallback_application_name",
                          "dbname",
                          senha ? "password" : nullptr,
                          nullptr};
  const char* valores[] = {
      "10", "30", "zelmora", conexao_.c_str(), senha ? senha->c_str() : nullptr, nullptr};
  PGconn* pg = PQconnectdbParams(chaves, valores, 1);
  if (!pg) throw erroDeConexao("falta memória");
  return pg;
}

void PgConexao::conectar() {
  std::optional<std::string> senha = senhaGuardada(conexao_);
  PGconn* pg = abrir(senha);
  // A password the server asks for and .pgpass lacks (or one it refused): the user is asked,
  // three times at most.
  for (int vez = 0; vez < 3 && PQstatus(pg) != CONNECTION_OK; ++vez) {
    const bool recusada = PQconnectionUsedPassword(pg) &&
                          std::strstr(PQerrorMessage(pg), "password authentication failed");
    if (!g_pedidoDeSenha || !(PQconnectionNeedsPassword(pg) || recusada)) break;
    const std::string usuario = PQuser(pg) ? PQuser(pg) : "";
    senha = g_pedidoDeSenha(descricao_, usuario);
    if (!senha) break;
    PQfinish(pg);
    pg = abrir(senha);
  }
  if (PQstatus(pg) != CONNECTION_OK) {
    const std::string porque = porqueNaoConectou(pg);
    PQfinish(pg);
    throw erroDeConexao(porque);
  }
  if (senha) {
    std::lock_guard trava(g_mutexDasSenhas);
    g_senhas[conexao_] = *senha;
  }
  Resultado r(PQexec(pg, kAjustesDaSessao));
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
    const std::string porque = semQuebraNoFim(PQerrorMessage(pg));
    PQfinish(pg);
    throw erroDeConexao(porque);
  }
  if (pg_) PQfinish(pg_);
  pg_ = pg;
  preparados_.clear();
  quedasVistas_ = g_quedas.load();
}

// After a lost connection the next action connects again; the outer transaction, if any,
// was rolled back by the server and is gone.
void PgConexao::garantirConexao() {
  const bool outraCaiu = quedasVistas_ != g_quedas.load() && !transacaoExterna_;
  if (pg_ && PQstatus(pg_) == CONNECTION_OK && !outraCaiu) return;
  transacaoExterna_ = false;
  conectar();
}

void PgConexao::falhar(const PGresult* r) {
  const std::string texto = semQuebraNoFim(r ? PQresultErrorMessage(r) : PQerrorMessage(pg_));
  if (PQstatus(pg_) != CONNECTION_OK) {
    transacaoExterna_ = false;
    quedasVistas_ = ++g_quedas;
    throw EngineError("A conexão com o " + descricao_ +
                          " caiu; o que estava em andamento foi desfeito pelo servidor. "
                          "Tente de novo: o programa se conecta outra vez.",
                      EngineError::kConnectionLost);
  }
  depoisDeFalhar();
  const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  const std::string sqlstate = estado ? estado : "";
  if (sqlstate == "55P03" || sqlstate == "40P01" || sqlstate == "40001") {
    throw EngineError(
        "O registro está em uso em outro terminal; tente de novo em instantes (" + texto + ")",
        EngineError::kServerBusy);
  }
  if (sqlstate.rfind("23", 0) == 0) {
    throw EngineError(
        "O registro não pôde ser gravado: ele fere uma regra do banco de dados (" + texto + ")",
        EngineError::kServerError);
  }
  if (sqlstate == "42501") {
    throw EngineError("Sem permissão para esta operação no " + descricao_ + " (" + texto + ")",
                      EngineError::kServerError);
  }
  if (sqlstate.rfind("22", 0) == 0) {
    throw EngineError("O valor não serve para o banco de dados (" + texto + ")",
                      EngineError::kBadValue);
  }
  throw EngineError("Erro no " + descricao_ + " (" + texto + ")", EngineError::kServerError);
}

const std::string& PgConexao::preparado(const std::string& sql) {
  auto it = preparados_.find(sql);
  if (it == preparados_.end()) {
    const std::string nome = "z" + std::to_string(preparados_.size() + 1);
    Resultado p(PQprepare(pg_, nome.c_str(), sql.c_str(), 0, nullptr));
    if (PQresultStatus(p.get()) != PGRES_COMMAND_OK) falhar(p.get());
    it = preparados_.emplace(sql, nome).first;
  }
  return it->second;
}

namespace {
std::vector<const char*> valoresDe(const Parametros& parametros) {
  std::vector<const char*> valores;
  valores.reserve(parametros.size());
  for (const auto& p : parametros) valores.push_back(p ? p->c_str() : nullptr);
  return valores;
}
}  // namespace

Resultado PgConexao::gravar(const std::string& sql, const Parametros& parametros) {
  garantirConexao();
  if (!transacaoExterna_) return executar(sql, parametros);
  const std::string& nome = preparado(sql);
  const std::vector<const char*> valores = valoresDe(parametros);
  if (!PQenterPipelineMode(pg_)) return executar(sql, parametros);
  PQsendQueryParams(pg_, "SAVEPOINT zel_linha", 0, nullptr, nullptr, nullptr, nullptr, 0);
  PQsendQueryPrepared(pg_, nome.c_str(), static_cast<int>(valores.size()), valores.data(), nullptr,
                      nullptr, 0);
  PQsendQueryParams(pg_, "RELEASE SAVEPOINT zel_linha", 0, nullptr, nullptr, nullptr, nullptr, 0);
  PQpipelineSync(pg_);
  Resultado doComando, falha;
  for (int i = 0; i < 3; ++i) {
    Resultado r(PQgetResult(pg_));
    const ExecStatusType estado = PQresultStatus(r.get());
    if (!r || (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK &&
               estado != PGRES_PIPELINE_ABORTED)) {
      if (!falha) falha = std::move(r);
    } else if (i == 1) {
      doComando = std::move(r);
    }
    while (PGresult* resto = PQgetResult(pg_)) PQclear(resto);
    if (PQstatus(pg_) != CONNECTION_OK) break;
  }
  while (PQstatus(pg_) == CONNECTION_OK) {
    Resultado r(PQgetResult(pg_));
    if (!r || PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC) break;
  }
  PQexitPipelineMode(pg_);
  if (falha || !doComando) {
    if (PQstatus(pg_) == CONNECTION_OK) Resultado(PQexec(pg_, "ROLLBACK TO SAVEPOINT zel_linha"));
    falhar(falha.get());
  }
  return doComando;
}

Resultado PgConexao::executar(const std::string& sql, const Parametros& parametros, bool binario) {
  garantirConexao();
  const std::string& nome = preparado(sql);
  const std::vector<const char*> valores = valoresDe(parametros);
  Resultado r(PQexecPrepared(pg_, nome.c_str(), static_cast<int>(valores.size()), valores.data(),
                             nullptr, nullptr, binario ? 1 : 0));
  const ExecStatusType estado = PQresultStatus(r.get());
  if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) falhar(r.get());
  return r;
}

void PgConexao::comando(const char* sql) {
  garantirConexao();
  Resultado r(PQexec(pg_, sql));
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) falhar(r.get());
}

void PgConexao::comecarTransacao() {
  if (transacaoExterna_) {
    throw EngineError("Já há uma transação aberta (BeginTrans não se aninha)",
                      EngineError::kTransactionOpen);
  }
  comando("BEGIN");
  transacaoExterna_ = true;
}

void PgConexao::confirmarTransacao() {
  if (!transacaoExterna_) {
    throw EngineError("Não há transação aberta para confirmar", EngineError::kNoTransaction);
  }
  transacaoExterna_ = false;
  garantirConexao();
  Resultado r(PQexec(pg_, "COMMIT"));
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) falhar(r.get());
  // A transaction the server had aborted answers COMMIT with ROLLBACK: nothing was written.
  if (std::strcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0) {
    throw EngineError("A transação foi desfeita pelo servidor; nada foi gravado",
                      EngineError::kServerError);
  }
}

void PgConexao::desfazerTransacao() {
  if (!transacaoExterna_) {
    throw EngineError("Não há transação aberta para desfazer", EngineError::kNoTransaction);
  }
  transacaoExterna_ = false;
  if (!pg_ || PQstatus(pg_) != CONNECTION_OK) return;  // the server has rolled it back
  comando("ROLLBACK");
}

void PgConexao::abandonarTransacao() noexcept {
  transacaoExterna_ = false;
  if (pg_ && PQstatus(pg_) == CONNECTION_OK) Resultado(PQexec(pg_, "ROLLBACK"));
}

}  // namespace engine::detalhe

namespace engine::detalhe {

// Only a failure the server saw aborts its transaction; our own refusals (a row gone) leave
// the outer transaction as it was.
void PgConexao::depoisDeFalhar() noexcept {
  if (!transacaoExterna_) return;
  if (!pg_ || PQstatus(pg_) != CONNECTION_OK) {
    transacaoExterna_ = false;
    return;
  }
  if (PQtransactionStatus(pg_) == PQTRANS_INERROR) abandonarTransacao();
}

}  // namespace engine::detalhe

namespace engine {

void fixarPedidoDeSenha(PedidoDeSenha pedido) {
  std::lock_guard trava(detalhe::g_mutexDasSenhas);
  detalhe::g_pedidoDeSenha = std::move(pedido);
  detalhe::g_senhas.clear();
}

}  // namespace engine
