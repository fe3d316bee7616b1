#pragma once

#include <QImage>
#include <QRectF>
#include <string>
#include <vector>

class QPainter;

// QR codes through libqrencode, as PIX reads them: error correction level M and a quiet zone of
// four light modules all round, which a reader needs to find the code on a busy page or screen.
//
//   const impressao::MatrizQr qr(payload);           // throws std::runtime_error if too long
//   QImage tela = impressao::imagemQr(payload, 8);   // 8 pixels a module, for the screen
//   impressao::pintarQr(painter, quadrado, payload); // in vector, for paper and PDF
namespace impressao {

class MatrizQr {
 public:
  explicit MatrizQr(const std::string& bytes);
  // Modules a side, the quiet zone included.
  int lado() const { return lado_; }
  bool escuro(int x, int y) const { return modulos_[std::size_t(y) * std::size_t(lado_) + x]; }

  static constexpr int kZonaDeSilencio = 4;

 private:
  int lado_ = 0;
  std::vector<bool> modulos_;
};

// Black on white, `pixelsPorModulo` pixels to a module, quiet zone included.
QImage imagemQr(const std::string& bytes, int pixelsPorModulo);

// The code filling the square `quadrado` (its largest centred square when it is not one),
// quiet zone included, painted as filled runs of modules with no pen and no antialiasing.
void pintarQr(QPainter& painter, const QRectF& quadrado, const std::string& bytes);

}  // namespace impressao
