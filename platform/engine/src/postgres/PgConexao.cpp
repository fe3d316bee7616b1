#include "PgConexao.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include "arquivos/Citado.h"
#include "engine/Database.h"

namespace engine::detalhe {
namespace {

// A lock held by another terminal (a payment under way) is waited for 10 s; any statement is
// given up by the server itself after kLimiteDaInstrucao, and a statement whose terminal went
// away stops within 2 s.
std::string ajustesDaSessao() {
  return "SET datestyle TO ISO; SET client_encoding TO 'UTF8'; SET lock_timeout TO '10s'; "
         "SET statement_timeout TO '" +
         std::string(kLimiteDaInstrucao) +
         "'; SET client_connection_check_interval TO '2s'; SET extra_float_digits TO 3";
}

struct LiberaOpcoes {
  void operator()(PQconninfoOption* o) const { PQconninfoFree(o); }
};

using arquivos::citado;

// How many times a connection of this program found the server gone. The program's other
// connections (each window's navigator has its own) were most likely cut at the same moment:
// each connects again before its next statement, so that one message covers the loss.
std::atomic<unsigned> g_quedas{0};

// The passwords the user typed, by connection string: in memory only, shared by every
// connection of the program (each window's navigator has its own) so that one is asked once.
std::mutex g_mutexDasSenhas;
std::map<std::string, std::string> g_senhas;
engine::PasswordPrompt g_pedidoDeSenha;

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

// The passwords a connection text may carry, in every form libpq reads: "password=..." (also
// quoted, or in a URI's query), a URI's "user:password@", each also percent-decoded.
std::string decodificado(const std::string& s) {
  std::string d;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      d += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      d += s[i];
    }
  }
  return d;
}

std::vector<std::string> senhasNaConexao(const std::string& conexao) {
  std::vector<std::string> senhas;
  const auto guardar = [&](const std::string& s) {
    if (s.empty()) return;
    senhas.push_back(s);
    if (const std::string d = decodificado(s); d != s) senhas.push_back(d);
  };
  std::string minusculas = conexao;
  for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t p = minusculas.find("password"); p != std::string::npos;
       p = minusculas.find("password", p + 1)) {
    std::size_t i = p + 8;
    while (i < conexao.size() && std::isspace(static_cast<unsigned char>(conexao[i]))) ++i;
    if (i >= conexao.size() || conexao[i] != '=') continue;
    ++i;
    while (i < conexao.size() && std::isspace(static_cast<unsigned char>(conexao[i]))) ++i;
    std::string valor;
    if (i < conexao.size() && conexao[i] == '\'') {
      for (++i; i < conexao.size() && conexao[i] != '\''; ++i) {
        if (conexao[i] == '\\' && i + 1 < conexao.size()) ++i;
        valor += conexao[i];
      }
      guardar(valor);
      // As written, quotes and escapes included, for a message quoting the text itself.
      guardar(conexao.substr(p, i - p));
      continue;
    }
    const std::size_t fim = conexao.find_first_of(" \t\r\n", i);
    valor = conexao.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
    guardar(valor.substr(0, valor.find('&')));
    guardar(valor);
  }
  // postgresql://user:password@host or postgres://...
  if (const std::size_t esquema = minusculas.find("://"); esquema != std::string::npos) {
    const std::size_t inicio = esquema + 3;
    const std::size_t arroba = conexao.find('@', inicio);
    const std::size_t barra = conexao.find_first_of("/?", inicio);
    if (arroba != std::string::npos && (barra == std::string::npos || arroba < barra)) {
      const std::string usuario = conexao.substr(inicio, arroba - inicio);
      if (const std::size_t dois = usuario.find(':'); dois != std::string::npos) {
        guardar(usuario.substr(dois + 1));
        guardar(usuario.substr(dois));
      }
    }
  }
  // The longest first, so that a shorter one inside it does not leave the rest behind.
  std::sort(senhas.begin(), senhas.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return senhas;
}

// `texto` with every password of `conexao` taken out.
std::string semSenha(std::string texto, const std::string& conexao) {
  for (const std::string& senha : senhasNaConexao(conexao)) {
    for (std::size_t p = texto.find(senha); p != std::string::npos; p = texto.find(senha, p + 3))
      texto.replace(p, senha.size(), "***");
  }
  return texto;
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
  return "o servidor não aceitou a conexão";
}

}  // namespace

PgConexao::PgConexao(std::string conexao) : conexao_(std::move(conexao)) {
  if (conexao_.find_first_not_of(" \t\r\n") == std::string::npos) {
    throw EngineError("A descrição da conexão com o servidor de dados está vazia",
                      EngineError::kUnsupportedSource);
  }
  const bool temSenha = !senhasNaConexao(conexao_).empty();
  char* erro = nullptr;
  std::unique_ptr<PQconninfoOption, LiberaOpcoes> opcoes(PQconninfoParse(conexao_.c_str(), &erro));
  if (!opcoes) {
    // libpq quotes the part it could not read, which may be a password typed by mistake: its
    // words go to the details only, without it.
    const std::string detalhes = semSenha(semQuebraNoFim(erro), conexao_);
    PQfreemem(erro);
    throw EngineError("A descrição da conexão com o servidor de dados não pôde ser lida (" +
                          std::string(temSenha ? "ela traz uma senha, que nunca vai nela"
                                               : "ela não segue a forma \"chave=valor\" nem a "
                                                 "de um endereço postgresql://") +
                          ")",
                      EngineError::kUnsupportedSource, detalhes);
  }
  descricao_ = semSenha(descrever(opcoes.get()), conexao_);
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

EngineError PgConexao::erroDeConexao(const std::string& porque, std::string detalhes) const {
  return EngineError("Não foi possível conectar ao " + descricao_ + " (" + porque + ")",
                     EngineError::kConnectionLost, semSenha(std::move(detalhes), conexao_));
}

PGconn* PgConexao::abrir(const std::optional<std::string>& senha) const {
  // The string's own settings win over these defaults: a server that does not answer is
  // given up, and a dead network is noticed, in seconds (an idle link after 10 + 2 × 5 s, one
  // with data unacknowledged after 10 s). A password typed by the user comes after it.
  const char* chaves[] = {"connect_timeout",
                          "keepalives_idle",
                          "keepalives_interval",
                          "keepalives_count",
                          "tcp_user_timeout",
                          "fallback_application_name",
                          "dbname",
                          senha ? "password" : nullptr,
                          nullptr};
  const char* valores[] = {"10",
                           "10",
                           "5",
                           "2",
                           "10000",
                           "zelmora",
                           conexao_.c_str(),
                           senha ? senha->c_str() : nullptr,
                           nullptr};
  PGconn* pg = PQconnectStartParams(chaves, valores, 1);
  if (!pg) throw erroDeConexao("falta memória");
  if (PQstatus(pg) == CONNECTION_BAD) return pg;
  // Step by step, so that the windows go on while the server is slow to answer.
  bool primeiro = true;
  const Espera espera = aguardar(pg, [&]() -> short {
    if (primeiro) {
      primeiro = false;
      return POLLOUT;
    }
    switch (PQconnectPoll(pg)) {
      case PGRES_POLLING_READING:
        return POLLIN;
      case PGRES_POLLING_WRITING:
        return POLLOUT;
      default:
        return 0;
    }
  });
  if (espera != Espera::Pronta) {
    PQfinish(pg);
    throw erroDeConexao(espera == Espera::Prazo ? "o servidor não respondeu a tempo"
                                                : "a espera pelo servidor foi cancelada");
  }
  return pg;
}

void PgConexao::conectar() {
  // While it connects the program goes on (ServerWait): nothing else may use it.
  const Ocupacao ocupacao(ocupada_);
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
    const std::string detalhes = semQuebraNoFim(PQerrorMessage(pg));
    PQfinish(pg);
    throw erroDeConexao(porque, detalhes);
  }
  if (senha) {
    std::lock_guard trava(g_mutexDasSenhas);
    g_senhas[conexao_] = *senha;
  }
  if (pg_) PQfinish(pg_);
  pg_ = pg;
  preparados_.clear();
  transacaoExterna_ = false;
  PQsetnonblocking(pg_, 1);
  quedasVistas_ = g_quedas.load();
  try {
    if (!PQsendQuery(pg_, ajustesDaSessao().c_str())) falhar(nullptr);
    const Resultado r = resposta(nullptr);
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) falhar(r.get());
  } catch (const EngineError& e) {
    throw erroDeConexao("o servidor não aceitou os ajustes da sessão", e.details());
  }
}

// After a lost connection the next action connects again; the outer transaction, if any,
// was rolled back by the server and is gone.
void PgConexao::garantirConexao() {
  if (ocupada_) {
    throw EngineError("O programa ainda espera o " + descricao_ +
                          " responder a outra operação; tente de novo em instantes",
                      EngineError::kServerBusy);
  }
  // A connection idle between two actions may have been ended meanwhile (the server
  // restarted, an administrator ended it): the server said so before closing, and as nothing
  // was in progress on it a new one is made without troubling the user.
  // Its last words and the end of the stream may come in two reads.
  for (int leitura = 0; leitura < 4 && pg_ && PQstatus(pg_) == CONNECTION_OK && !transacaoExterna_;
       ++leitura) {
    pollfd p{PQsocket(pg_), POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !PQconsumeInput(pg_)) break;
  }
  const bool outraCaiu = quedasVistas_ != g_quedas.load() && !transacaoExterna_;
  if (pg_ && PQstatus(pg_) == CONNECTION_OK && !outraCaiu) return;
  transacaoExterna_ = false;
  conectar();
}

void PgConexao::falhar(const PGresult* r) {
  const std::string texto =
      semSenha(semQuebraNoFim(r ? PQresultErrorMessage(r) : PQerrorMessage(pg_)), conexao_);
  const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  const std::string sqlstate = estado ? estado : "";
  // 57P01..57P03: the server is shutting down or restarting; the connection is over.
  if (PQstatus(pg_) != CONNECTION_OK || sqlstate.rfind("57P0", 0) == 0) {
    transacaoExterna_ = false;
    quedasVistas_ = ++g_quedas;
    if (pg_) {
      PQfinish(pg_);
      pg_ = nullptr;
    }
    throw EngineError("A conexão com o " + descricao_ +
                          " caiu; o que estava em andamento foi desfeito pelo servidor. "
                          "Tente de novo: o programa se conecta outra vez.",
                      EngineError::kConnectionLost, texto);
  }
  depoisDeFalhar();
  if (sqlstate == "55P03" || sqlstate == "40P01" || sqlstate == "40001") {
    throw EngineError("O registro está em uso em outro terminal; tente de novo em instantes",
                      EngineError::kServerBusy, texto);
  }
  if (sqlstate == "57014") {
    throw EngineError("O " + descricao_ +
                          " não terminou a operação a tempo e a desfez; nada dela foi gravado. "
                          "Tente de novo em instantes.",
                      EngineError::kServerError, texto);
  }
  if (sqlstate.rfind("23", 0) == 0) {
    const char* coluna = PQresultErrorField(r, PG_DIAG_COLUMN_NAME);
    const std::string qual = sqlstate == "23502" && coluna
                                 ? " (o campo \"" + std::string(coluna) + "\" não pode ficar vazio)"
                                 : "";
    throw EngineError(
        "O registro não pôde ser gravado: ele fere uma regra do banco de dados" + qual,
        EngineError::kServerError, texto);
  }
  if (sqlstate == "42501") {
    throw EngineError("Sem permissão para esta operação no " + descricao_,
                      EngineError::kServerError, texto);
  }
  // The program's own rules on the server (the payments' trigger) speak Portuguese.
  if (sqlstate == "P0001") {
    const char* primaria = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    throw EngineError(primaria ? primaria : "O servidor recusou a operação",
                      EngineError::kServerError, texto);
  }
  if (sqlstate.rfind("22", 0) == 0) {
    throw EngineError("O valor não serve para o banco de dados", EngineError::kBadValue, texto);
  }
  throw EngineError("O " + descricao_ + " recusou a operação" +
                        (sqlstate.empty() ? "" : " (código " + sqlstate + ")"),
                    EngineError::kServerError, texto);
}

const std::string& PgConexao::preparado(const std::string& sql) {
  auto it = preparados_.find(sql);
  if (it == preparados_.end()) {
    const std::string nome = "z" + std::to_string(preparados_.size() + 1);
    if (!PQsendPrepare(pg_, nome.c_str(), sql.c_str(), 0, nullptr)) falhar(nullptr);
    const Resultado p = resposta(nullptr);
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
  // Each statement's result, then the null that ends it; the sync's result last.
  for (int i = 0; i < 3 && PQstatus(pg_) == CONNECTION_OK; ++i) {
    Resultado r = proximoResultado(nullptr);
    const ExecStatusType estado = PQresultStatus(r.get());
    if (!r || (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK &&
               estado != PGRES_PIPELINE_ABORTED)) {
      if (!falha) falha = std::move(r);
    } else if (i == 1) {
      doComando = std::move(r);
    }
    while (Resultado resto = proximoResultado(nullptr)) {
    }
  }
  while (PQstatus(pg_) == CONNECTION_OK) {
    const Resultado r = proximoResultado(nullptr);
    if (!r || PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC) break;
  }
  PQexitPipelineMode(pg_);
  if (falha || !doComando) {
    if (PQstatus(pg_) == CONNECTION_OK && PQsendQuery(pg_, "ROLLBACK TO SAVEPOINT zel_linha")) {
      resposta(nullptr);
    }
    falhar(falha.get());
  }
  return doComando;
}

Resultado PgConexao::executar(const std::string& sql, const Parametros& parametros, bool binario) {
  garantirConexao();
  const std::string& nome = preparado(sql);
  const std::vector<const char*> valores = valoresDe(parametros);
  if (!PQsendQueryPrepared(pg_, nome.c_str(), static_cast<int>(valores.size()), valores.data(),
                           nullptr, nullptr, binario ? 1 : 0))
    falhar(nullptr);
  Resultado r = resposta(nullptr);
  const ExecStatusType estado = PQresultStatus(r.get());
  if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) falhar(r.get());
  return r;
}

void PgConexao::comando(const char* sql) {
  garantirConexao();
  if (!PQsendQuery(pg_, sql)) falhar(nullptr);
  const Resultado r = resposta(sql);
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
  if (ocupada_) garantirConexao();  // says the connection is busy
  transacaoExterna_ = false;
  // Never on a new connection: one the server ended meanwhile took the transaction with it.
  if (!pg_ || PQstatus(pg_) != CONNECTION_OK || !PQsendQuery(pg_, "COMMIT")) falhar(nullptr);
  const Resultado r = resposta("COMMIT");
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
  if (!pg_ || PQstatus(pg_) != CONNECTION_OK || !PQsendQuery(pg_, "ROLLBACK")) return;
  try {
    resposta(nullptr);
  } catch (...) {  // given up: the connection is dropped, which rolls back all the same
  }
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

void setPasswordPrompt(PasswordPrompt pedido) {
  std::lock_guard trava(detalhe::g_mutexDasSenhas);
  detalhe::g_pedidoDeSenha = std::move(pedido);
  detalhe::g_senhas.clear();
}

}  // namespace engine
