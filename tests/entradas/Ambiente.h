#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "Fixture.h"
#include "Respondedor.h"

namespace engine {
class Database;
}

// What a bad-input test stands on: a data file of its own in a folder taken as the program's
// folder, the clock fixed, every message box answered, and one working window open on it.
namespace entradas {

enum class Janela { Clientes, Parcelas, Pagamentos };
const char* nomeDaJanela(Janela janela);

class Ambiente {
 public:
  Ambiente();
  ~Ambiente();
  Ambiente(const Ambiente&) = delete;
  Ambiente& operator=(const Ambiente&) = delete;

  const std::string& banco() const { return banco_; }
  apoio::RespondedorDeTeste& respostas() { return respostas_; }

  // Shown as the main menu shows it: loaded, its navigators open, activated.
  QWidget& abrir(Janela janela);
  QWidget& janela() { return *janela_; }
  template <class T>
  T* controle(const char* nome) {
    T* c = janela_->findChild<T*>(QString::fromUtf8(nome));
    if (!c) qFatal("no control %s", nome);
    return c;
  }
  void clicar(const char* botao);

  // Every row of both tables, each field with its type and its bytes: what "unchanged" means.
  std::string retrato() const;

 private:
  apoio::PastaTemporaria pasta_;
  std::string banco_;
  apoio::RespondedorDeTeste respostas_;
  std::unique_ptr<engine::Database> dbPrincipal_;
  std::unique_ptr<QWidget> janela_;
};

// As a user puts text into a box: typed key by key when it is short plain ASCII, otherwise
// pasted over the box's content (keys cannot carry accents, emoji or control characters).
void digitar(QLineEdit* caixa, const QString& texto);

// The bytes of a text as the store keeps them, for comparing with SQL's hex().
std::string hexDe(const QString& texto);

// Inputs no sane user types but every user can: reused by the tables of several boxes.
QString cemMilCaracteres();
QString cemMilDigitos();
QString emoji();

}  // namespace entradas
