#include <poll.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "PgConexao.h"
#include "engine/ServerWait.h"

namespace engine::detalhe {
namespace {

constexpr auto kIntervalo = std::chrono::milliseconds(100);

std::mutex g_mutexDaEspera;
ServerWait g_espera;

ServerWait esperaAtual() {
  std::lock_guard trava(g_mutexDaEspera);
  return g_espera;
}

}  // namespace

void PgConexao::cancelarNoServidor() const {
  if (PGcancel* c = PQgetCancel(pg_)) {
    char erro[256];
    PQcancel(c, erro, sizeof erro);
    PQfreeCancel(c);
  }
}

PgConexao::Espera PgConexao::aguardar(PGconn* pg, const std::function<short()>& passo,
                                      const std::function<bool()>* continuar) const {
  const ServerWait espera = continuar ? ServerWait{} : esperaAtual();
  bool avisou = false;
  struct AoTerminar {
    const ServerWait& espera;
    const bool& avisou;
    ~AoTerminar() {
      if (avisou && espera.finished) espera.finished();
    }
  } aoTerminar{espera, avisou};

  const Relogio::time_point inicio = Relogio::now();
  Relogio::time_point sinal = inicio;  // the server's last sign of life
  Relogio::time_point aviso = inicio;
  for (short quer = passo(); quer != 0;) {
    pollfd p{PQsocket(pg), quer, 0};
    const int n = ::poll(&p, 1, static_cast<int>(kIntervalo.count()));
    const Relogio::time_point agora = Relogio::now();
    if (n > 0 || (n < 0 && errno != EINTR)) {  // ready, or an error libpq will name
      if (n > 0) sinal = agora;
      quer = passo();
      if (quer == 0) break;
    }
    if (agora - sinal >= kServerTimeout) return Espera::Prazo;
    if (agora - aviso < kIntervalo) continue;
    aviso = agora;
    bool seguir = true;
    if (continuar) {
      seguir = (*continuar)();
    } else if (espera.waiting) {
      avisou = true;
      seguir = espera.waiting(
          descricao_, std::chrono::duration_cast<std::chrono::milliseconds>(agora - inicio));
    }
    if (!seguir) return Espera::Cancelada;
  }
  return Espera::Pronta;
}

Resultado PgConexao::proximoResultado(const char* oQue, const std::function<bool()>* continuar) {
  Espera espera;
  {
    Ocupacao ocupacao(ocupada_);
    espera = aguardar(
        pg_,
        [this]() -> short {
          const int envio = PQflush(pg_);
          if (envio < 0) return 0;
          // A result already in libpq's buffer is taken without reading the socket: each read
          // moves the unread rest of the buffer to its start, which, row by row, would copy a
          // long answer over and over.
          if (envio == 0 && !PQisBusy(pg_)) return 0;
          if (!PQconsumeInput(pg_)) return 0;
          if (envio > 0) return POLLIN | POLLOUT;
          return PQisBusy(pg_) ? POLLIN : 0;
        },
        continuar);
  }
  if (espera != Espera::Pronta) desistir(espera, oQue);
  return Resultado(PQgetResult(pg_));
}

void PgConexao::esvaziarEnvio() {
  Espera espera;
  {
    Ocupacao ocupacao(ocupada_);
    espera = aguardar(pg_, [this]() -> short {
      const int envio = PQflush(pg_);
      if (envio <= 0) return 0;  // all sent, or a failure libpq will name
      // What the server says meanwhile (a notice, an early refusal) is read, so that it is
      // never left waiting to say it.
      if (!PQconsumeInput(pg_)) return 0;
      return POLLIN | POLLOUT;
    });
  }
  if (espera != Espera::Pronta) desistir(espera, nullptr);
}

Resultado PgConexao::resposta(const char* oQue, const std::function<bool()>* continuar) {
  Resultado ultimo, falha;
  while (Resultado r = proximoResultado(oQue, continuar)) {
    const ExecStatusType estado = PQresultStatus(r.get());
    if (estado == PGRES_FATAL_ERROR || estado == PGRES_BAD_RESPONSE) {
      if (!falha) falha = std::move(r);
    } else {
      ultimo = std::move(r);
    }
    if (PQstatus(pg_) != CONNECTION_OK) break;
  }
  return falha ? std::move(falha) : std::move(ultimo);
}

// Dropping the connection is what ends the wait: the server rolls back the transaction of a
// terminal that went away. Only a COMMIT already sent may have been carried out.
void PgConexao::desistir(Espera espera, const char* oQue) {
  PQfinish(pg_);
  pg_ = nullptr;
  preparados_.clear();
  transacaoExterna_ = false;
  std::string mensagem = espera == Espera::Prazo
                             ? "O " + descricao_ + " não respondeu em " +
                                   std::to_string(kServerTimeout.count()) + " segundos"
                             : "A espera pelo " + descricao_ + " foi cancelada";
  if (oQue && std::strcmp(oQue, "COMMIT") == 0) {
    mensagem += "; a gravação pode ter sido confirmada ou não: confira antes de repetir.";
  } else {
    mensagem +=
        "; a operação foi abandonada e o que estava em andamento é desfeito pelo servidor, "
        "nada dela fica gravado. Tente de novo: o programa se conecta outra vez.";
  }
  throw EngineError(mensagem, EngineError::kConnectionLost);
}

Resultado PgConexao::executarAcompanhado(const std::string& sql, const Parametros& parametros,
                                         const std::function<bool()>& continuar) {
  if (!continuar) return executar(sql, parametros);
  garantirConexao();
  const std::string& nome = preparado(sql);
  std::vector<const char*> valores;
  for (const auto& p : parametros) valores.push_back(p ? p->c_str() : nullptr);
  if (!PQsendQueryPrepared(pg_, nome.c_str(), static_cast<int>(valores.size()), valores.data(),
                           nullptr, nullptr, 0))
    falhar(nullptr);
  bool cancelado = false;
  const std::function<bool()> seguir = [&] {
    if (!cancelado && !transacaoExterna_ && !continuar()) {
      cancelarNoServidor();
      cancelado = true;
    }
    return true;
  };
  Resultado r = resposta(nullptr, &seguir);
  if (cancelado) return nullptr;
  const ExecStatusType estado = PQresultStatus(r.get());
  if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) falhar(r.get());
  return r;
}

}  // namespace engine::detalhe

namespace engine {

void setServerWait(ServerWait espera) {
  std::lock_guard trava(detalhe::g_mutexDaEspera);
  detalhe::g_espera = std::move(espera);
}

}  // namespace engine
