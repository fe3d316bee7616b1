/*
 * Shows a PIX charge as a QR code and as text to copy, with the client and the amount above it.
 * The constructor reads the shop's data, builds the payment code once into codigo_, and derives
 * the image, the text box and the copy button from it. The window records no payment; it only
 * reminds the user to receive the instalment afterwards. Callers go through abrirPagamentoPorPix,
 * which first checks that the shop has PIX and can hand the charge to a replacement set with
 * fixarAbrirPagamentoPorPix.
 */
#include "janelas/frmPix.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "dados/Pix.h"
#include "impressao/DadosDaLoja.h"
#include "impressao/QrCode.h"
#include "impressao/TextoDoPix.h"
#include "janelas/PixDaLoja.h"
#include "ui/Formato.h"

namespace janelas {
namespace {

// Holds the replacement opener, empty until one is set. As a static inside a function it is built
// on first use, so it can be set at any point of the program's start.
AbrirPagamentoPorPix& abridor() {
  static AbrirPagamentoPorPix abrir;
  return abrir;
}

// Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one of
// them; here it presses neither.
QPushButton* botao(QWidget* pai, const char* nome, const QString& legenda) {
  auto* b = new QPushButton(legenda, pai);
  b->setObjectName(QString::fromLatin1(nome));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

frmPix::frmPix(const CobrancaPorPix& cobranca, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPix"));
  setWindowTitle(QStringLiteral("Pagamento por PIX"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const impressao::DadosDaLoja loja = impressao::lerDadosDaLoja();
  const std::string txid =
      dados::txidDaParcela(cobranca.codigoCliente, cobranca.parcela.toStdString());
  // An empty codigo_ stands for "no code could be made": below, a message then takes the place of
  // the image, and copying is disabled.
  codigo_ = pixDaLoja(loja, cobranca.valor, txid).value_or(std::string());

  // Plain text: a client's name is never read as markup.
  lblCliente = new QLabel(this);
  lblCliente->setObjectName(QStringLiteral("lblCliente"));
  lblCliente->setTextFormat(Qt::PlainText);
  lblCliente->setText(QStringLiteral("Cliente %1 (código %2)")
                          .arg(cobranca.nomeCliente)
                          .arg(cobranca.codigoCliente));
  lblValor = new QLabel(ui::formatarMoeda(cobranca.valor), this);
  lblValor->setObjectName(QStringLiteral("lblValor"));
  QFont grande = lblValor->font();
  grande.setPointSizeF(grande.pointSizeF() * 2);
  grande.setBold(true);
  lblValor->setFont(grande);
  lblValor->setAlignment(Qt::AlignHCenter);

  imgQr = new QLabel(this);
  imgQr->setObjectName(QStringLiteral("imgQr"));
  imgQr->setAlignment(Qt::AlignCenter);
  txtCodigo = new QPlainTextEdit(this);
  txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
  txtCodigo->setReadOnly(true);
  txtCodigo->setWordWrapMode(QTextOption::WrapAnywhere);
  txtCodigo->setFont(impressao::fonteDoCodigo(9));
  txtCodigo->setFixedHeight(txtCodigo->fontMetrics().lineSpacing() * 4 + 12);
  auto* rotulo = new QLabel(QStringLiteral("Pix Copia e Cola:"), this);
  if (codigo_.empty()) {
    imgQr->setText(QStringLiteral("A loja não tem uma chave PIX válida em \"Dados da Loja\"."));
  } else {
    const impressao::MatrizQr qr(codigo_);
    // Pixels per module, rounded up so that the side reaches kLadoMinimo, and at least 4. Were the
    // minimum 200 and the code 45 modules wide, (200 + 44) / 45 gives 5, for a side of 225.
    const int pixels = std::max(4, (kLadoMinimo + qr.lado() - 1) / qr.lado());
    imgQr->setPixmap(QPixmap::fromImage(impressao::imagemQr(codigo_, pixels)));
    txtCodigo->setPlainText(QString::fromStdString(codigo_));
  }
  auto* dica = new QLabel(QStringLiteral("Quando o cliente mostrar o pagamento feito, receba a "
                                         "parcela com a forma de pagamento \"PIX\"."),
                          this);
  dica->setWordWrap(true);

  cmdCopiar = botao(this, "cmdCopiar", QStringLiteral("&Copiar código"));
  cmdCopiar->setEnabled(!codigo_.empty());
  cmdFechar = botao(this, "cmdFechar", QStringLiteral("&Fechar"));
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(cmdCopiar);
  botoes->addStretch(1);
  botoes->addWidget(cmdFechar);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblCliente);
  layout->addWidget(lblValor);
  layout->addWidget(imgQr, 1);
  layout->addWidget(rotulo);
  layout->addWidget(txtCodigo);
  layout->addWidget(dica);
  layout->addLayout(botoes);
  rotulo->setBuddy(txtCodigo);

  // Copies codigo_ itself, not the box's text, so a partial selection or the wrapping on screen
  // doesn't matter. The changed caption is the only sign that it worked.
  connect(cmdCopiar, &QPushButton::clicked, this, [this] {
    QApplication::clipboard()->setText(QString::fromStdString(codigo_));
    cmdCopiar->setText(QStringLiteral("&Copiar código (copiado)"));
  });
  connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);

  // Centred on the screen rather than over the window that opened it, and never above its top:
  // the code is taller than most windows, and centred over one near the top of the screen its
  // title bar would be off the screen, where it cannot be dragged.
  adjustSize();
  if (const QScreen* tela = parent ? parent->screen() : screen()) {
    const QRect area = tela->availableGeometry();
    // In an area of 1366 x 728 at the origin, a dialog of 400 x 800 gets 363 - 399 = -36 as its
    // top, which the next line raises to 0.
    QPoint canto = area.center() - rect().center();
    canto.setY(std::max(canto.y(), area.top()));
    move(canto);
  }
}

// Returns false, opening nothing, when the shop has no PIX; this is checked before the replacement
// opener is considered. Otherwise it returns true once the opener has returned or the modal window
// was closed, which says nothing about the money having arrived.
bool abrirPagamentoPorPix(QWidget* pai, const CobrancaPorPix& cobranca) {
  if (!temPix(impressao::lerDadosDaLoja())) return false;
  if (abridor()) {
    abridor()(pai, cobranca);
    return true;
  }
  frmPix janela(cobranca, pai);
  janela.exec();
  return true;
}

// Passing an empty function brings back the real window.
void fixarAbrirPagamentoPorPix(AbrirPagamentoPorPix abrir) { abridor() = std::move(abrir); }

}  // namespace janelas
