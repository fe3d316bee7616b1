#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Money.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace janelas {

// What is charged by PIX at the counter: the amount (charges included) and whose instalment.
struct CobrancaPorPix {
  engine::Money valor;
  std::int64_t codigoCliente = 0;
  QString nomeCliente;
  // Names the instalment in the transaction id, by its letters and digits: its due date as
  // yyyymmdd, say, or its number. "C<code>P<this>" is cut to 25.
  QString parcela;
};

// "Pagamento por PIX": the QR code of the amount charged to the shop's PIX key, large enough
// for a phone to read it from the screen, the amount, the client, and the "Pix Copia e Cola"
// text with "&Copiar código" (to the clipboard) and "&Fechar"; Esc closes it too. It records
// nothing: the clerk receives the instalment, form "PIX", once the client shows the payment.
class frmPix : public QDialog {
  Q_OBJECT
 public:
  explicit frmPix(const CobrancaPorPix& cobranca, QWidget* parent = nullptr);

  // The BR Code shown; empty when the shop has no valid PIX key (the window then says so).
  const std::string& codigo() const { return codigo_; }

  QLabel* lblCliente;
  QLabel* lblValor;
  QLabel* imgQr;
  QPlainTextEdit* txtCodigo;
  QPushButton* cmdCopiar;
  QPushButton* cmdFechar;

  // The QR code's side on screen, in pixels, at least.
  static constexpr int kLadoMinimo = 360;

 private:
  std::string codigo_;
};

// Opens "Pagamento por PIX" over `pai` and waits for it to close. Returns false, opening
// nothing, when the shop has no valid PIX key: whoever offers PIX asks janelas::temPix first.
bool abrirPagamentoPorPix(QWidget* pai, const CobrancaPorPix& cobranca);

// Tests put their own opener in place of the modal window; an empty one restores it.
using AbrirPagamentoPorPix = std::function<void(QWidget*, const CobrancaPorPix&)>;
void fixarAbrirPagamentoPorPix(AbrirPagamentoPorPix abrir);

}  // namespace janelas
