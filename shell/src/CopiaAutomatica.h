#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <thread>

namespace engine {
class Database;
}

namespace shell {

// The day's copy of the data file into "copias", made at start-up on a thread of its own (the
// store's copy uses connections of its own), so that the main window is up and usable at once
// whatever the file's size.
class CopiaAutomatica : public QObject {
  Q_OBJECT
 public:
  explicit CopiaAutomatica(QObject* pai = nullptr);
  ~CopiaAutomatica() override;  // stops a copy under way

  // `db` must stay open until `terminada` or parar().
  void iniciar(const engine::Database& db, std::chrono::year_month_day hoje);
  // Stops a copy under way (no half copy is kept) and waits for its thread.
  void parar();
  bool emAndamento() const { return trabalho_.joinable(); }

 signals:
  // On this object's thread once the copy has ended: `falha` empty when the copy was made or
  // was already there, else why none could be made.
  void terminada(const QString& falha);

 private:
  std::jthread trabalho_;
};

}  // namespace shell
