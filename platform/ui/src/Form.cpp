#include "ui/Form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include "ui/Data.h"
#include "ui/Guarda.h"

namespace ui {
namespace {

// QDialog makes every push button an auto-default one, which Enter would press.
void semBotaoPadrao(QWidget* janela) {
  for (QPushButton* botao : janela->findChildren<QPushButton*>()) {
    botao->setAutoDefault(false);
    botao->setDefault(false);
  }
}

// False when a navigator could not write its typed text and the user chose to keep editing:
// the window then stays open with it.
bool gravarNavegadores(Form* janela) {
  for (Data* navegador : janela->findChildren<Data*>())
    if (!navegador->gravarOuPerguntar()) return false;
  return true;
}

}  // namespace

Form::Form(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void Form::Load() {
  if (carregado_) return;
  carregado_ = true;
  executar(this, [this] { Form_Load(); });
  // The navigators open only now, so the paths Form_Load gave them are the ones used.
  for (Data* navegador : findChildren<Data*>()) executar(this, [navegador] { navegador->abrir(); });
  semBotaoPadrao(this);
}

int Form::ShowModal() {
  Load();
  return exec();
}

void Form::done(int result) {
  if (isVisible() && !gravarNavegadores(this)) return;
  QDialog::done(result);
}

void Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored from the task bar: not a new opening
  Load();
  semBotaoPadrao(this);
  executar(this, [this] { Form_Activate(); });
}

void Form::closeEvent(QCloseEvent* event) {
  if (!gravarNavegadores(this)) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void Form::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      if (fecharComEsc_) close();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace ui
