#include "CopiaAutomatica.h"

#include <exception>

#include "dados/Copias.h"
#include "engine/Database.h"
#include "engine/EngineError.h"

namespace shell {

CopiaAutomatica::CopiaAutomatica(QObject* pai) : QObject(pai) {}

CopiaAutomatica::~CopiaAutomatica() { parar(); }

void CopiaAutomatica::iniciar(const engine::Database& db, std::chrono::year_month_day hoje) {
  parar();
  trabalho_ = std::jthread([this, &db, hoje](std::stop_token parada) {
    QString falha;
    try {
      dados::fazerCopiaDoDia(db, hoje, [&](auto, auto) { return !parada.stop_requested(); });
    } catch (const engine::EngineError& erro) {
      // A store without a file of its own keeps its copies its own way.
      if (erro.code() != engine::EngineError::kNotAvailable) falha = QString::fromUtf8(erro.what());
    } catch (const std::exception& erro) {
      falha = QString::fromStdString(erro.what());
    }
    if (parada.stop_requested()) return;
    emit terminada(falha);  // queued: the receiver lives on the window's thread
  });
}

void CopiaAutomatica::parar() {
  if (!trabalho_.joinable()) return;
  trabalho_.request_stop();
  trabalho_.join();
  trabalho_ = {};
}

}  // namespace shell
