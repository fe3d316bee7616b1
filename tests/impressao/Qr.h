#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// QR codes read back the way a phone would, through zbarimg (zbar-tools); a test calls
// ZELMORA_EXIGE_FERRAMENTA("zbarimg", "zbar-tools") first.
namespace apoio {

// Every QR code found in the picture, each as its exact text, in the order zbarimg gives them.
QStringList lerQrs(const QString& png);
QStringList lerQrs(const QImage& imagem);

}  // namespace apoio
