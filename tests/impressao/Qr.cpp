#include "Qr.h"

#include <QProcess>
#include <QTemporaryDir>

namespace apoio {

QStringList lerQrs(const QString& png) {
  QProcess p;
  // --raw: the data alone, one code a line (a payload has no line break), not recoded from a
  // guessed character set; QR codes only.
  p.start(QStringLiteral("zbarimg"),
          {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("--nodbus"),
           QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"), png});
  if (!p.waitForFinished(60'000)) return {};
  Q_UNUSED(p.readAllStandardError());
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList lerQrs(const QImage& imagem) {
  QTemporaryDir pasta;
  const QString png = pasta.filePath(QStringLiteral("qr.png"));
  if (!imagem.save(png)) return {};
  return lerQrs(png);
}

}  // namespace apoio
