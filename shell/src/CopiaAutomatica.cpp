/*
 * Checks the data file on a worker thread, makes the day's copy if it is due, and looks for a
 * sound copy when damage turns up. iniciar starts the run and fase_, feito_ and total_ follow its
 * progress. Results leave by signals: arquivoDanificado first, if there is damage, then terminada,
 * whose text is empty unless the copy failed. A stopped run emits neither.
 */
#include "CopiaAutomatica.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "dados/Copias.h"
#include "engine/Database.h"
#include "engine/EngineError.h"

namespace shell {

CopiaAutomatica::CopiaAutomatica(QObject* pai) : QObject(pai) {}

// The worker uses this object's members, so it must have ended before they are destroyed.
CopiaAutomatica::~CopiaAutomatica() { parar(); }

// Only a reference to db is captured, so the database must outlive the run or parar must be called
// first. A run still going is stopped and joined before the state is reset.
void CopiaAutomatica::iniciar(const engine::Database& db, std::chrono::year_month_day hoje) {
  parar();
  fase_ = Fase::Verificando;
  feito_ = 0;
  total_ = 0;
  trabalho_ = std::jthread([this, &db, hoje](std::stop_token parada) {
    const engine::Progress andamento = [this, parada](std::int64_t feito, std::int64_t total) {
      feito_ = feito;
      total_ = total;
      if (aoAndar_) aoAndar_(parada);
      // Returning false tells the running operation to give up once a stop was requested.
      return !parada.stop_requested();
    };
    std::optional<std::string> danos;
    QString falha;
    try {
      // The inner try keeps a check that merely could not run from preventing the copy; only
      // damage found, or a stop, does that.
      try {
        const std::string achados = db.quickCheck(andamento, parada);
        if (!achados.empty()) danos = achados;
      } catch (const engine::EngineError& erro) {
        // A store without a file of its own is checked by its server.
        if (erro.isDamaged()) {
          danos = erro.what();
        } else if (erro.code() != engine::EngineError::kNotAvailable && !parada.stop_requested()) {
          std::fprintf(stderr, "zelmora: verificação do arquivo de dados não feita: %s\n",
                       erro.what());
        }
      }
      // A damaged file is not copied.
      if (!danos && !parada.stop_requested() && dados::faltaACopiaDoDia(db, hoje)) {
        fase_ = Fase::Copiando;
        dados::fazerCopiaDoDia(db, hoje, andamento);
      }
    } catch (const dados::ArquivoDanificado& erro) {
      danos = erro.what();
    } catch (const engine::EngineError& erro) {
      if (erro.isDamaged()) {
        danos = erro.what();
      } else if (erro.code() != engine::EngineError::kNotAvailable) {
        falha = QString::fromUtf8(erro.what());
      }
    } catch (const std::exception& erro) {
      falha = QString::fromUtf8(erro.what());
    }
    QString copiaSa;
    if (danos && !parada.stop_requested()) {
      fase_ = Fase::ProcurandoCopiaSa;
      copiaSa = QString::fromStdString(
          dados::copiaSaMaisRecente(dados::pastaDasCopias(db.path()), andamento, parada));
    }
    fase_ = Fase::Parada;
    if (parada.stop_requested()) return;
    // Queued: the receivers live on the windows' thread.
    if (danos) emit arquivoDanificado(QString::fromStdString(*danos), copiaSa);
    emit terminada(falha);
  });
}

// Blocks until the worker notices the request and ends. Calling it with no run under way does
// nothing.
void CopiaAutomatica::parar() {
  if (!trabalho_.joinable()) return;
  trabalho_.request_stop();
  trabalho_.join();
  trabalho_ = {};
  fase_ = Fase::Parada;
}

}  // namespace shell
