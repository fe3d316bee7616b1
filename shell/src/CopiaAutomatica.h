#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <thread>

namespace engine {
class Database;
}

namespace shell {

// The work on the data file that follows start-up (and each new day) on a thread of its own,
// with connections of its own, so that the main window is up and usable at once whatever the
// file's size: the quick check of every page of the file, then, while it reads as sound and
// the day has none, the day's copy into "copias" (itself fully checked). Reading only, it
// blocks neither the windows nor another copy of the program.
class CopiaAutomatica : public QObject {
  Q_OBJECT
 public:
  enum class Fase { Parada, Verificando, Copiando, ProcurandoCopiaSa };

  explicit CopiaAutomatica(QObject* pai = nullptr);
  ~CopiaAutomatica() override;  // stops the work under way

  // `db` must stay open until `terminada` or parar().
  void iniciar(const engine::Database& db, std::chrono::year_month_day hoje);
  // Stops the work at once (no half copy is kept) and waits for its thread.
  void parar();
  Fase fase() const { return fase_.load(); }
  bool emAndamento() const { return fase() != Fase::Parada; }
  // How far the work under way has gone, in the store's units.
  std::int64_t feito() const { return feito_.load(); }
  std::int64_t total() const { return total_.load(); }

  // Called on the work's thread at each step it reports, before it goes on: tests hold the
  // work where it stands with it.
  using AoAndar = std::function<void(const std::stop_token& parada)>;
  void fixarAoAndar(AoAndar aoAndar) { aoAndar_ = std::move(aoAndar); }

 signals:
  // The file is damaged: `detalhes` is the engine's account (SQLite's findings), `copiaSa`
  // the most recently made sound copy in "copias" (empty when none). No copy was made.
  void arquivoDanificado(const QString& detalhes, const QString& copiaSa);
  // Once the work has ended (after arquivoDanificado, if sent): `falha` empty when the copy
  // was made, was already there, or was not made because the file is damaged; else why none
  // could be made. Both arrive on this object's thread.
  void terminada(const QString& falha);

 private:
  std::jthread trabalho_;
  std::atomic<Fase> fase_{Fase::Parada};
  std::atomic<std::int64_t> feito_{0}, total_{0};
  AoAndar aoAndar_;
};

}  // namespace shell
