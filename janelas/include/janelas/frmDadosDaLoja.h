#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace janelas {

// "Dados da Loja": the shop's name, CPF or CNPJ, address, city, state and phone, which head
// every printout, the late charges "Receber Parcelas" adds and the PIX key the booklet and
// "Pagamento por PIX" charge to; kept in the user's settings. "OK" refuses a CPF or CNPJ with
// wrong check digits, naming the field (an empty one is allowed), charges beyond the law's
// caps, saying which, and a PIX key that is none of its kinds, naming the kind it looked like
// (an empty one means no PIX).
class frmDadosDaLoja : public QDialog {
  Q_OBJECT
 public:
  explicit frmDadosDaLoja(QWidget* parent = nullptr);

  QLineEdit* txtNome;
  QLineEdit* txtDocumento;
  QLineEdit* txtEndereco;
  QLineEdit* txtCidade;
  QLineEdit* txtEstado;
  QLineEdit* txtTelefone;
  QLineEdit* txtMulta;
  QLineEdit* txtJuros;
  QLineEdit* txtCarencia;
  QLineEdit* txtChavePix;
  QPushButton* cmdOK;
  QPushButton* cmdCancelar;

 private:
  void cmdOK_Click();
  void recusar(QLineEdit* caixa, const QString& texto);
};

}  // namespace janelas
