#include "ui/Aplicacao.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

#include "ui/EsperaDoServidor.h"
#include "ui/Formato.h"

namespace ui {
namespace {

// The layouts were measured in 8-point MS Sans Serif; Liberation Sans has its metrics closest.
QString fonteSubstituta() {
  const QStringList instaladas = QFontDatabase::families();
  for (const QString& candidata :
       {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
    if (instaladas.contains(candidata)) return candidata;
  return {};
}

void instalarTraducaoDoQt(QApplication& app) {
  auto* traducao = new QTranslator(&app);
  if (traducao->load(localeBrasil(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(traducao);
  else
    delete traducao;
}

}  // namespace

void prepararAplicacao(QApplication& app) {
  // The classic Windows look draws a frame's caption on its border and keeps the sunken text
  // boxes the layouts were drawn for; Fusion puts the caption above the frame instead.
  if (QStyle* classico = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(classico);
  QLocale::setDefault(localeBrasil());
  instalarTraducaoDoQt(app);
  const QString substituta = fonteSubstituta();
  if (!substituta.isEmpty()) QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), substituta);
  app.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  // applicationName rather than applicationDisplayName: a display name is appended by Qt to
  // every window title ("Zelmora Financeiro — Zelmora"), and the captions must stay exact.
  QCoreApplication::setApplicationName(QStringLiteral("Zelmora"));
  instalarEsperaPeloServidor();
}

}  // namespace ui
