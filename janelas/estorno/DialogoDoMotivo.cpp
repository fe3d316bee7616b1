/*
 * Asks the user for the reason of a reversal and insists on one. perguntarMotivo() is the way in:
 * it returns the trimmed text, or nothing when the user cancels. A function set through
 * fixarPerguntaDoMotivo() answers in place of the dialog.
 */
#include "janelas/DialogoDoMotivo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dados/Pagamentos.h"
#include "ui/MsgBox.h"

namespace janelas {
namespace {

PerguntaDoMotivo& perguntaAtual() {
  static PerguntaDoMotivo pergunta;
  return pergunta;
}

}  // namespace

DialogoDoMotivo::DialogoDoMotivo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DialogoDoMotivo"));
  setWindowTitle(QStringLiteral("Motivo do Estorno"));
  auto* rotulo = new QLabel(QStringLiteral("&Motivo do estorno:"), this);
  txtMotivo = new QLineEdit(this);
  txtMotivo->setObjectName(QStringLiteral("txtMotivo"));
  // The limit counts the text as typed, before motivo() trims it.
  txtMotivo->setMaxLength(int(dados::kMaximoDoMotivo));
  txtMotivo->setMinimumWidth(360);
  rotulo->setBuddy(txtMotivo);
  auto* botoes = new QDialogButtonBox(this);
  cmdOK = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rotulo);
  layout->addWidget(txtMotivo);
  layout->addWidget(botoes);
  // The button box would accept on its own; OK must check the box first.
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
  txtMotivo->setFocus();
}

// Trimmed, so a reason made of spaces alone counts as empty in cmdOK_Click().
QString DialogoDoMotivo::motivo() const { return txtMotivo->text().trimmed(); }

void DialogoDoMotivo::cmdOK_Click() {
  if (motivo().isEmpty()) {
    ui::MsgBox(this, QStringLiteral("Informe o motivo do estorno."), ui::Botoes::OK,
               ui::Icone::Aviso);
    txtMotivo->setFocus();
    // The dialog stays open for another try.
    return;
  }
  accept();
}

std::optional<QString> perguntarMotivo(QWidget* janela) {
  // The answer of a set function is passed on as it is, without the check for an empty reason.
  if (const PerguntaDoMotivo& pergunta = perguntaAtual()) return pergunta(janela);
  DialogoDoMotivo dialogo(janela);
  if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
  return dialogo.motivo();
}

// An empty function brings the dialog back.
void fixarPerguntaDoMotivo(PerguntaDoMotivo pergunta) { perguntaAtual() = std::move(pergunta); }

}  // namespace janelas
