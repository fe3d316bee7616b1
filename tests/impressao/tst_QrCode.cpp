#include <QImage>
#include <QPainter>
#include <QtTest>
#include <stdexcept>

#include "Ferramenta.h"
#include "Qr.h"
#include "QtMain.h"
#include "dados/Pix.h"
#include "impressao/QrCode.h"

namespace {

// The BR Code of the Banco Central's example; one with the longest key (an e-mail of 77),
// the longest name, city and txid and a large amount; a text of one byte.
const std::string kExemplo = dados::payloadPix(
    {"123e4567-e12b-12d1-a456-426655440000", "Fulano de Tal", "BRASILIA", std::nullopt, ""});
const std::string kMaisLongo = dados::payloadPix(
    {std::string(64, 'a') + "@exemplo.com.", "Ótica São Conceição Ltda ME", "São João del-Rei",
     engine::Money::fromTenThousandths(99'999'999'990'000), "C1234567890P20270110ABCDEF"});
const std::string kTextos[] = {kExemplo, kMaisLongo, "A"};

// A square of `lado` pixels all white, at (x, y).
bool branco(const QImage& img, int x, int y, int largura, int altura) {
  for (int j = y; j < y + altura; ++j)
    for (int i = x; i < x + largura; ++i)
      if (qGray(img.pixel(i, j)) < 128) return false;
  return true;
}

}  // namespace

class TesteQrCode : public QObject {
  Q_OBJECT
 private slots:
  // Quiet zone of four modules, error correction M (the format bits next to the top-left
  // finder: 1 then 0 for M), and zbarimg reads back exactly the text.
  void imagemComZonaDeSilencioNivelMELidaDeVolta() {
    ZELMORA_EXIGE_FERRAMENTA("zbarimg", "zbar-tools");
    for (const std::string& texto : kTextos) {
      const impressao::MatrizQr qr(texto);
      const int z = impressao::MatrizQr::kZonaDeSilencio, k = 3;
      const QImage img = impressao::imagemQr(texto, k);
      QCOMPARE(img.width(), qr.lado() * k);
      QCOMPARE(img.height(), img.width());
      const int borda = z * k, lado = img.width();
      QVERIFY(branco(img, 0, 0, lado, borda));
      QVERIFY(branco(img, 0, lado - borda, lado, borda));
      QVERIFY(branco(img, 0, 0, borda, lado));
      QVERIFY(branco(img, lado - borda, 0, borda, lado));
      QVERIFY(!branco(img, borda, borda, k, k));  // the finder's corner, just inside the zone
      QVERIFY(qr.escuro(z + 0, z + 8));
      QVERIFY(!qr.escuro(z + 1, z + 8));
      QCOMPARE(apoio::lerQrs(img), QStringList{QString::fromStdString(texto)});
    }
  }

  // Painted in vector on a square whose modules are no whole number of pixels, as on paper.
  void pintadoEmQualquerTamanhoLidoDeVolta() {
    ZELMORA_EXIGE_FERRAMENTA("zbarimg", "zbar-tools");
    for (const std::string& texto : kTextos) {
      QImage img(420, 300, QImage::Format_RGB32);
      img.fill(Qt::lightGray);
      QPainter p(&img);
      impressao::pintarQr(p, QRectF(10.5, 7.25, 397.3, 283.1), texto);
      p.end();
      QVERIFY(branco(img, 70, 9, 8, 8));  // the quiet zone, inside the centred square
      QCOMPARE(apoio::lerQrs(img), QStringList{QString::fromStdString(texto)});
    }
  }

  void textoGrandeDemaisRecusado() {
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, impressao::MatrizQr(std::string(3000, 'x')));
  }
};

ZELMORA_QTEST_MAIN(TesteQrCode)
#include "tst_QrCode.moc"
