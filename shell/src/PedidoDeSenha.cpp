/*
 * Asks for a password in a modal dialog without a parent window and returns the typed text, or
 * nothing when the dialog is not accepted. An empty password confirmed with "OK" comes back as an
 * empty string, not as nothing.
 */
#include "PedidoDeSenha.h"

#include <QInputDialog>
#include <QLineEdit>

namespace shell {

std::optional<std::string> pedirSenhaNaTela(const std::string& banco, const std::string& usuario) {
  QInputDialog dialogo;
  dialogo.setObjectName(QStringLiteral("dlgSenha"));
  dialogo.setWindowTitle(QStringLiteral("Zelmora"));
  dialogo.setLabelText(QStringLiteral("Senha do usuário \"%1\" para o %2:")
                           .arg(QString::fromStdString(usuario), QString::fromStdString(banco)));
  dialogo.setTextEchoMode(QLineEdit::Password);
  dialogo.setOkButtonText(QStringLiteral("OK"));
  dialogo.setCancelButtonText(QStringLiteral("Cancelar"));
  if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
  return dialogo.textValue().toStdString();
}

}  // namespace shell
