#include "impressao/QrCode.h"

#include <qrencode.h>

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace impressao {

MatrizQr::MatrizQr(const std::string& bytes) {
  // 8-bit data as given, case kept: a BR Code mixes cases and libqrencode would otherwise
  // upper-case it for the denser alphanumeric mode.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
      QRcode_encodeString8bit(bytes.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
  if (!qr) throw std::runtime_error("texto grande demais para um código QR");
  const int n = qr->width;
  lado_ = n + 2 * kZonaDeSilencio;
  modulos_.assign(std::size_t(lado_) * std::size_t(lado_), false);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      modulos_[std::size_t(y + kZonaDeSilencio) * std::size_t(lado_) + x + kZonaDeSilencio] =
          qr->data[y * n + x] & 1;  // bit 0 of each byte is the module's colour
}

QImage imagemQr(const std::string& bytes, int pixelsPorModulo) {
  const MatrizQr qr(bytes);
  const int k = std::max(1, pixelsPorModulo);
  QImage imagem(qr.lado() * k, qr.lado() * k, QImage::Format_Grayscale8);
  imagem.fill(255);
  for (int y = 0; y < imagem.height(); ++y) {
    uchar* linha = imagem.scanLine(y);
    for (int x = 0; x < imagem.width(); ++x)
      if (qr.escuro(x / k, y / k)) linha[x] = 0;
  }
  return imagem;
}

void pintarQr(QPainter& p, const QRectF& area, const std::string& bytes) {
  const MatrizQr qr(bytes);
  const double lado = std::min(area.width(), area.height());
  const QRectF quadrado(area.center().x() - lado / 2, area.center().y() - lado / 2, lado, lado);
  const double m = lado / qr.lado();
  // One rectangle per run of dark modules in a row: far fewer shapes than modules, and no
  // seams between neighbours in a row.
  QPainterPath escuros;
  for (int y = 0; y < qr.lado(); ++y)
    for (int x = 0; x < qr.lado();) {
      if (!qr.escuro(x, y)) {
        ++x;
        continue;
      }
      const int inicio = x;
      while (x < qr.lado() && qr.escuro(x, y)) ++x;
      escuros.addRect(quadrado.left() + inicio * m, quadrado.top() + y * m, (x - inicio) * m, m);
    }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(quadrado, Qt::white);
  p.fillPath(escuros, Qt::black);
  p.restore();
}

}  // namespace impressao
